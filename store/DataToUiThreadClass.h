#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

#include <functional>

#include "BankSummary.h"
#include "CategoryChoiceNode.h"
#include "ExamOutlineData.h"
#include "MainQuestion.h"
#include "QuickSectionRow.h"
#include "SearchHit.h"
#include "SectionRow.h"
#include "WorkerJob.h"

class PaperPart;
class SqliteClass;

// Runs one store job of a page on a thread of its own, on the store it is
// handed; the job (WorkerJob) and its arguments are set before each start. Results come back as signals on
// the thread that owns the worker (the page's), in the order produced.
//
// A job's results reach only the worker that ran it. The store's record
// signals (sendTalkQuesion, sendErrorQuestion(int,MainQuestion*), ...) are
// emitted on the thread of whichever job runs; the worker passes on only
// those of its own job, as its own signals of the same signature, so a page
// connects to its worker, never to the store:
//
//   connect(worker, SIGNAL(sendErrorQuestion(int,MainQuestion*)),
//           this, SLOT(receiveErrorQuestion(int,MainQuestion*)));
//   connect(worker, SIGNAL(sendErrorQuestion(int)), this, SLOT(receiveEnd(int)));
//
// Stopping is cooperative: stop() asks the job to end at its next row and
// waits for it. Results not yet delivered when the page stops the worker,
// sets a new task or deletes it are dropped, and the records they carry are
// freed, so a reloaded page never receives another job's records.
class DataToUiThreadClass : public QThread
{
    Q_OBJECT

public:
    explicit DataToUiThreadClass(SqliteClass& store);
    ~DataToUiThreadClass() override;

    // Setters: called while the worker is idle; each overwrites only its own
    // members and drops the results of earlier jobs not yet delivered.
    void setTask(WorkerJob task, int id);
    void setTaskText(WorkerJob task, const QString& text);
    void setTaskPage(WorkerJob task, int cateId, int start, int count);
    void setTaskIdText(WorkerJob task, int id, const QString& text);
    void setTaskTexts(WorkerJob task, const QString& first, const QString& second);
    void setTaskTypeList(WorkerJob task, const QList<PaperPart*>& parts);
    void setTaskIdList(const QList<int>& typeIds);
    void setTaskCategoryList(WorkerJob task, const QList<CategoryChoiceNode>& tree);
    // WorkerJob::Home: with a summary that stands for the bank as it
    // is, its recent sections are read and nothing is counted; without one
    // the whole bank is counted first (sendHomeSummary).
    void setTaskHome(const BankSummary* kept);

    // Ends a running job at its next row, waits for the thread and drops
    // every result not yet delivered. Never terminates the thread.
    void stop();

    // Why the last delivered job failed, or empty: its own reason, read on
    // the owner's thread when its end arrives. Given by the review lists,
    // Search, RecentLearning, QuickQuestions, Sections, ClearRecords and
    // UpgradeBank and the three paper jobs (DialoguePaper, PredictedPaper,
    // MockPaper).
    QString jobError() const { return m_jobError; }
    // UpgradeBank: the questions whose kept answer it judged again against
    // a corrected key (id, now right), read when its end arrives.
    QVector<QPair<int, bool>> rejudged() const { return m_rejudged; }
    static int getChildCategories(SqliteClass& store, QList<SectionRow>& list, int cateId, QString* error = nullptr);

signals:
    void sendQuestion(int result, QList<MainQuestion*> groups);
    void sendErrorQuestion(int result);
    void sendNewKnowQuestion(int result);
    void sendMarkQuestion(int result);
    void sendNoteQuestion(int result);
    void sendFindQuestions(int result);
    void sendFindQuestion(SearchHit hit);
    void sendTalkError(int result);
    void sendSqliteClass(int result);
    // A recently practised section, its chapter's name and the text of the
    // question answered last in it.
    void sendtQueLogAnswerHistory(int index, SectionRow section, QString chapterName, QString questionText);
    void sendQuestionBycateId(SectionRow section);
    void sendAlltCate(int level, int index, int subIndex, QList<SectionRow> records);
    void sendProgressBar(int value);
    // WorkerJob::Home: the bank-wide figures of the home page, before its history
    // rows; result -1 when a count could not be read.
    void sendHomeStatistics(int result, int total, int done, int right, int wrong, int viewed);
    // The whole-bank count of the home page's task; -1 when it failed.
    void sendHomeSummary(int result, BankSummary summary);

    // The store's signals, passed on for this worker's job only.
    void sendTalkQuesion(int queTypeId, QList<MainQuestion*> groups);
    void sendQuickQuestionBycateId(QuickSectionRow section);
    void sendQuickQuestion(MainQuestion* group);
    void sendQuestionBycateIdBycount(QList<MainQuestion*> page, int start, int count);
    void sendNewKnowQuestion(int index, MainQuestion* group);
    void sendCollectoQuestion(int index, MainQuestion* group);
    void sendErrorQuestion(int index, MainQuestion* group);
    void sendNoteQuestion(int index, MainQuestion* group);
    void sendClearQuestions(int total, int done);
    void sendCopyTable(int total, int index, QString text);

protected:
    void run() override;

private:
    struct Pending
    {
        quint64 job;
        std::function<void()> deliver;
        std::function<void()> discard;
        int progressKind;    // 0: not a progress report; others replace each other
    };

    // Queues one result of the running job for delivery on the owner's
    // thread; `discard` frees its records when it is not delivered.
    void post(std::function<void()> deliver, std::function<void()> discard = {}, int progressKind = 0);
    void deliverPending();
    void newJob();

    void runTask(WorkerJob task);
    void runQuestionList();
    void runSearch();
    void runDialoguePaper();
    void runSections();
    void runRecentSections(const QList<BankSummary::Section>& sections);
    // WorkerJob::RecentSections: the recent sections as the bank's question table has them.
    void runRecentSectionsCounted();
    void runHome();
    void loadCategoryTree();
    void runPredictedPaper();
    void runMockPaper();
    // Ends a paper job: its result, and the reason when it failed (jobError).
    void postPaperEnd(int result, const QString& error);
    void runCategoryChoice();

    SqliteClass& m_store;
    WorkerJob m_task = WorkerJob::None;
    int m_id = 0;
    QList<MainQuestion*> m_groups;
    QString m_text;
    QList<CategoryChoiceNode> m_tree;
    // Count and type id of each paper part, taken when the list is set.
    QList<QPair<int, int>> m_parts;
    QString m_flags;
    QString m_jobError;
    QVector<QPair<int, bool>> m_rejudged;
    int m_pageCateId = 0;
    int m_pageStart = 0;
    int m_pageCount = 0;
    QList<int> m_typeIds;
    QString m_first;
    QString m_second;
    BankSummary m_summary;
    bool m_summaryKept = false;

    QMutex m_pendingLock;
    QList<Pending> m_pending;
    quint64 m_job = 0;       // guarded by m_pendingLock
    quint64 m_runningJob = 0;
};

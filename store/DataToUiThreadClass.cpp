/*
 * Runs one store job per thread start and carries its results to the thread that owns the worker.
 * A setter stores the arguments and calls newJob(); start() leads to run(), which hooks the
 * store's signals and lets runTask() pick the work. Results go as closures through post() into a
 * queue, and deliverPending() executes them on the owner's thread, where the signals are emitted.
 * m_pendingLock guards the queue and the job number that marks stale results. The task arguments
 * have no lock, so they must be set before start() and left alone until the thread ends.
 */
#include "DataToUiThreadClass.h"

#include "PaperPart.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "StorePassCache.h"
#include "StoreStatement.h"

#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>

namespace {

// Kinds other than NoProgress let post() overwrite a waiting report of the same kind. NoProgress
// entries are results that must each arrive, so they are appended.
enum ProgressKind { NoProgress = 0, ClearProgress = 1, CopyProgress = 2 };

} // namespace

DataToUiThreadClass::DataToUiThreadClass(SqliteClass& store)
    : QThread(nullptr),
      m_store(store)
{
}

DataToUiThreadClass::~DataToUiThreadClass()
{
    // The thread must end before the members go, since the job still uses them and Qt aborts the
    // program when a running QThread is destroyed.
    stop();
}

void DataToUiThreadClass::setTask(WorkerJob task, int id)
{
    newJob();
    m_task = task;
    m_id = id;
}

void DataToUiThreadClass::setTaskHome(const BankSummary* kept)
{
    newJob();
    m_task = WorkerJob::Home;
    m_id = 0;
    // This flag, not the contents of m_summary, decides in runHome() whether the bank is counted.
    // The summary is copied, so the caller's object need not outlive this call.
    m_summaryKept = kept != nullptr;
    m_summary = kept ? *kept : BankSummary();
}

void DataToUiThreadClass::setTaskText(WorkerJob task, const QString& text)
{
    newJob();
    m_task = task;
    m_text = text;
}

void DataToUiThreadClass::setTaskPage(WorkerJob task, int cateId, int start, int count)
{
    newJob();
    m_task = task;
    m_pageCateId = cateId;
    m_pageStart = start;
    m_pageCount = count;
}

void DataToUiThreadClass::setTaskIdText(WorkerJob task, int id, const QString& text)
{
    newJob();
    m_task = task;
    m_id = id;
    // Goes to m_flags, not to the m_text that Search reads; ClearRecords passes it to
    // clearCateRecords() together with m_id.
    m_flags = text;
}

void DataToUiThreadClass::setTaskTexts(WorkerJob task, const QString& first, const QString& second)
{
    newJob();
    m_task = task;
    m_first = first;
    m_second = second;
}

void DataToUiThreadClass::setTaskTypeList(WorkerJob task, const QList<PaperPart*>& parts)
{
    newJob();
    m_task = task;
    // Only count and type are read; the page keeps its parts.
    m_parts.clear();
    // Each pair holds the count first and the type id second, the order in which the paper jobs
    // pass them on. Null entries are skipped, so m_parts can be shorter than the list given.
    for (const PaperPart* part : parts) {
        if (part)
            m_parts << qMakePair(part->count, part->queTypeId);
    }
}

// Sets neither m_task nor m_id. PredictedPaper therefore needs setTask() as well, in either order,
// because the two write different members and a second newJob() does no harm.
void DataToUiThreadClass::setTaskIdList(const QList<int>& typeIds)
{
    newJob();
    m_typeIds = typeIds;
}

void DataToUiThreadClass::setTaskCategoryList(WorkerJob task, const QList<CategoryChoiceNode>& tree)
{
    newJob();
    m_task = task;
    m_tree = tree;
}

void DataToUiThreadClass::stop()
{
    // The thread is joined before newJob(), so the queue can no longer grow when it is emptied.
    // Meanwhile post() sees the interruption and discards, and it never waits for the owner's
    // thread, so delivery cannot block wait(). An idle worker needs newJob() too: a finished job
    // may have left results undelivered.
    if (isRunning()) {
        requestInterruption();
        wait();
    }
    newJob();
}

// Runs on the calling thread and returns directly, with no job, queue or signal involved, so the
// caller is held up for as long as the read takes.
int DataToUiThreadClass::getChildCategories(SqliteClass& store, QList<SectionRow>& list, int cateId, QString* error)
{
    return store.selectChildCateChoose(list, cateId, error);
}

void DataToUiThreadClass::newJob()
{
    QList<Pending> dropped;
    {
        // The number changes and the queue empties in one locked step, so no old result can slip
        // in between. Example: m_runningJob is 3 and m_job goes from 3 to 4; post() then discards
        // everything until the next run() copies the 4.
        QMutexLocker locker(&m_pendingLock);
        ++m_job;
        dropped.swap(m_pending);
    }
    // The lock is already released here, so freeing many records does not hold up a thread that
    // wants to post.
    for (const Pending& p : qAsConst(dropped)) {
        if (p.discard)
            p.discard();
    }
}

void DataToUiThreadClass::post(std::function<void()> deliver, std::function<void()> discard, int progressKind)
{
    QMutexLocker locker(&m_pendingLock);
    // Tested under the lock, so newJob() cannot come between the test and the append. A refused
    // result is freed at once, because no receiver will ever own its records.
    if (m_runningJob != m_job || isInterruptionRequested()) {
        locker.unlock();
        if (discard)
            discard();
        return;
    }
    // A progress report not yet shown gives way to the newer one.
    if (progressKind != NoProgress && !m_pending.isEmpty() && m_pending.last().progressKind == progressKind) {
        // Only the last entry may be replaced, which keeps reports in order with other results. If
        // 10 done is waiting and 11 done comes, only 11 is delivered; with a record posted between
        // them, both stay.
        m_pending.last().deliver = std::move(deliver);
        return;
    }
    // One queued call serves a non-empty list, because deliverPending() drains it. This must be
    // read before the append, after which the list is never empty and no call would be made. A
    // surplus call finds nothing and returns.
    const bool wake = m_pending.isEmpty();
    m_pending.append(Pending{m_runningJob, std::move(deliver), std::move(discard), progressKind});
    if (wake)
        QMetaObject::invokeMethod(this, [this] { deliverPending(); }, Qt::QueuedConnection);
}

void DataToUiThreadClass::deliverPending()
{
    // Takes one entry per pass instead of the whole list, so that a newJob() called by a receiver
    // still reaches and drops the entries waiting behind it.
    for (;;) {
        Pending next;
        {
            QMutexLocker locker(&m_pendingLock);
            if (m_pending.isEmpty())
                return;
            next = m_pending.takeFirst();
            if (next.job != m_job) {
                locker.unlock();
                if (next.discard)
                    next.discard();
                continue;
            }
        }
        // Outside the lock: a receiver may stop the worker or set a new task.
        next.deliver();
    }
}

void DataToUiThreadClass::run()
{
    {
        QMutexLocker locker(&m_pendingLock);
        // Binds the run to the number the last setter left. It stays fixed until the next run, so
        // results cannot pass for those of a newer job.
        m_runningJob = m_job;
    }
    SqliteClass* store = &m_store;

    // The store emits on the thread of the job that produced the records;
    // only this thread's emissions are this job's.
    QList<QMetaObject::Connection> links;
    // Several workers may listen to one store, and an emission reaches the lambdas of each. Where
    // this is false the pointers must be left alone: the worker on whose thread they were emitted
    // takes them over.
    auto mine = [this] { return QThread::currentThread() == this; };
    // The direct connection is essential: this object lives on the owner's thread, so the default
    // type would queue the lambda there and mine() would be false. Records pass to the receiver
    // when the first closure runs, or are deleted by the second when dropped.
    links << connect(
        store, &SqliteClass::sendTalkQuesion, this,
        [this, mine](int type, QList<MainQuestion*> groups) {
            if (mine())
                post([this, type, groups] { emit sendTalkQuesion(type, groups); }, [groups] { qDeleteAll(groups); });
        },
        Qt::DirectConnection);
    links << connect(
        store, &SqliteClass::sendQuickQuestionBycateId, this,
        [this, mine](QuickSectionRow section) {
            if (mine())
                post([this, section] { emit sendQuickQuestionBycateId(section); });
        },
        Qt::DirectConnection);
    links << connect(
        store, &SqliteClass::sendQuickQuestion, this,
        [this, mine](MainQuestion* group) {
            if (mine())
                post([this, group] { emit sendQuickQuestion(group); }, [group] { delete group; });
        },
        Qt::DirectConnection);
    links << connect(
        store, &SqliteClass::sendQuestionBycateIdBycount, this,
        [this, mine](QList<MainQuestion*> page, int start, int count) {
            if (mine())
                post([this, page, start, count] { emit sendQuestionBycateIdBycount(page, start, count); },
                     [page] { qDeleteAll(page); });
        },
        Qt::DirectConnection);
    links << connect(
        store, &SqliteClass::sendNewKnowQuestion, this,
        [this, mine](int index, MainQuestion* group) {
            if (mine())
                post([this, index, group] { emit sendNewKnowQuestion(index, group); }, [group] { delete group; });
        },
        Qt::DirectConnection);
    links << connect(
        store, &SqliteClass::sendCollectoQuestion, this,
        [this, mine](int index, MainQuestion* group) {
            if (mine())
                post([this, index, group] { emit sendCollectoQuestion(index, group); }, [group] { delete group; });
        },
        Qt::DirectConnection);
    links << connect(
        store, &SqliteClass::sendErrorQuestion, this,
        [this, mine](int index, MainQuestion* group) {
            if (mine())
                post([this, index, group] { emit sendErrorQuestion(index, group); }, [group] { delete group; });
        },
        Qt::DirectConnection);
    links << connect(
        store, &SqliteClass::sendNoteQuestion, this,
        [this, mine](int index, MainQuestion* group) {
            if (mine())
                post([this, index, group] { emit sendNoteQuestion(index, group); }, [group] { delete group; });
        },
        Qt::DirectConnection);
    links << connect(
        store, &SqliteClass::sendClearQuestions, this,
        [this, mine](int total, int done) {
            if (mine())
                post([this, total, done] { emit sendClearQuestions(total, done); }, {}, ClearProgress);
        },
        Qt::DirectConnection);
    links << connect(
        store, &SqliteClass::sendCopyTable, this,
        [this, mine](int total, int index, QString text) {
            if (mine())
                post([this, total, index, text] { emit sendCopyTable(total, index, text); }, {}, CopyProgress);
        },
        Qt::DirectConnection);

    runTask(m_task);

    // The connections serve this run only. If they stayed, the next run() would add a second set,
    // and each record would be posted twice with the same pointer.
    for (const QMetaObject::Connection& link : qAsConst(links))
        disconnect(link);
}

void DataToUiThreadClass::runTask(WorkerJob task)
{
    SqliteClass* store = &m_store;
    // The job's own reason, from the store calls that give one; read when
    // the end is posted, after the call has run.
    QString error;
    // The store call is an argument of end(), so it has filled error before the body copies it.
    // m_jobError is written on the owner's thread just before the signal, so a slot can read
    // jobError() without a lock.
    auto end = [this, &error](void (DataToUiThreadClass::*signal)(int), int result) {
        post([this, signal, result, error] {
            m_jobError = error;
            emit(this->*signal)(result);
        });
    };
    switch (task) {
    case WorkerJob::SectionGroups:
        runQuestionList();
        break;
    case WorkerJob::WrongQuestions:
        // qOverload picks the one-argument end signal; the form with two arguments, of the same
        // name, carries the records.
        end(qOverload<int>(&DataToUiThreadClass::sendErrorQuestion), store->selectErrorQuestions(&error));
        break;
    case WorkerJob::Favourites:
        end(&DataToUiThreadClass::sendMarkQuestion, store->selectCollectQuestions(&error));
        break;
    case WorkerJob::Notes:
        end(qOverload<int>(&DataToUiThreadClass::sendNoteQuestion), store->selectNoteQuestions(&error));
        break;
    case WorkerJob::Search:
        runSearch();
        break;
    case WorkerJob::DialoguePaper:
        runDialoguePaper();
        break;
    case WorkerJob::Sections:
        runSections();
        break;
    case WorkerJob::RecentLearning:
        // The page opens on today: its rows first.
        end(qOverload<int>(&DataToUiThreadClass::sendNewKnowQuestion),
            store->selectNewKnowQuestionsRecentFirst(StoreClock::now().date(), &error));
        break;
    case WorkerJob::QuickSections:
        end(&DataToUiThreadClass::sendSqliteClass, store->selectQuickBackCate(m_id, &error));
        break;
    case WorkerJob::QuickQuestions:
        end(&DataToUiThreadClass::sendSqliteClass, store->selectQuickQuestion(m_id, &error));
        break;
    case WorkerJob::QuestionPage:
        // No end signal: a page that fails simply does not come.
        if (store->selectQuestionsByCateIdByCount(m_pageCateId, m_pageStart, m_pageCount, &error) < 0)
            qDebug() << "[Error:]" << error;
        break;
    case WorkerJob::RecentSections:
        runRecentSectionsCounted();
        break;
    case WorkerJob::CategoryTree:
        loadCategoryTree();
        break;
    case WorkerJob::Home:
        runHome();
        break;
    case WorkerJob::PredictedPaper:
        runPredictedPaper();
        break;
    case WorkerJob::MockPaper:
        runMockPaper();
        break;
    case WorkerJob::CategoryChoice:
        runCategoryChoice();
        break;
    case WorkerJob::ClearRecords:
        end(&DataToUiThreadClass::sendSqliteClass, store->clearCateRecords(m_flags, m_id, &error));
        break;
    case WorkerJob::UpgradeBank: {
        QVector<QPair<int, bool>> rejudged;
        const int result = store->upgradeDB(m_first, m_second, &error, &rejudged);
        // Bypasses end() because the rejudged list must also be in place before the signal. Both
        // locals are captured by value, as they may be gone when the closure runs.
        post([this, result, error, rejudged] {
            m_jobError = error;
            m_rejudged = rejudged;
            emit sendSqliteClass(result);
        });
        break;
    }
    // Nothing is posted, so the owner learns of the end only from QThread's own finished().
    case WorkerJob::None:
    default:
        break;
    }
}

void DataToUiThreadClass::runQuestionList()
{
    // The groups of an earlier run belong to their receiver.
    m_groups.clear();
    QString error;
    const int result = m_store.selectMainQuestionsByCateId(m_groups, m_id, &error);
    // The closures take over the pointers and the member is cleared, so either the receiver or the
    // discard owns them, not both. Groups already filled in travel along with a negative result
    // too.
    const QList<MainQuestion*> groups = m_groups;
    m_groups.clear();
    post(
        [this, result, groups, error] {
            m_jobError = result < 0 ? error : QString();
            emit sendQuestion(result, groups);
        },
        [groups] { qDeleteAll(groups); });
}

void DataToUiThreadClass::runSearch()
{
    QList<SearchHit> hits;
    QString error;
    const int result = m_store.searchQuestions(m_text, hits, &error);
    for (const SearchHit& hit : qAsConst(hits))
        post([this, hit] { emit sendFindQuestion(hit); });
    // Posted after the last hit, and the queue keeps that order, so no further hit of this search
    // follows the end signal.
    post([this, result, error] {
        m_jobError = error;
        emit sendFindQuestions(result);
    });
}

void DataToUiThreadClass::runDialoguePaper()
{
    SqliteClass* store = &m_store;
    int result = 0;
    QString error;
    for (const auto& part : qAsConst(m_parts)) {
        // A cancelled job may leave without an end signal, since post() would discard it anyway.
        // An empty m_parts skips the loop and ends with result 0.
        if (isInterruptionRequested())
            return;
        result = store->isGroupQueType(part.second) ? store->selectTalkQuestionsByType(part.first, part.second, &error)
                                                    : store->selectRandomTalkQuestions(part.first, part.second, &error);
    }
    postPaperEnd(result, error);
}

void DataToUiThreadClass::runSections()
{
    QList<SectionRow> sections;
    QString error;
    int result = m_store.selectChildCate(sections, m_id, &error);
    if (result < 0)
        sections.clear();
    for (SectionRow section : qAsConst(sections)) {
        SectionRow figures;
        // Cancellation is treated like a failed read and ends the loop. Rows already posted are
        // not withdrawn by a failure: if the third of five sections cannot be read, two rows
        // arrive, then sendSqliteClass(-1).
        const int read = isInterruptionRequested() ? -1 : m_store.selectCateStatistics(figures, section.cateId, &error);
        if (read < 0) {
            result = -1;
            break;
        }
        // On 0 the section keeps what selectChildCate() gave it. Otherwise just the four figures
        // are taken over, leaving its id and name as first read.
        if (read > 0) {
            section.questions = figures.questions;
            section.right = figures.right;
            section.answered = figures.answered;
            section.lastAnswered = figures.lastAnswered;
        }
        post([this, section] { emit sendQuestionBycateId(section); });
    }
    post([this, result, error] {
        m_jobError = result < 0 ? error : QString();
        emit sendSqliteClass(result);
    });
}

void DataToUiThreadClass::runRecentSections(const QList<BankSummary::Section>& sections)
{
    SqliteClass* store = &m_store;
    // The rows selectRecentCate() reads, for the sections given.
    QList<RecentSectionRow> rows;
    int result = 0;
    QString error;
    // Names are looked up before any row is posted, so a failure here sends the end signal alone.
    // Sections missing from tCate are skipped and the indexes close up: for ids 4, 9 and 7 with 9
    // missing, 4 gets index 0 and 7 gets index 1.
    for (const BankSummary::Section& section : sections) {
        StoreStatement st(m_store, QStringLiteral("select cateName, faId from tCate where cateId = ?"), {section.cateId});
        if (!st.exec()) {
            result = st.failed(&error);
            rows.clear();
            break;
        }
        if (!st.next())
            continue;
        rows << RecentSectionRow{section.time, section.cateId, st.text(0), section.queId, st.toInt(1)};
    }
    for (int index = 0; index < rows.size(); ++index) {
        const RecentSectionRow& recent = rows.at(index);
        SectionRow section;
        if (isInterruptionRequested()) {
            error = QStringLiteral("recent sections:cancelled");
            result = -1;
            break;
        }
        const int read = store->selectCateStatistics(section, recent.cateId, &error);
        // The statistics read names the section too; without a row it keeps
        // the recent row's name and time.
        if (read <= 0) {
            section = SectionRow();
            section.lastAnswered = recent.time;
        }
        section.cateId = recent.cateId;
        section.name = recent.cateName;
        QString chapterName, questionText;
        // The tests short-circuit, so after the first failure no later call runs that could
        // replace its reason in error.
        if (read < 0 || store->selectCateName(chapterName, recent.faId, &error) < 0
            || store->selectQueText(questionText, recent.queId, &error) < 0) {
            result = -1;
            break;
        }
        post([this, index, section, chapterName, questionText] {
            emit sendtQueLogAnswerHistory(index, section, chapterName, questionText);
        });
    }
    post([this, result, error] {
        m_jobError = result < 0 ? error : QString();
        emit sendSqliteClass(result);
    });
}

void DataToUiThreadClass::runRecentSectionsCounted()
{
    SqliteClass* store = &m_store;
    QList<RecentSectionRow> rows;
    QString error;
    if (store->selectRecentCate(rows, &error) < 0) {
        qDebug() << "[Error:]" << error;
        post([this] { emit sendSqliteClass(-1); });
        return;
    }
    QList<BankSummary::Section> sections;
    for (const RecentSectionRow& row : qAsConst(rows))
        sections.append(BankSummary::Section{row.cateId, row.queId, row.time});
    // Only ids and times are handed on, because the names and parent ids are looked up again
    // there. It also posts the end signal, so none is sent here.
    runRecentSections(sections);
}

void DataToUiThreadClass::runHome()
{
    SqliteClass* store = &m_store;
    if (!m_summaryKept) {
        // One pass over the question table (with a small page cache).
        BankSummary counted;
        QString error;
        const int result = store->countSummary(counted, &error);
        if (isInterruptionRequested())
            return;
        // On failure m_summary keeps what setTaskHome() put there, a default summary when nothing
        // was kept, and the recent sections below are read from that.
        if (result == -1)
            qDebug() << "[Error:]" << error;
        else
            m_summary = counted;
        const BankSummary::Figures f = counted.figures;
        // One closure emits both signals, so they arrive back to back, ahead of the history rows
        // posted later.
        post([this, result, counted, f] {
            emit sendHomeStatistics(result, f.total, f.done, f.right, f.wrong, f.viewed);
            emit sendHomeSummary(result, counted);
        });
    }
    if (!isInterruptionRequested())
        runRecentSections(m_summary.recent);
}

void DataToUiThreadClass::loadCategoryTree()
{
    SqliteClass* store = &m_store;
    // Every section's figures: together a pass over the whole bank.
    const StorePassCache cache(m_store);
    // Depth 1 carries the subjects, 2 the chapters of subject i, 3 the sections of its chapter j,
    // and 4 is an empty end mark. One subject with two chapters gives (1,0,0), (2,0,0), (3,0,0),
    // (3,0,1), (4,0,0), so parents come before their children.
    auto level = [this](int depth, int i, int j, const QList<SectionRow>& rows) {
        post([this, depth, i, j, rows] { emit sendAlltCate(depth, i, j, rows); });
    };
    QString error;

    QList<SectionRow> subjects;
    if (store->selectChildCateChoose(subjects, 0, &error) < 0) {
        // Nothing of an unreadable first level is handed out.
        qDebug() << "[Error:]" << error;
        subjects.clear();
    }
    level(1, 0, 0, subjects);

    for (int i = 0; i < subjects.size(); ++i) {
        if (isInterruptionRequested())
            return;
        QList<SectionRow> chapters;
        // A failure below the first level ends the walk without the depth 4 mark, whereas an
        // unreadable first level sends an empty depth 1 and then the mark.
        if (store->selectChildCateChoose(chapters, subjects.at(i).cateId, &error) < 0) {
            qDebug() << "[Error:]" << error;
            return;
        }
        level(2, i, 0, chapters);
        for (int j = 0; j < chapters.size(); ++j) {
            if (isInterruptionRequested())
                return;
            QList<SectionRow> sections;
            if (store->selectChildCateStatistics(sections, chapters.at(j).cateId, &error) < 0) {
                qDebug() << "[Error:]" << error;
                return;
            }
            level(3, i, j, sections);
        }
    }
    level(4, 0, 0, QList<SectionRow>());
}

void DataToUiThreadClass::runPredictedPaper()
{
    SqliteClass* store = &m_store;
    int result = 0;
    QString error;
    // Combines the id from setTask() with each type from setTaskIdList(), in list order.
    for (int typeId : qAsConst(m_typeIds)) {
        if (isInterruptionRequested())
            return;
        result = store->selectYtQuestions(m_id, typeId, &error);
    }
    postPaperEnd(result, error);
}

void DataToUiThreadClass::runMockPaper()
{
    SqliteClass* store = &m_store;
    int result = 0;
    QString error;
    for (const auto& part : qAsConst(m_parts)) {
        if (isInterruptionRequested())
            return;
        // The loop stops at the first part that fails, so result and error come from the same
        // call; with parts A, B and C and a failure in B, C is not read.
        result = store->selectTalkExamQuestions(part.first, part.second, &error);
        if (result < 0)
            break;
    }
    postPaperEnd(result, error);
}

void DataToUiThreadClass::postPaperEnd(int result, const QString& error)
{
    // A paper's result is its last part's; so is the reason kept with it.
    const QString reason = result < 0 ? error : QString();
    post([this, result, reason] {
        m_jobError = reason;
        emit sendTalkError(result);
    });
}

void DataToUiThreadClass::runCategoryChoice()
{
    SqliteClass* store = &m_store;
    // A std::function, because the lambda has to call itself by name. An interruption returns from
    // one level only, but the flag stays set, so each outer level stops at its next node.
    std::function<void(const QList<CategoryChoiceNode>&)> walk = [&](const QList<CategoryChoiceNode>& nodes) {
        for (const CategoryChoiceNode& node : nodes) {
            if (isInterruptionRequested())
                return;
            QString error;
            // A failed update is only logged, and the walk goes on to the node's children. The
            // final 0 therefore means that the walk is over, not that every choice was stored.
            if (store->updateCateChoose(node.cateId, node.choose, &error) < 0)
                qDebug() << "[Error:]" << error;
            walk(node.children);
        }
    };
    walk(m_tree);
    post([this] { emit sendSqliteClass(0); });
}

#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QObject>
#include <QRecursiveMutex>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

#include "BankSummary.h"
#include "ConfigTableRow.h"
#include "ExamOutlineData.h"
#include "ExamRecordRow.h"
#include "MainQuestion.h"
#include "PredictedPaperRow.h"
#include "QuestionType.h"
#include "QuickSectionRow.h"
#include "RecentSectionRow.h"
#include "SearchHit.h"
#include "SectionRow.h"

class DbFieldData;
class DbTableData;
class OfflineOutboxSender;
struct OutboxRow;
class PaperPart;
class QuestionOption;
class ReviewBook;
class SubQuestion;
class StoreStatement;
class SyncTableData;
class VSQLiteCipherDriver;

// The one object through which the program reaches a question bank. It owns
// its connection, its lock, the question-type map and the review schedule
// beside its bank.
//
// The GUI thread, the page workers and the synchronisation thread share the
// connection: every operation holds mutex() for its whole run (transactions
// included), and every query is built on database(), never on the default
// connection (Qt refuses that from other threads). Values from outside the
// program go into statements as bound parameters (StoreStatement).
//
// A call that fails returns -1 (or false) and says why through its own
// `error` when given: the failing statement (never its values) and the
// driver's words, or what the step refused. Nothing is kept for a later
// caller; "[Error:]" marks the log line, never the reason.
class SqliteClass : public QObject
{
    Q_OBJECT

public:
    // The program's bank, on Qt's default connection: only the composition
    // root fetches it and hands it on.
    static SqliteClass* getInstance();
    // A store of its own on the connection `connectionName` (which no other
    // store uses), with its own lock, type map and review schedule: the
    // repair, the tools and the tests open a second bank on one.
    explicit SqliteClass(const QString& connectionName);
    ~SqliteClass() override;

    // Opening and closing.
    // 2 when the bank opened under the key; otherwise `error` says why.
    int openDB(const QString& path, const QString& key, int mode, QString* error = nullptr);
    int openDBFile(const QString& file, const QString& key, QString* error = nullptr);
    // Opens `file` on this store with the [Data] DBKey; as openDB.
    int openDBWithKey(const QString& file, QString* error = nullptr);
    bool checkDBPassword();
    void closeDB();
    void removeDB();
    bool rekeyDB(const QString& key, QString* error = nullptr);
    // Writes the open bank into `file` (replaced) with the engine's backup
    // API, keyed like the bank. 0, or -1 with `error`.
    int copyOpenDBTo(const QString& file, QString* error = nullptr);
    // Changes with every row this connection inserts, updates or deletes
    // and with every opening; -1 when it cannot be read. Two equal stamps:
    // no row was written through the store in between.
    qint64 changeStamp();

    // The home page's bank summary, kept current: keepSummary() takes one
    // that stands for the bank as it is now (just counted, or kept beside
    // the same bank file); answers, notes and favourites written through
    // the store keep it current; any other write leaves it behind, and then
    // keptSummary() is false until the next keepSummary().
    void keepSummary(const BankSummary& summary);
    bool keptSummary(BankSummary* summary);
    // Counts the summary over the whole bank, a slice at a time, with the
    // page cache held to a few MB for the pass so that what a large bank's
    // pass reads is not kept. 0, or -1 with `error`.
    int countSummary(BankSummary& summary, QString* error = nullptr);
    // Pages the connection has read from its files since it was opened
    // (page cache misses): what a step cost in reads, whatever the clock.
    qint64 pagesRead();

    // Runs a statement as written (the bank tool's scripts).
    int execSql(const QString& statement, QString* error = nullptr);

    // Data folder.
    QString getDBPath();
    void setDBPath(const QString& folder);
    // The bank file in the data folder; empty when no folder is set.
    QString bankFile();

    // Question-type map.
    int loadQueTypes(QString* error = nullptr);
    int getQueType(QuestionType*& type, int typeId);

    // Flags and small utilities.
    bool isTalkExamOpen();
    void setTalkExamOpen(bool open);
    QString getTableWidgetStyle(QString& colour);
    QString getTreeWidgetStyle(QString& colour);
    QString readIniValue(const QString& file, const QString& key, int codec);

    // String scrambler (key from [Data] ScrambleKey).
    QString encodeString(const QString& text);
    QString decodeString(const QString& scrambled);

    // Question types and mock-exam settings. A call that fails returns -1
    // with its own reason in `error` when given.
    int selectQueTypes(QList<int>& types, QString* error = nullptr);
    bool isGroupQueType(int typeId);
    int selectQueTypeMemo(QString& memo, int typeId, QString* error = nullptr);
    int updateQueTypeExamCount(int typeId, int count, QString* error = nullptr);
    int updateCateChoose(int cateId, int choose, QString* error = nullptr);
    // True also when it cannot be read (the part is kept), `error` then set.
    bool isQueTypeUsed(int typeId, QString* error = nullptr);
    int selectCateListCountByType(int typeId, QString* error = nullptr);

    // Category tree and progress figures.
    int selectCateName(QString& name, int cateId, QString* error = nullptr);
    int selectQueText(QString& text, int queId, QString* error = nullptr);
    int selectLastSiblingCateId(int cateId, QString* error = nullptr);
    int selectQueCountByCateId(int cateId, QString* error = nullptr);
    // Reads that a page shows give their own reason in `error` when they
    // fail, as the writes below do.
    int selectDoneCountByCateId(int cateId, QString* error = nullptr);
    int selectRightCountByCateId(int cateId, QString* error = nullptr);
    int selectLastTimeByCateId(QDateTime& time, int cateId, QString* error = nullptr);
    // One category with its figures: 1 with `row` read, 0 when there is no
    // such category (`row` untouched), -1 on failure.
    int selectCateStatistics(SectionRow& row, int cateId, QString* error = nullptr);
    // The section after `cateId` among its siblings (the last one stays
    // itself) with its figures.
    int selectNextCateInfo(int cateId, SectionRow& row, QString* error = nullptr);
    int selectQueTotalCount(QString* error = nullptr);
    int selectDoneCount(QString* error = nullptr);
    int selectRightCount(QString* error = nullptr);
    int selectErrorCount(QString* error = nullptr);
    int selectViewedCount(QString* error = nullptr);
    // The five figures above in one pass over the question table, read
    // `rowsPerSlice` rows at a time.
    int selectBankFigures(int& total, int& done, int& right, int& wrong, int& viewed, int rowsPerSlice = 1024,
                          QString* error = nullptr);
    // Runs `each` on the question table's rowid ranges of `rowsPerSlice`
    // rows, in order, each under the lock on its own; -1 when `each` fails,
    // a slice cannot be found or the operation is cancelled (`error` then
    // says which; a failing `each` gives its own reason).
    int forEachQuestionSlice(int rowsPerSlice, const std::function<bool(qint64 from, qint64 to)>& each,
                             QString* error = nullptr);
    int selectQueRowCount(QString* error = nullptr);
    int selectQueCountByCateIdAndType(int cateId, int queTypeId, QString* error = nullptr);
    // The children of `faId` in their order, appended to `list`: id and
    // name; with the mock exam's choice; with the choice and the figures.
    int selectChildCate(QList<SectionRow>& list, int faId, QString* error = nullptr);
    int selectChildCateChoose(QList<SectionRow>& list, int faId, QString* error = nullptr);
    int selectChildCateStatistics(QList<SectionRow>& list, int faId, QString* error = nullptr);
    int selectQuickBackCate(int faId, QString* error = nullptr);
    // Appends the rows as they are read. 0, or -1 with `error`.
    int selectRecentCate(QList<RecentSectionRow>& list, QString* error = nullptr);
    // The stored exam records of `kind` (0 dialogue, 1 mock), newest first.
    int selectExamRecords(QList<ExamRecordRow>& rows, int kind, QString* error = nullptr);
    // The predicted papers under `faId`, of professional-title `level`
    // (0: every level), in their order; -1 with the reason in `error`.
    int selectYtCate(QList<PredictedPaperRow>& rows, int faId, int level, QString* error = nullptr);

    // Loading question groups.
    int selectQuestionsByCateIdByCount(int cateId, int start, int count, QString* error = nullptr);
    int selectQuickQuestion(int cateId, QString* error = nullptr);
    int selectMainQuestionsByCateId(QList<MainQuestion*>& list, int cateId, QString* error = nullptr);
    int selectGroupQuestions(QList<SubQuestion*>& list, int groupId, int blank, QString* error = nullptr);
    int selectQueOptions(QList<QuestionOption*>& list, int queId, QString* error = nullptr);
    int selectGroupByCateListId(MainQuestion*& group, int groupId, int cateId, QString* error = nullptr);
    int selectQuestionByIndex(MainQuestion*& group, int cateId, int position, QString* error = nullptr);
    // One question as the practice page shows it (a group of its own, with
    // its options); `group` stays null when the bank has no such question
    // or it is deleted.
    int selectQuestionById(MainQuestion*& group, int queId, QString* error = nullptr);

    // Review lists. A failed read gives its own reason in `error` when given.
    int selectErrorQuestions(QString* error = nullptr);
    // Every answered question, oldest answer first.
    int selectNewKnowQuestions(QString* error = nullptr);
    // The same rows in two parts: those answered on or after `recentFrom`,
    // so that a page opening on today has its rows at once, then the
    // earlier ones (and those without a time). Each part is oldest first and
    // numbered from 0; the whole list is the second part, then the first.
    int selectNewKnowQuestionsRecentFirst(const QDate& recentFrom, QString* error = nullptr);
    int selectCollectQuestions(QString* error = nullptr);
    int selectNoteQuestions(QString* error = nullptr);
    int selectGroupTypeAndStem(QuestionType*& type, QString& stem, int groupId, QString* error = nullptr);

    // Search and exam outline. A read that fails gives its own reason in
    // `error` when given.
    // The undeleted questions whose text holds `keyword` (LIKE's wildcards
    // still apply); -1 with the reason in `error` when it cannot be read.
    int searchQuestions(const QString& keyword, QList<SearchHit>& hits, QString* error = nullptr);
    int selectQueUserState(SubQuestion*& question, int queId, QString* error = nullptr);
    int selectExamOutlineCount(QString* error = nullptr);
    int selectExamOutline(QList<ExamOutlineData*>& list, const QString& pattern, QString* error = nullptr);
    int selectExamOutlineContent(QString& content, const QString& pattern, QString* error = nullptr);

    // The user's answers, notes and favourites, each with its journal row.
    // A failed write gives its own reason in `error` ("<statement>:<driver
    // text>"), whatever other jobs of the store did meanwhile.
    int updateQueAnswer(int queId, const QString& answer, const QString& status, const QString& type,
                        QString* error = nullptr);
    // A tick of a multiple choice on the way to the answer handed in, stored
    // as an answer. `followsTick`: the last write of this question was a
    // tick too; its journal row, when the record server does not have it
    // yet, gives way to this one, so that only the answer handed in is
    // synchronised and counted on the other computers.
    int updateQueTick(int queId, const QString& answer, const QString& status, bool followsTick,
                      QString* error = nullptr);
    int updateQueNote(int queId, const QString& note, QString* error = nullptr);
    int updateQueFav(int queId, int fav, QString* error = nullptr);
    int selectQueNote(int queId, QString& note, QString* error = nullptr);
    int selectQueLog(QString& answer, int& status, QString& note, int& fav, int queId, const QString& type,
                     QString* error = nullptr);

    // Configuration rows and exam records.
    // The sysConfig rows; a failure gives its own reason in `error`.
    int selectSysConfig(const QString& key, QString& value, QString& memo, QString* error = nullptr);
    int updateSysConfig(const QString& key, const QString& value, QString* error = nullptr);
    int setSysConfig(const QString& key, const QString& value, QString* error = nullptr);
    // Writes the row of `key`, updated or inserted. 0, or -1 with `error`.
    int InsertOrUpdateConfigTable(const QString& key, const ConfigTableRow& row, QString* error = nullptr);
    // The row of `key` into `row`; none leaves it as it was. 0, or -1 with
    // `error`.
    int selectConfigTable(const QString& key, std::optional<ConfigTableRow>& row, QString* error = nullptr);
    // Stores an exam report of `kind` (0 dialogue, 1 mock) with its counts
    // ("total/right/not done") under the next number; -1 with the reason in
    // `error` when it is not stored.
    int InsertExamTable(int kind, const QString& report, const QString& counts, QString* error = nullptr);
    // The report and counts of record `number`; left as they are without one.
    int selectExamRecord(int number, QString& report, QString& counts, QString* error = nullptr);
    int deleteExamRecord(int number, QString* error = nullptr);
    int tableExists(const QString& name, QString* error = nullptr);
    int createTable(QString* error = nullptr);

    // Clearing the user's records and repairing the bank. What a clearing
    // takes away is journalled as any other change of an answer, note or
    // favourite, so the next synchronisation takes it to the other
    // computers.
    int clearCateRecords(const QString& flags, int cateId, QString* error = nullptr);
    // Rebuilds the answer statuses after a subject change. 0, or -1 with
    // `error`.
    int repairQueStatus(QString* error = nullptr);
    // A failure of these gives its own reason in `error`.
    int deleteEmptyCate(QString* error = nullptr);
    int deleteOrphanQuestions(int step, QString* error = nullptr);

    // Exam papers: every drawn question starts unanswered; nothing is stored.
    int selectTalkExamQuestions(int count, int queTypeId, QString* error = nullptr);
    int selectRandomQuestionsByType(QList<MainQuestion*>& list, int count, int queTypeId, QString* error = nullptr);
    int selectRandomGroupsByType(QList<MainQuestion*>& list, int count, int queTypeId, QString* error = nullptr);
    int selectTalkQuestionsByType(int count, int queTypeId, QString* error = nullptr);
    int selectRandomTalkQuestions(int count, int queTypeId, QString* error = nullptr);
    int selectGroupAsSingles(QList<MainQuestion*>& list, const MainQuestion* templ, int groupId, int blank,
                             QString* error = nullptr);
    int selectYtGroupAsSingles(QList<MainQuestion*>& list, const MainQuestion* templ, int groupId, int blank,
                               QString* error = nullptr);
    int selectYtQuestions(int cateId, int queTypeId, QString* error = nullptr);
    int selectYtQueTypes(QList<PaperPart*>& parts, int cateId, QString* error = nullptr);
    int selectYtQueOptions(QList<QuestionOption*>& list, int queId, QString* error = nullptr);
    int selectRandomGroupOfType(MainQuestion*& group, int count, int queTypeId, QString* error = nullptr);
    int selectRandomQuestionsOfType(MainQuestion*& group, int count, int queTypeId, QString* error = nullptr);

    // Synchronisation journal and the offline outbox ("002"/"003" rows).
    // A failure gives its own reason in `error`.
    // At most `maxRows` rows of each table after the last one sent (0: all).
    int selectSyncLogs(QList<SyncTableData*>& entries, QString* error = nullptr, int maxRows = 0);
    // Keeping a message for the outbox; a failure gives its own reason in `error`.
    int insertOfflineFeedback(const QString& feedback, const QString& type, const QString& time,
                              QString* error = nullptr);
    int insertOfflineErrorReport(const QString& report, const QString& type, int kind, int queId,
                                 const QString& queText, QString* error = nullptr);
    // Hands the outbox to the plugged-in sender; -1 when none is plugged in.
    // Called while the event loop runs: after the main window is shown and
    // after a successful synchronisation.
    int sendOfflineRecords(QString* error = nullptr);
    void setOutboxSender(OfflineOutboxSender* sender);   // takes ownership
    // The outbox rows in serial order.
    int selectOfflineRecords(QList<OutboxRow>& list, QString* error = nullptr);
    // Deletes one outbox row read by selectOfflineRecords, and only that row.
    // A failure of either gives its own reason in `error`.
    int deleteOfflineRecord(const OutboxRow& record, QString* error = nullptr);

    // Database upgrade and repair merge. Every primitive that names a file
    // puts the connection on that file first. A failure gives its own
    // reason in `error` ("<statement>:<driver text>" or what the step
    // refused), whatever other jobs of the store did meanwhile.
    // The kept answers of a question whose key the source changes are
    // judged again against the new key; `rejudged` gets each question of
    // tQue whose verdict changed (its id, now right), for the review
    // schedule, and each such verdict is journalled for synchronisation.
    int upgradeDB(const QString& target, const QString& source, QString* error = nullptr,
                  QVector<QPair<int, bool>>* rejudged = nullptr);
    int selectDBTables(const QString& file, QList<DbTableData*>& tables, QString* error = nullptr);
    int selectTableColumns(const QString& file, const QString& table, QList<DbFieldData*>& fields,
                           QString* error = nullptr);
    int selectTableRows(const QString& file, const QString& table, QList<DbFieldData*>& fields,
                        QString* error = nullptr);
    int insertTableRows(const QString& file, const QString& table, QList<DbFieldData*>& fields,
                        QString* error = nullptr);
    int copyTable(const QString& target, const QString& source, const QString& table, QString* error = nullptr);
    int mergeTable(const QString& target, const QString& source, const QString& table, QString* error = nullptr);
    int mergeTableByQueId(const QString& target, const QString& table, QList<DbFieldData*>& fields,
                          QString* error = nullptr);
    // The key each judged answer of `table` was judged against, by question.
    int selectJudgedKeys(const QString& file, const QString& table, QHash<int, QString>& keys, QString* error = nullptr);
    // Judges the answers of `keys` again where the key is no longer the one
    // given there; `groups` is the table that gives each question's type.
    int rejudgeAnswers(const QString& file, const QString& table, const QString& groups, const QHash<int, QString>& keys,
                       QVector<QPair<int, bool>>* rejudged, QString* error = nullptr);
    int copyUserData(const QString& from, const QString& to, QString* error = nullptr);
    int copyQueUserData(const QString& from, const QString& to, const QString& table, QString* error = nullptr);

    // The shared connection and the lock every operation holds.
    QSqlDatabase database();
    QRecursiveMutex* mutex();

    // The review schedule beside this store's bank.
    ReviewBook& reviewBook();

signals:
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
    void sendExamOutlineData(int, ExamOutlineData*);

private:
    void createConnection();
    void clearTypeMap();
    // Puts the connection on `file` with the bank key unless it is already
    // open there.
    void useFile(const QString& file);
    // The options of question `queId`, read with `sql` bound to `key`.
    int readOptions(QList<QuestionOption*>& list, const QString& sql, const QVariant& key, int queId,
                    QString* error = nullptr);

    const QString m_connectionName;
    QSqlDatabase m_db;
    // Owned by m_db's registration (QSqlDatabase deletes its driver).
    VSQLiteCipherDriver* m_driver = nullptr;
    QMap<int, QuestionType*> m_typeMap;
    QString m_dbPath;
    qint64 m_openings = 0;
    // What an answer of `queId` changes in the kept summary, written
    // together with it: the statuses the counted rows had and their section.
    struct SummaryStep
    {
        bool follows = false;
        QStringList before;
        int cateId = 0;
    };
    SummaryStep summaryBefore(int queId);
    // An answer and its journal row; `replacesTick`: see updateQueTick.
    int writeAnswer(int queId, const QString& answer, const QString& status, const QString& type, bool replacesTick,
                    QString* error);
    // Writes `statements` together; a kept summary stays current.
    int writeKeepingSummary(const QList<StoreStatement*>& statements, QString* error);
    void summaryAfter(const SummaryStep& step, const QString& status, int queId, const QString& time);
    // The kept summary and the change stamp it stands for; -1: none.
    BankSummary m_summary;
    qint64 m_summaryStamp = -1;
    bool m_talkExamOpen = false;
    // Tables the upgrade never copies, and those it merges by question id.
    QList<QString> keptTables;
    QList<QString> mergedTables;
    OfflineOutboxSender* m_outboxSender = nullptr;
    std::unique_ptr<ReviewBook> m_reviewBook;

    QRecursiveMutex m_mutex;
};

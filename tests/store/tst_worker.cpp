/*
 * Runs the background worker, DataToUiThreadClass, against small banks and checks which signals
 * each job sends, in what order, on which thread and with what result. A test sets a task,
 * attaches a Probe, starts the thread and waits for it. Waiting delivers nothing: the results
 * arrive once the test's event loop runs, so the checks that follow either retry or let it run.
 * Other tests cover dropping undelivered results, restarting, workers on different stores and the
 * error text of a failed job. The last one checks that the store's lock lets the GUI thread in
 * between a worker's statements.
 */
#include "BankFixture.h"
#include "DataToUiThreadClass.h"
#include "JobsBank.h"
#include "OfflineOutboxSender.h"
#include "PaperPart.h"
#include "SqliteClass.h"
#include "StoreLock.h"
#include "StoreStatement.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QThread>
#include <atomic>
#include <memory>
#include <QtTest>

// Lets the enum be carried in a QVariant, which the test data columns need. It has to stand
// outside any namespace.
Q_DECLARE_METATYPE(WorkerJob)

namespace {

// Subject 1 > chapter 10 > sections 100 (groups 1, 2 of type 1 and group 40
// of type 4) and 101 (group 3); subject 2 > chapter 20 > section 200.
// Question 10 is wrong with a note and a favourite, 20 is right.
QStringList workerRows()
{
    // The position of the tQue insert matters: workerReadsTheStoreItIsHanded() replaces the entry
    // at index 3. Two questions, 10 and 402, contain 'keyword', which gives the search tests their
    // count of 2.
    return {
        "insert into tQueType values (1, 'A1', 't1', 0, 0, 2), (4, 'A4', 't4', 0, 0, 1)",
        "insert into tCate (cateId, cateName, faId, ord, choose) values (1, 'S1', 0, 1, '0'), (10, 'C1', 1, 1, '0'), "
        "(100, 'Sec1', 10, 1, '1'), (101, 'Sec2', 10, 2, '1'), (2, 'S2', 0, 2, '0'), (20, 'C2', 2, 1, '0'), "
        "(200, 'Sec3', 20, 1, '0')",
        "insert into tCateList values (1, 100, 1, '', 1), (2, 100, 1, '', 2), (40, 100, 4, 'stem', 3), (3, 101, 1, '', 1)",
        "insert into tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, userStatus, userAnswer, userTime, "
        "userNote, userFav) values (10, 1, 'keyword one', 'A', 'p', '0', 1, '2', 'B', '2024-01-01 10:00:00:000', "
        "'note', '1'), (20, 2, 'two', 'A', 'p', '0', 1, '3', 'A', '2024-01-02 10:00:00:000', null, '0'), "
        "(401, 40, 'g1', 'A', 'p', '0', 1, '0', null, null, null, '0'), "
        "(402, 40, 'g2 keyword', 'A', 'p', '0', 2, '0', null, null, null, '0'), "
        "(30, 3, 'three', 'A', 'p', '0', 1, '0', null, null, null, '0')",
        "insert into tQueOpt (queId, optName, optText) values (10, 'A', 'a'), (20, 'A', 'a'), (401, 'A', 'a'), "
        "(402, 'A', 'a'), (30, 'A', 'a')",
        "insert into ytCate (cateId, cateName, faId) values (900, 'paper', 0)",
        "insert into ytCateList values (91, 900, 1, '', 1), (92, 900, 4, 's', 2)",
        "insert into ytQue (queId, cateListId, queText, IsDel, ord) values (9101, 91, 'y', '0', 1), "
        "(9201, 92, 'z', '0', 1), (9202, 92, 'z2', '0', 2)",
        "insert into sysConfig values ('sysKeMu', '301', '')",
    };
}

// Records every signal of a worker, with the thread it was emitted on.
class Probe : public QObject
{
    Q_OBJECT
public:
    // Has to exist before the results are delivered, or it misses them. One probe per worker,
    // since its destructor frees the questions it was sent.
    explicit Probe(DataToUiThreadClass* worker)
    {
        const QMetaObject* meta = worker->metaObject();
        // Starting at the offset takes the signals the worker class declares itself and leaves out
        // those it inherits, such as started and finished.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() != QMetaMethod::Signal)
                continue;
            // The "2" is the mark the SIGNAL() macro puts in front; a connection by text needs it.
            const QByteArray signature = "2" + m.methodSignature();
            // A direct connection runs the slot on the thread that emits. Any queued kind would
            // move it to the probe's thread and hide where the signal came from.
            connect(worker, signature.constData(), this, SLOT(any()), Qt::DirectConnection);
            spies << new QSignalSpy(worker, signature.constData());
        }
    }
    ~Probe() override
    {
        // The receiver owns every record it was handed.
        for (QSignalSpy* spy : qAsConst(spies)) {
            for (const QList<QVariant>& args : qAsConst(*spy)) {
                for (const QVariant& a : args) {
                    // Only raw question pointers, single or in a list, need freeing; other
                    // arguments are held by value and go with the spy.
                    if (a.userType() == qMetaTypeId<MainQuestion*>())
                        delete a.value<MainQuestion*>();
                    else if (a.userType() == qMetaTypeId<QList<MainQuestion*>>())
                        qDeleteAll(a.value<QList<MainQuestion*>>());
                }
            }
        }
        qDeleteAll(spies);
    }

    // Signal names in order, a run of the same signal as "name xN".
    QStringList runs() const
    {
        QStringList out;
        int n = 0;
        for (int i = 0; i < names.size(); ++i) {
            ++n;
            // A run ends at the last entry or where the next name differs. The names a, a, b thus
            // give "a x2" and "b".
            if (i + 1 == names.size() || names.at(i + 1) != names.at(i)) {
                out << (n == 1 ? names.at(i) : QStringLiteral("%1 x%2").arg(names.at(i)).arg(n));
                n = 0;
            }
        }
        return out;
    }

    // Gives an empty list if the signal never came. Reading its value(0) as a number would then
    // yield 0, the same as success, so callers first make sure the signal has arrived.
    QList<QVariant> last(const char* signature) const
    {
        for (QSignalSpy* spy : spies) {
            if (spy->signal() == QByteArray(signature) && !spy->isEmpty())
                return spy->last();
        }
        return {};
    }

    // Names and threads grow together, one entry per signal, so the same index in both belongs to
    // the same signal.
    QStringList names;
    QList<QThread*> threads;
    QList<QSignalSpy*> spies;

public slots:
    // Takes no arguments so that it can be connected to signals of different signatures; Qt drops
    // the arguments a slot does not ask for.
    void any()
    {
        names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).methodSignature());
        threads << QThread::currentThread();
    }
};

} // namespace

// The bank is the one open on the shared store, through which most of the workers here read.
class TstWorker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void taskCodes_data();
    void taskCodes();
    void resultsOnlyToTheirWorker();
    void newTaskDropsUndelivered();
    void stopAndStartAgain();
    void guiThreadIsLetThroughTheStoreLock();
    void workerReadsTheStoreItIsHanded();
    void failedJobGivesItsOwnReason_data();
    void failedJobGivesItsOwnReason();

private:
    TempProgramFolder* m_folder = nullptr;
    QString m_bank;
};

// Builds and opens the bank anew for each test and data row, because some jobs write to it and one
// test drops a table.
void TstWorker::init()
{
    m_folder = new TempProgramFolder;
    m_bank = m_folder->filePath(QStringLiteral("MedicalDB.db"));
    QString error;
    QVERIFY2(JobsBank::create(m_bank, workerRows(), &error), qPrintable(error));
    QVERIFY(JobsBank::open(m_bank));
}

void TstWorker::cleanup()
{
    TestStore::shared()->closeDB();
    delete m_folder;
    m_folder = nullptr;
}

// The expected lists have the form of Probe::runs(): the order counts, and a repeated signal
// appears once with its number. The signatures must be written as Qt normalises them, without
// blanks or parameter names.
void TstWorker::taskCodes_data()
{
    QTest::addColumn<WorkerJob>("task");
    QTest::addColumn<QStringList>("expected");

    // The three kinds of paper send their questions through the same signal; the rows differ in
    // how often it comes.
    const QString one = QStringLiteral("sendTalkQuesion(int,QList<MainQuestion*>)");
    QTest::newRow("1 groups") << WorkerJob::SectionGroups << QStringList{"sendQuestion(int,QList<MainQuestion*>)"};
    QTest::newRow("3 wrong") << WorkerJob::WrongQuestions << QStringList{"sendErrorQuestion(int,MainQuestion*)", "sendErrorQuestion(int)"};
    QTest::newRow("4 favourites") << WorkerJob::Favourites << QStringList{"sendCollectoQuestion(int,MainQuestion*)", "sendMarkQuestion(int)"};
    QTest::newRow("5 notes") << WorkerJob::Notes << QStringList{"sendNoteQuestion(int,MainQuestion*)", "sendNoteQuestion(int)"};
    QTest::newRow("6 search") << WorkerJob::Search << QStringList{"sendFindQuestion(SearchHit) x2", "sendFindQuestions(int)"};
    QTest::newRow("7 dialogue") << WorkerJob::DialoguePaper << QStringList{one + " x3", "sendTalkError(int)"};
    QTest::newRow("8 sections") << WorkerJob::Sections << QStringList{"sendQuestionBycateId(SectionRow) x2", "sendSqliteClass(int)"};
    // Only questions 10 and 20 have an answer time in the test bank.
    QTest::newRow("9 recent") << WorkerJob::RecentLearning
                              << QStringList{"sendNewKnowQuestion(int,MainQuestion*) x2", "sendNewKnowQuestion(int)"};
    QTest::newRow("10 quick sections") << WorkerJob::QuickSections
                                       << QStringList{"sendQuickQuestionBycateId(QuickSectionRow) x2", "sendSqliteClass(int)"};
    // Section 100 has three groups: 1, 2 and 40.
    QTest::newRow("11 quick groups") << WorkerJob::QuickQuestions << QStringList{"sendQuickQuestion(MainQuestion*) x3", "sendSqliteClass(int)"};
    QTest::newRow("12 page") << WorkerJob::QuestionPage << QStringList{"sendQuestionBycateIdBycount(QList<MainQuestion*>,int,int)"};
    QTest::newRow("13 history") << WorkerJob::RecentSections
                                << QStringList{"sendtQueLogAnswerHistory(int,SectionRow,QString,QString)",
                                               "sendSqliteClass(int)"};
    QTest::newRow("14 tree") << WorkerJob::CategoryTree << QStringList{"sendAlltCate(int,int,int,QList<SectionRow>) x6"};
    QTest::newRow("15 predicted") << WorkerJob::PredictedPaper << QStringList{one + " x2", "sendTalkError(int)"};
    QTest::newRow("16 mock") << WorkerJob::MockPaper << QStringList{one + " x2", "sendTalkError(int)"};
    QTest::newRow("17 choices") << WorkerJob::CategoryChoice << QStringList{"sendSqliteClass(int)"};
    QTest::newRow("18 clear") << WorkerJob::ClearRecords << QStringList{"sendClearQuestions(int,int)", "sendSqliteClass(int)"};
    QTest::newRow("19 upgrade") << WorkerJob::UpgradeBank << QStringList{"sendCopyTable(int,int,QString)", "sendSqliteClass(int)"};
    // For this and the next two values the worker sends nothing at all, not even a closing signal,
    // so a page must not wait for one.
    QTest::newRow("0 nothing") << WorkerJob::None << QStringList();
    QTest::newRow("2 nothing") << static_cast<WorkerJob>(2) << QStringList();
    QTest::newRow("25 nothing") << static_cast<WorkerJob>(25) << QStringList();
}

// Sets up the worker as the job needs, runs it once and compares the whole sequence of signals,
// then the result code, and for jobs that write also the bank.
void TstWorker::taskCodes()
{
    QFETCH(WorkerJob, task);
    QFETCH(QStringList, expected);

    DataToUiThreadClass worker(*TestStore::shared());
    // Handed over by address, so both have to outlive the run; the wait for the thread below sees
    // to that.
    PaperPart singles, groups;
    singles.count = 2;
    singles.queTypeId = 1;
    groups.count = 2;
    groups.queTypeId = 4;
    const QString copy = m_folder->filePath(QStringLiteral("BKMedicalDB.db"));
    switch (task) {
    case WorkerJob::SectionGroups: worker.setTask(WorkerJob::SectionGroups, 100); break;
    case WorkerJob::Search: worker.setTaskText(WorkerJob::Search, QStringLiteral("keyword")); break;
    case WorkerJob::DialoguePaper: worker.setTaskTypeList(WorkerJob::DialoguePaper, {&singles, &groups}); break;
    case WorkerJob::Sections: worker.setTask(WorkerJob::Sections, 10); break;
    case WorkerJob::QuickSections: worker.setTask(WorkerJob::QuickSections, 10); break;
    case WorkerJob::QuickQuestions: worker.setTask(WorkerJob::QuickQuestions, 100); break;
    case WorkerJob::QuestionPage: worker.setTaskPage(WorkerJob::QuestionPage, 100, 0, 2); break;
    case WorkerJob::PredictedPaper:
        worker.setTask(WorkerJob::PredictedPaper, 900);
        worker.setTaskIdList({1, 4});
        break;
    case WorkerJob::MockPaper: worker.setTaskTypeList(WorkerJob::MockPaper, {&singles, &groups}); break;
    case WorkerJob::CategoryChoice: {
        // Choice values 2, 2 and 0 for a subject, its chapter and one section. In the bank they
        // start as 0, 0 and 1, so each of them has to change for the check at the end to hold.
        CategoryChoiceNode section{101, 0, {}};
        CategoryChoiceNode chapter{10, 2, {section}};
        worker.setTaskCategoryList(WorkerJob::CategoryChoice, {CategoryChoiceNode{1, 2, {chapter}}});
        break;
    }
    case WorkerJob::ClearRecords: worker.setTaskIdText(WorkerJob::ClearRecords, 100, QStringLiteral("1,1,1")); break;
    case WorkerJob::UpgradeBank:
        // The target is an exact copy of the source, so the upgrade finds little to do and sends a
        // single progress report.
        QVERIFY(QFile::copy(m_bank, copy));
        worker.setTaskTexts(WorkerJob::UpgradeBank, copy, m_bank);
        break;
    default: worker.setTask(task, -1); break;
    }

    // Built before the start so that no signal is missed, and after the worker so that it is
    // destroyed first.
    Probe probe(&worker);
    worker.start();
    QVERIFY(worker.wait(20000));
    // The thread has ended, but its results are still waiting for this thread's event loop, which
    // the retrying comparison runs.
    QTRY_COMPARE(probe.runs(), expected);
    // One more round of events and the same comparison, to catch a signal too many. For the rows
    // that expect nothing, the first comparison succeeds at once and proves little by itself.
    QTest::qWait(0);
    QCOMPARE(probe.runs(), expected);

    // Every signal reaches the page on the page's own thread.
    for (QThread* thread : qAsConst(probe.threads))
        QCOMPARE(thread, QThread::currentThread());

    // A closing signal with a single int carries the result: 0 is success, and
    // failedJobGivesItsOwnReason() expects -1. Jobs that end with another signal are skipped.
    if (!expected.isEmpty() && expected.last().endsWith(QLatin1String("(int)")))
        QCOMPARE(probe.names.isEmpty() ? -1 : probe.last(expected.last().toLatin1()).value(0).toInt(), 0);
    if (task == WorkerJob::CategoryTree)
        QCOMPARE(probe.last("sendAlltCate(int,int,int,QList<SectionRow>)").value(0).toInt(), 4);
    if (task == WorkerJob::CategoryChoice) {
        // Only the three nodes passed in are looked at, by id: subject 1, chapter 10 and section
        // 101.
        QCOMPARE(JobsBank::rows("select cateId,choose from tCate where cateId in (1, 10, 101) order by cateId"),
                 QStringList({"1|2", "10|2", "101|0"}));
    }
    // Questions 10 and 20 were the only ones with a status, and both belong to section 100, so
    // clearing that section leaves none.
    if (task == WorkerJob::ClearRecords)
        QCOMPARE(JobsBank::one("select count(*) from tQue where userStatus != '0'"), QStringLiteral("0"));
}

// Two workers share one store and run different jobs. As each whole list is compared, a signal
// that strayed from the other worker would fail the test.
void TstWorker::resultsOnlyToTheirWorker()
{
    DataToUiThreadClass first(*TestStore::shared()), second(*TestStore::shared());
    first.setTask(WorkerJob::WrongQuestions, -1);
    second.setTask(WorkerJob::QuickQuestions, 100);
    Probe a(&first), b(&second);
    // Both are started before either is waited for, so that they can overlap.
    first.start();
    second.start();
    QVERIFY(first.wait(10000) && second.wait(10000));
    QTRY_COMPARE(a.runs(), QStringList({"sendErrorQuestion(int,MainQuestion*)", "sendErrorQuestion(int)"}));
    QTRY_COMPARE(b.runs(), QStringList({"sendQuickQuestion(MainQuestion*) x3", "sendSqliteClass(int)"}));
}

// Relies on results being held until the event loop runs: after wait() the first job is complete,
// but the page has seen nothing of it.
void TstWorker::newTaskDropsUndelivered()
{
    DataToUiThreadClass worker(*TestStore::shared());
    Probe probe(&worker);
    worker.setTask(WorkerJob::QuickQuestions, 100);
    worker.start();
    QVERIFY(worker.wait(10000));
    // The page reloads before the results were delivered: they are dropped
    // (and freed), and only the new job's results arrive.
    worker.setTask(WorkerJob::WrongQuestions, -1);
    // Would deliver the first job's results if any were still queued.
    QTest::qWait(0);
    QVERIFY(probe.names.isEmpty());
    worker.start();
    QVERIFY(worker.wait(10000));
    QTRY_COMPARE(probe.runs(), QStringList({"sendErrorQuestion(int,MainQuestion*)", "sendErrorQuestion(int)"}));
}

// Covers stopping right after the start, when the job may be at any point, and starting once more.
void TstWorker::stopAndStartAgain()
{
    DataToUiThreadClass worker(*TestStore::shared());
    Probe probe(&worker);
    worker.setTask(WorkerJob::CategoryTree, 0);
    worker.start();
    worker.stop();
    // stop() returns only when the thread has ended, so nothing has to be waited for here.
    QVERIFY(worker.isFinished());
    QTest::qWait(0);
    QVERIFY(probe.names.isEmpty());

    // A stopped worker starts again and runs its whole job.
    worker.start();
    QVERIFY(worker.wait(10000));
    QTRY_COMPARE(probe.runs(), QStringList{"sendAlltCate(int,int,int,QList<SectionRow>) x6"});
}

// A store of the test's own beside the program's: the worker handed it reads
// its bank, its failures are its own, and it goes with what it owns without
// taking the program's connection along.
void TstWorker::workerReadsTheStoreItIsHanded()
{
    // Raises a flag when destroyed, which is how the test sees that the store deletes the sender
    // it was given.
    struct Sender : OfflineOutboxSender
    {
        bool* gone;
        explicit Sender(bool* flag) : gone(flag) {}
        ~Sender() override { *gone = true; }
        void sendOutbox() override {}
    };

    // The second bank has the same file name as the first, so it needs a folder of its own.
    const QString otherFolder = m_folder->filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(otherFolder));
    QStringList rows = workerRows();
    // Index 3 is the question insert. In its place goes a single question with another text, so a
    // hit shows which bank was read.
    rows[3] = "insert into tQue (queId, cateListId, queText, answer, prompt, IsDel, ord, userStatus) "
              "values (77, 1, 'the other keyword', 'A', 'p', '0', 1, '0')";
    QString error;
    QVERIFY2(JobsBank::create(otherFolder + QStringLiteral("/MedicalDB.db"), rows, &error), qPrintable(error));
    std::unique_ptr<SqliteClass> other = BankFixture::openStore(otherFolder, &error);
    QVERIFY2(other, qPrintable(error));

    // Runs one search on the given store and returns the texts found. The worker lives only for
    // this call.
    auto hits = [](SqliteClass& store) {
        DataToUiThreadClass worker(store);
        QStringList texts;
        QObject::connect(&worker, &DataToUiThreadClass::sendFindQuestion,
                         [&texts](const SearchHit& hit) { texts << hit.queText; });
        QSignalSpy end(&worker, &DataToUiThreadClass::sendFindQuestions);
        worker.setTaskText(WorkerJob::Search, QStringLiteral("keyword"));
        worker.start();
        worker.wait(10000);
        // Runs the event loop until the closing signal arrives. The hits are sent before it, so
        // they have all been collected by then.
        end.wait(10000);
        return texts;
    };
    // One hit here and two on the shared store: each worker reads the bank of the store it was
    // built with.
    QCOMPARE(hits(*other), QStringList{QStringLiteral("the other keyword")});
    QCOMPARE(hits(*TestStore::shared()).size(), 2);

    {
        // The block ends the statement before the store it refers to is destroyed below.
        StoreStatement missing(*other, QStringLiteral("select * from noSuchTable"));
        QVERIFY(!missing.exec());
        QVERIFY(missing.errorText().contains(QLatin1String("noSuchTable")));
    }

    bool senderGone = false;
    // The store takes ownership, so the test must not delete the sender itself.
    other->setOutboxSender(new Sender(&senderGone));
    other.reset();
    QVERIFY(senderGone);
    // Asked through the shared store after the other is gone: its connection still answers and its
    // bank is unchanged.
    QCOMPARE(JobsBank::one("select count(*) from tQue where queText like '%keyword%'"), QStringLiteral("2"));
}

// Pairs each job with the closing signal that carries its result code, as the pages listen for
// different ones.
void TstWorker::failedJobGivesItsOwnReason_data()
{
    QTest::addColumn<WorkerJob>("job");
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("wrong") << WorkerJob::WrongQuestions << QByteArray("sendErrorQuestion(int)");
    QTest::newRow("favourites") << WorkerJob::Favourites << QByteArray("sendMarkQuestion(int)");
    QTest::newRow("notes") << WorkerJob::Notes << QByteArray("sendNoteQuestion(int)");
    QTest::newRow("search") << WorkerJob::Search << QByteArray("sendFindQuestions(int)");
    QTest::newRow("recent") << WorkerJob::RecentLearning << QByteArray("sendNewKnowQuestion(int)");
    QTest::newRow("quick groups") << WorkerJob::QuickQuestions << QByteArray("sendSqliteClass(int)");
    QTest::newRow("dialogue paper") << WorkerJob::DialoguePaper << QByteArray("sendTalkError(int)");
    QTest::newRow("mock paper") << WorkerJob::MockPaper << QByteArray("sendTalkError(int)");
}

// The page reads why its job failed from the job itself, whatever other
// calls failed since.
void TstWorker::failedJobGivesItsOwnReason()
{
    QFETCH(WorkerJob, job);
    QFETCH(QByteArray, end);
    SqliteClass* store = TestStore::shared();
    // The listed jobs cannot do without this table, so each fails with a message that names it.
    QCOMPARE(store->execSql(QStringLiteral("drop table tCateList")), 0);
    DataToUiThreadClass worker(*store);
    Probe probe(&worker);
    PaperPart singles;
    singles.queTypeId = 1;
    singles.count = 2;
    // Search takes a text and the papers take a list of parts; the remaining jobs take an id.
    if (job == WorkerJob::Search)
        worker.setTaskText(job, QStringLiteral("keyword"));
    else if (job == WorkerJob::DialoguePaper || job == WorkerJob::MockPaper)
        worker.setTaskTypeList(job, {&singles});
    else
        worker.setTask(job, 100);
    worker.start();
    QVERIFY(worker.wait(10000));
    // Only the closing signal is required, since what a failing job sends before it is not the
    // point here.
    QTRY_VERIFY(probe.names.contains(QString::fromLatin1(end)));
    QCOMPARE(probe.last(end.constData()).value(0).toInt(), -1);
    QString other;
    QCOMPARE(store->execSql(QStringLiteral("select * from noSuchTable"), &other), -1);   // another call fails after the job
    // The failure just provoked names noSuchTable. If the worker passed on the store's latest
    // error instead of keeping its own, that name would appear here.
    QVERIFY2(worker.jobError().contains(QLatin1String("tCateList")), qPrintable(worker.jobError()));
}

// A worker running statement after statement lets the GUI thread in after
// at most the statement it is in and one it had already passed the gate
// for; a lock it already holds is taken again without waiting.
void TstWorker::guiThreadIsLetThroughTheStoreLock()
{
    QRecursiveMutex* mutex = TestStore::shared()->mutex();
    // Written on one thread and read on the other, hence atomic.
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        while (!stop) {
            StoreLock outer(mutex);
            // Taking the lock again on the same thread must not wait, or the worker would block on
            // itself and the counter would never move.
            StoreLock nested(mutex);
            // The lock is held while sleeping and taken again almost at once, so the other thread
            // has hardly a gap to slip in by chance.
            QThread::usleep(300);
            ++done;
        }
    }));
    worker->start();
    // A failing check returns from the test early. The guard still ends the loop and waits for it,
    // because destroying a QThread that is running aborts the program; declared after the thread,
    // it acts before the thread object goes.
    auto finish = qScopeGuard([&] {
        stop = true;
        worker->wait();
    });
    // Measuring starts only once the worker is looping.
    QTRY_VERIFY(done > 3);
    for (int round = 0; round < 20; ++round) {
        // Read before asking for the lock. The counter is raised only while the worker holds the
        // lock, so once the GUI side has it the value stands still, and the difference is the
        // number of turns it had to wait for: going from 7 to 9 passes, to 10 fails.
        const int before = done;
        {
            StoreLock gui(mutex);
            QVERIFY2(done - before <= 2, qPrintable(QString::number(done - before)));
        }
        // Outside the lock, so that the worker gets it back and the next round again meets a busy
        // lock.
        QThread::usleep(500);
    }
}

// No widgets are needed, but the main thread must have an application object and event loop,
// through which the workers' results are delivered.
QTEST_GUILESS_MAIN(TstWorker)
#include "tst_worker.moc"

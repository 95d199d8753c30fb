/*
 * Runs the store's clearing, status-repair and deletion calls against small SQLite banks and reads
 * the tables back to see what changed. A test builds its bank from SQL rows in a temporary folder,
 * opens it, calls the shared SqliteClass and compares the rows that JobsBank returns as text, with
 * columns joined by "|" and NULL shown as <null>. The failure tests plant a trigger that refuses
 * an update, which shows whether the work done before it is undone. The store is one object for
 * the whole program, so a test that pins the clock or moves the database path sets it back
 * afterwards.
 */
#include "JobsBank.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "SyncTableData.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Section 100 (chapter 10, subject 1) holds groups 1000..1003, two questions
// each; question 10031 is deleted. Section 101 holds group 1010. Every
// question is answered wrong with a favourite and a note.
QStringList clearRows()
{
    QStringList rows{
        "insert into tQueType values (1, 'A1', '', 0, 0, 10)",
        "insert into tCate (cateId, cateName, faId, ord) values (1, 'S', 0, 1), (10, 'C', 1, 1), "
        "(100, 'X', 10, 1), (101, 'Y', 10, 2)",
    };
    // Group 1010 is the control: it goes to section 101, so clearing section 100 must leave its
    // two questions alone.
    const int groups[] = {1000, 1001, 1002, 1003, 1010};
    for (int g : groups) {
        rows << QStringLiteral("insert into tCateList values (%1, %2, 1, '', 1)").arg(g).arg(g == 1010 ? 101 : 100);
        for (int k = 0; k < 2; ++k) {
            // The group number can be read off the question id: group 1003 gives 10030 and 10031.
            // The tests rely on this when they pick journal rows by an id range.
            const int id = g * 10 + k;
            rows << QStringLiteral("insert into tQue (queId, cateListId, queText, answer, IsDel, ord, userStatus, "
                                   "userAnswer, userTime, userNote, userFav) values (%1, %2, 'q', 'A', '%3', %4, "
                                   "'2', 'B', '2024-01-01 10:00:00:000', 'note', '1')")
                        .arg(id)
                        .arg(g)
                        .arg(id == 10031 ? 1 : 0)
                        .arg(k);
        }
    }
    return rows;
}

// The trailing space lets a where clause be appended directly. The column order must match
// kUntouched and the "cleared" texts, because rows are compared as whole strings.
const QString kUserColumns = QStringLiteral("select userStatus,userAnswer,userTime,userNote,userFav from tQue ");
const QString kUntouched = QStringLiteral("2|B|2024-01-01 10:00:00:000|note|1");

} // namespace

class TstClearing : public QObject
{
    Q_OBJECT

private slots:
    void clearFlags_data();
    void clearFlags();
    void clearRollsBackOnFailure();
    void clearedAnswersLeaveSchedule_data();
    void clearedAnswersLeaveSchedule();
    void statusRebuild();
    void statusRebuildJournal_data();
    void statusRebuildJournal();
    void statusRebuildFailureRollsBack();
    void deleteEmptyCategories();
    void deleteOrphans();

private:
    // Each entry of rows is handed over as SQL to run while the bank is made, so triggers and
    // updates can be mixed in after the inserts. The folder belongs to the caller and must live as
    // long as the bank is in use.
    bool makeBank(TempProgramFolder& folder, const QStringList& rows)
    {
        const QString file = folder.filePath(QStringLiteral("MedicalDB.db"));
        QString error;
        if (!JobsBank::create(file, rows, &error)) {
            qWarning() << error;
            return false;
        }
        return JobsBank::open(file);
    }
};

// The flags are three comma-separated fields in the order answers, favourites, notes. The expected
// journal follows the type code instead, 001, 004, 005, so notes come before favourites.
void TstClearing::clearFlags_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("before");     // run on the bank first
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("cleared");    // user columns of a cleared question
    // The journal rows the clearing leaves for synchronisation, by kind:
    // type|userStatus|userAnswer|userNote|userFav|userTime|count.
    QTest::addColumn<QStringList>("journal");

    const QString at = QStringLiteral("2024-06-01 12:00:00:000");
    // Filling in the time here leaves %2 open, and each row below puts its count there with a
    // second arg(). The journal carries a cleared answer as an empty text, while the question
    // itself gets NULL.
    const QString answers = QStringLiteral("001|0||<null>|<null>|%1|%2").arg(at);
    const QString favourites = QStringLiteral("005|<null>|<null>|<null>|0|%1|%2").arg(at);
    // A cleared note is likewise an empty text in the journal and NULL in tQue.
    const QString notes = QStringLiteral("004|<null>|<null>||<null>|%1|%2").arg(at);
    QTest::newRow("answers") << "1,0,0" << QString() << 0 << "0|<null>|<null>|note|1" << QStringList{answers.arg(8)};
    QTest::newRow("favourites") << "0,1,0" << QString() << 0 << "2|B|2024-01-01 10:00:00:000|note|0"
                                << QStringList{favourites.arg(8)};
    QTest::newRow("notes") << "0,0,1" << QString() << 0 << "2|B|2024-01-01 10:00:00:000|<null>|1"
                           << QStringList{notes.arg(8)};
    QTest::newRow("answers+favourites") << "1,1,0" << QString() << 0 << "0|<null>|<null>|note|0"
                                        << QStringList{answers.arg(8), favourites.arg(8)};
    QTest::newRow("answers+notes") << "1,0,1" << QString() << 0 << "0|<null>|<null>|<null>|1"
                                   << QStringList{answers.arg(8), notes.arg(8)};
    QTest::newRow("favourites+notes") << "0,1,1" << QString() << 0 << "2|B|2024-01-01 10:00:00:000|<null>|0"
                                      << QStringList{notes.arg(8), favourites.arg(8)};
    QTest::newRow("all") << "1,1,1" << QString() << 0 << "0|<null>|<null>|<null>|0"
                         << QStringList{answers.arg(8), notes.arg(8), favourites.arg(8)};
    // Only a record that goes is journalled: a question holding nothing,
    // one holding only an answer shown, one with an empty note.
    QTest::newRow("nothing to clear on some")
        << "1,1,1"
        << "update tQue set userStatus = '0', userAnswer = NULL, userFav = '0', userNote = NULL where queId = 10000; "
           "update tQue set userStatus = '1', userAnswer = '', userFav = NULL, userNote = '' where queId = 10001"
        << 0 << "0|<null>|<null>|<null>|0" << QStringList{answers.arg(7), notes.arg(6), favourites.arg(6)};
    // With no flag set the call reports -1 rather than an empty success, and changes and journals
    // nothing.
    QTest::newRow("none") << "0,0,0" << QString() << -1 << kUntouched << QStringList();
    // Fields other than "1" count as off and are no error: "2" and "x" are passed over, the
    // favourite is cleared and the result is still 0.
    QTest::newRow("only 1 counts") << "2,1,x" << QString() << 0 << "2|B|2024-01-01 10:00:00:000|note|0"
                                   << QStringList{favourites.arg(8)};
}

void TstClearing::clearFlags()
{
    QFETCH(QString, flags);
    QFETCH(QString, before);
    QFETCH(int, result);
    QFETCH(QString, cleared);
    QFETCH(QStringList, journal);

    TempProgramFolder folder;
    QStringList rows = clearRows();
    // The extra updates are separated by "; " and must become separate entries. They run after the
    // inserts, so they alter questions that already exist.
    if (!before.isEmpty())
        rows << before.split(QStringLiteral("; "));
    QVERIFY(makeBank(folder, rows));
    SqliteClass* store = TestStore::shared();
    // The spy has to exist before the call, since it records just the signals sent from then on.
    QSignalSpy progress(store, &SqliteClass::sendClearQuestions);

    // The clearing stamps its journal rows with the store's clock. Pinning it to noon on 1 June
    // 2024 gives the exact text the expected rows hold.
    StoreClock::setFixedNow(QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
    QCOMPARE(store->clearCateRecords(flags, 100), result);
    StoreClock::useSystemClock();

    // Every question of the section's groups, the deleted one included.
    const QStringList section = JobsBank::rows(kUserColumns + "where cateListId between 1000 and 1003");
    // Four groups of two questions make eight. Without this check an empty result would let the
    // loop below pass without comparing anything.
    QCOMPARE(section.size(), 8);
    for (const QString& row : section)
        QCOMPARE(row, cleared);
    QCOMPARE(JobsBank::rows(kUserColumns + "where cateListId = 1010"), QStringList() << kUntouched << kUntouched);
    // Each record that went, journalled as the change it is, so that the
    // next synchronisation takes the clearing to the other computers.
    QCOMPARE(JobsBank::rows("select type, userStatus, userAnswer, userNote, userFav, userTime, count(*) from tQueLog "
                            "where queId between 10000 and 10031 group by type, userStatus, userAnswer, userNote, "
                            "userFav, userTime order by type"),
             journal);
    QCOMPARE(JobsBank::one("select count(*) from tQueLog where queId not between 10000 and 10031"), QStringLiteral("0"));
    if (!journal.isEmpty()) {
        // The entry names the table to collect and the store fills in its rows. The list holds
        // plain pointers that the test owns and deletes below.
        QList<SyncTableData*> entries{new SyncTableData};
        entries.first()->tableName = QStringLiteral("tQueLog");
        QCOMPARE(store->selectSyncLogs(entries), 0);
        int collected = 0;
        // The last field of each expected line is its count. For the row with partly empty
        // questions this adds 7 + 6 + 6 = 19 entries to upload.
        for (const QString& kind : journal)
            collected += kind.section(QLatin1Char('|'), -1).toInt();
        QCOMPARE(entries.first()->rows.size(), collected);
        qDeleteAll(entries);
    }

    // Progress is reported once per group, as total and running number: (4, 1) up to (4, 4). It
    // does not depend on how many records a group had to lose.
    if (result == 0) {
        QCOMPARE(progress.count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(progress.at(i), QVariantList() << 4 << i + 1);
    } else {
        QCOMPARE(progress.count(), 0);
    }
}

// The trigger refuses just group 1002, so updates to other groups may have gone through by then.
// They must be undone along with the failed one.
void TstClearing::clearRollsBackOnFailure()
{
    TempProgramFolder folder;
    QVERIFY(makeBank(folder, clearRows() << "create trigger boom before update on tQue when old.cateListId = 1002 "
                                            "begin select raise(abort, 'refused'); end"));
    SqliteClass* store = TestStore::shared();
    QString error;
    QCOMPARE(store->clearCateRecords(QStringLiteral("1,1,1"), 100, &error), -1);
    // The call's own reason, as the clear dialog shows it: no log mark.
    QVERIFY2(error.startsWith(QStringLiteral("update tQue set")) && error.contains(QStringLiteral("refused")),
             qPrintable(error));
    // This reads the whole bank, both sections, and expects the original values in every question.
    for (const QString& row : JobsBank::rows(kUserColumns))
        QCOMPARE(row, kUntouched);

    // A section without groups: nothing to do, nothing emitted.
    QSignalSpy progress(store, &SqliteClass::sendClearQuestions);
    // Id 10 is the chapter above section 100 and has no groups of its own. The trigger is still in
    // place, so if the call went down into section 100 it would fail with -1 instead of returning
    // 0.
    QCOMPARE(store->clearCateRecords(QStringLiteral("1,1,1"), 10), 0);
    QCOMPARE(progress.count(), 0);
}

void TstClearing::clearedAnswersLeaveSchedule_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QVector<int>>("left");

    // In ascending order, because the test sorts the ids before comparing. The first three lie in
    // section 100 and 10100 in section 101.
    const QVector<int> all{10000, 10011, 10031, 10100};
    QTest::newRow("answers") << "1,0,0" << QString() << QVector<int>{10100};
    QTest::newRow("all") << "1,1,1" << QString() << QVector<int>{10100};
    // The schedule follows the answers: clearing just favourites and notes takes no question out
    // of it.
    QTest::newRow("favourites and notes") << "0,1,1" << QString() << all;
    // A clear that is rolled back leaves the schedule as it was.
    QTest::newRow("failed") << "1,0,0"
                            << "create trigger boom before update on tQue when old.cateListId = 1002 "
                               "begin select raise(abort, 'refused'); end"
                            << all;
}

void TstClearing::clearedAnswersLeaveSchedule()
{
    QFETCH(QString, flags);
    QFETCH(QString, trigger);
    QFETCH(QVector<int>, left);

    TempProgramFolder folder;
    QStringList rows = clearRows();
    if (!trigger.isEmpty())
        rows << trigger;
    QVERIFY(makeBank(folder, rows));
    // The schedule lies beside the bank in use.
    TestStore::shared()->setDBPath(folder.path());
    // Released before schedule() is asked for, so that a schedule held from an earlier path is not
    // carried into this test.
    TestStore::shared()->reviewBook().release();
    // The test keeps this pointer across the clearing, so the removal must be visible through a
    // schedule that is already open.
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    // Due today and later, the deleted question of the section as well.
    const QDate today = ReviewBook::today();
    // The dates run from three days ago to five days ahead, all inside the 30-day window counted
    // at the end. That count therefore equals the number of questions left, 1 or 4.
    QVERIFY(schedule->enterWrong(10000, today.addDays(-3)));
    QVERIFY(schedule->enterWrong(10011, today.addDays(-1)));
    QVERIFY(schedule->addByHand(10031, today.addDays(5)));
    QVERIFY(schedule->enterWrong(10100, today.addDays(-3)));

    // The result is not compared here because the "failed" row makes the call fail on purpose.
    TestStore::shared()->clearCateRecords(flags, 100);

    QVector<int> ids = schedule->questionIds();
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, left);
    // Today's review and the forecast read the same file.
    QCOMPARE(schedule->dueCount(today.addDays(30)), left.size());
    // The store outlives this test, so it lets go of the schedule and of the path before the
    // folder goes out of scope.
    TestStore::shared()->reviewBook().release();
    TestStore::shared()->setDBPath(QString());
}

// Each case becomes one question, and a single repair call judges them together. A live question
// whose given answer equals the right one, blanks aside, gets status 3, whatever it had before.
// The others keep their status.
void TstClearing::statusRebuild()
{
    struct Case { const char* answer; const char* userAnswer; const char* isDel; int before; int after; };
    const Case cases[] = {
        {"A B", "AB", "0", 2, 3},     // blanks ignored
        {"AB", " A B ", "0", 0, 3},
        {"ab", "AB", "0", 2, 2},      // case kept
        {"AB", "AC", "0", 3, 3},      // a differing answer keeps its status
        {"A", "A", "1", 2, 2},        // deleted: not looked at
        {"A", "", "0", 1, 1},         // no answer
        {"A", "B", "0", 2, 2},
    };
    // The questions are numbered from 1, so case i is question i + 1 both here and in the check at
    // the end.
    QStringList rows{"insert into tCateList values (1, 1, 1, '', 1)"};
    for (int i = 0; i < int(sizeof(cases) / sizeof(cases[0])); ++i)
        rows << QStringLiteral("insert into tQue (queId, cateListId, answer, userAnswer, IsDel, userStatus) "
                               "values (%1, 1, '%2', '%3', '%4', '%5')")
                    .arg(i + 1).arg(cases[i].answer, cases[i].userAnswer, cases[i].isDel).arg(cases[i].before);
    TempProgramFolder folder;
    QVERIFY(makeBank(folder, rows));
    QCOMPARE(TestStore::shared()->repairQueStatus(), 0);
    for (int i = 0; i < int(sizeof(cases) / sizeof(cases[0])); ++i)
        QCOMPARE(JobsBank::one("select userStatus from tQue where queId = ?", {i + 1}), QString::number(cases[i].after));
}

// The repair also trims the journal. An entry goes if its serial is not above the uploaded id and
// its type is 001, 004 or 005. Types 002 and 003 stay even when uploaded.
void TstClearing::statusRebuildJournal_data()
{
    QTest::addColumn<QString>("syncValue");
    QTest::addColumn<QStringList>("kept");   // serials left in the journal

    // Serials: 1 "001", 2 "004", 3 "002", 4 "003", 5 "005", 6 "001".
    const QString uploadedTo4 = QStringLiteral(
        "[\n    {\n        \"id\": 4,\n        \"sysTime\": \"t\",\n        \"tableName\": \"tQueLog\"\n    }\n]\n");
    // Serials 1 to 4 are uploaded, but 3 and 4 are of types 002 and 003, so just 1 and 2 go.
    // Serials 5 and 6 still wait for upload.
    QTest::newRow("uploaded up to 4") << uploadedTo4 << QStringList{"3", "4", "5", "6"};
    QTest::newRow("serial as text") << QStringLiteral("[{\"id\":\"2\",\"tableName\":\"tQueLog\"}]")
                                    << QStringList{"3", "4", "5", "6"};
    QTest::newRow("all uploaded") << QStringLiteral("[{\"id\":6,\"tableName\":\"tQueLog\"}]") << QStringList{"3", "4"};
    // A null string means that no sysConfig row is written at all. With no known upload mark,
    // nothing may be dropped from the journal.
    QTest::newRow("never synchronised") << QString() << QStringList{"1", "2", "3", "4", "5", "6"};
    // A value that does not parse is treated like a missing one: the journal stays whole and the
    // repair still succeeds.
    QTest::newRow("unreadable value") << QStringLiteral("{oops") << QStringList{"1", "2", "3", "4", "5", "6"};
}

void TstClearing::statusRebuildJournal()
{
    QFETCH(QString, syncValue);
    QFETCH(QStringList, kept);

    // One insert in this order gives the serials 1 to 6 that the data rows refer to.
    QStringList rows{
        "insert into tQueLog (queId, type) values (1, '001'), (1, '004'), (null, '002'), (1, '003'), (1, '005'), (1, '001')",
    };
    if (!syncValue.isNull())
        rows << QStringLiteral("insert into sysConfig values ('sysDataSynchronization', '%1', '')")
                    .arg(QString(syncValue).replace("'", "''"));
    TempProgramFolder folder;
    QVERIFY(makeBank(folder, rows));
    QCOMPARE(TestStore::shared()->repairQueStatus(), 0);
    QCOMPARE(JobsBank::rows("select lsh from tQueLog order by lsh"), kept);
}

// Both questions match their answers and both journal entries are uploaded, so a successful run
// would change everything here. The trigger stops question 2, and neither question 1 nor the
// journal may keep a change.
void TstClearing::statusRebuildFailureRollsBack()
{
    TempProgramFolder folder;
    QVERIFY(makeBank(folder, {
        "insert into tQue (queId, cateListId, answer, userAnswer, userStatus) values (1, 1, 'A', 'A', '2'), "
        "(2, 1, 'B', 'B', '2')",
        "insert into tQueLog (queId, type) values (1, '001'), (2, '001')",
        "insert into sysConfig values ('sysDataSynchronization', '[{\"id\":2,\"tableName\":\"tQueLog\"}]', '')",
        "create trigger boom before update on tQue when new.queId = 2 begin select raise(abort, 'refused'); end",
    }));
    QString error;
    QCOMPARE(TestStore::shared()->repairQueStatus(&error), -1);
    QVERIFY2(error.startsWith(QStringLiteral("update tQue set userStatus")) && error.contains(QStringLiteral("refused")),
             qPrintable(error));
    QCOMPARE(JobsBank::rows("select userStatus from tQue order by queId"), QStringList() << "2" << "2");
    QCOMPARE(JobsBank::rows("select lsh from tQueLog order by lsh"), QStringList() << "1" << "2");
}

// A category goes if its parent chain is broken, if it lies below section level, or if it is a
// subject or chapter with nothing under it. Section 200 stays through both runs although it has no
// groups, so sections are not judged by their content.
void TstClearing::deleteEmptyCategories()
{
    TempProgramFolder folder;
    QVERIFY(makeBank(folder, {
        // Subject 1 with an empty chapter 10; subject 2 > chapter 20 >
        // section 200 > 2000 > 20000 (too deep); subject 3 alone; 50 under a
        // missing parent; 60 under a chapter whose subject is gone.
        "insert into tCate (cateId, cateName, faId) values (1, 'a', 0), (10, 'b', 1), (2, 'c', 0), (20, 'd', 2), "
        "(200, 'e', 20), (2000, 'f', 200), (20000, 'g', 2000), (3, 'h', 0), (50, 'i', 999), (70, 'j', 998), "
        "(60, 'k', 70)",
    }));
    SqliteClass* store = TestStore::shared();
    QCOMPARE(store->deleteEmptyCate(), 0);
    // One layer per run: subject 1 still had its chapter when looked at.
    QCOMPARE(JobsBank::rows("select cateId from tCate order by cateId"),
             QStringList({"1", "2", "20", "200"}));
    // Chapter 10 went in the first run, which leaves subject 1 empty, so this run removes it. A
    // full clean-up takes repeated calls.
    QCOMPARE(store->deleteEmptyCate(), 0);
    QCOMPARE(JobsBank::rows("select cateId from tCate order by cateId"), QStringList({"2", "20", "200"}));
}

// Group 2 names a section that does not exist, question 31 names a missing group, and the options
// hang on their questions. Group 1 survives although the parent of its section is missing, as just
// the section itself has to exist.
void TstClearing::deleteOrphans()
{
    TempProgramFolder folder;
    QVERIFY(makeBank(folder, {
        "insert into tCate (cateId, cateName, faId) values (100, 'x', 10)",
        "insert into tCateList values (1, 100, 1, '', 1), (2, 999, 1, '', 1)",
        "insert into tQue (queId, cateListId) values (11, 1), (21, 2), (31, 3)",
        "insert into tQueOpt values (11, 1, 'A', ''), (21, 2, 'A', ''), (31, 3, 'A', '')",
    }));
    SqliteClass* store = TestStore::shared();
    // The order matters: question 21 becomes an orphan once group 2 is gone, and its option once
    // the question is gone.
    for (int step = 1; step <= 3; ++step)
        QCOMPARE(store->deleteOrphanQuestions(step), 0);
    QCOMPARE(JobsBank::rows("select cateListId from tCateList"), QStringList() << "1");
    QCOMPARE(JobsBank::rows("select queId from tQue"), QStringList() << "11");
    QCOMPARE(JobsBank::rows("select queId from tQueOpt"), QStringList() << "11");
    QString why;
    // A step outside 1 to 3 is refused with -1, and the reason names the call and the step.
    QCOMPARE(store->deleteOrphanQuestions(4, &why), -1);
    QCOMPARE(why, QStringLiteral("deleteOrphanQuestions:4"));
}

QTEST_GUILESS_MAIN(TstClearing)
#include "tst_clearing.moc"

/*
 * Tests the journal tQueLog against the question table tQue in three directions: collecting
 * journal rows from a serial, applying rows downloaded from other computers, and keeping feedback
 * and error reports until they can be sent. The tests work on the shared TestStore, whose bank
 * init() builds anew before a test function or data row runs. The judging and clearing tests swap
 * in a second bank through openKeyBank(), because they also look at the review schedule. Where
 * time decides the result, StoreClock is fixed first and set back at the end, since it outlives a
 * single test.
 */
#include "JobsBank.h"
#include "OutboxRow.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "SyncRecordApplier.h"
#include "SyncTableData.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QtTest>

namespace {

// Questions 1 and 2 with notes and favourites; journal serials 1..7:
// 1 "001" q1, 2 "002" feedback, 3 "004" q2, 4 "003" report on q1,
// 5 "001" q99 (no such question), 6 "005" q1, 7 "001" q2.
QStringList journalRows()
{
    // Serials follow insertion order, so a row added in the middle shifts the numbers expected in
    // collectFromSerial_data() and keepOffline(). The times come in three shapes, with
    // milliseconds, without them and empty, and the answer rows leave note and favourite empty
    // although tQue has values for both questions.
    return {
        "insert into tQue (queId, cateListId, userStatus, userAnswer, userTime, userNote, userFav) values "
        "(1, 1, '3', 'A', '2024-03-01 08:00:00:000', 'n1', '1'), (2, 1, '2', 'B', '', 'n2', '0')",
        "insert into tQueLog (queId, type, userStatus, userAnswer, userTime, userNote, userFav) values "
        "(1, '001', '2', 'C', '2024-03-01 08:00:00:123', '', ''), (null, '002', '', '', '2024-03-01 09:00:00', 'fb', ''), "
        "(2, '004', '', '', '2024-03-02 08:00:00:000', 'n2', ''), (1, '003', '', 'question', '', 'report', '1'), "
        "(99, '001', '3', 'A', '2024-03-03 08:00:00:000', '', ''), (1, '005', '', '', '2024-03-04 08:00:00:000', '', '1'), "
        "(2, '001', '2', 'B', '2024-03-05 08:00:00:000', '', '')",
    };
}

// Ids, status and favourite are strings, as in SyncRow, so that a test can pass malformed values
// such as "1 or 1=1" or "-1". The serial is left unset.
SyncRow record(const QString& type, const QString& queId, const QString& status, const QString& answer,
               const QString& note, const QString& fav, const QDateTime& time)
{
    SyncRow r;
    r.questionId = queId;
    r.type = type;
    r.status = status;
    r.answer = answer;
    r.note = note;
    r.favourite = fav;
    r.time = time;
    return r;
}

// Read through JobsBank::one(), which joins the columns with '|'. The expected strings in
// applyDownloadedRow_data() depend on this column order: status, answer, time, note, favourite.
const QString kQuestion1 = QStringLiteral(
    "select userStatus,userAnswer,userTime,userNote,userFav from tQue where queId = 1");
const QString kQuestion2 = QStringLiteral(
    "select userStatus,userAnswer,userTime,userNote,userFav from tQue where queId = 2");

} // namespace

// QtTest runs the private slots and pairs a slot with its data by name, so collectFromSerial()
// gets its rows from collectFromSerial_data(). A helper that is not a test belongs in the plain
// private section, or it would be run as one.
class TstSyncJournal : public QObject
{
    Q_OBJECT

private slots:
    // Runs before a test function, and again for its next data row, so changes to the bank do not
    // carry over from one row to another.
    void init();
    void cleanup();
    void collectFromSerial_data();
    void collectFromSerial();
    void collectRefusesOtherTables();
    void applyDownloadedRow_data();
    void applyDownloadedRow();
    void newerWinsWithinARun();
    void answersAreJudgedByThisBanksKey_data();
    void answersAreJudgedByThisBanksKey();
    void clearedAnswersStayCleared_data();
    void clearedAnswersStayCleared();
    void keepOffline();

private:
    // A bank of its own: question 10 of type `type` with answer key `key`,
    // opened with its review schedule beside it.
    bool openKeyBank(int type, const QString& key, const QStringList& more = QStringList());
    void closeKeyBank();

    // Owned here: made in init(), deleted in cleanup(). The bank of openKeyBank() lies in a
    // subfolder of it.
    TempProgramFolder* m_folder = nullptr;
};

// Closes the bank from init() and puts a second one in its place on the shared store. Failure goes
// back as false, because a QVERIFY in here would leave only this helper and the test would run on.
// A test that opens this bank ends with closeKeyBank().
bool TstSyncJournal::openKeyBank(int type, const QString& key, const QStringList& more)
{
    TestStore::shared()->closeDB();
    const QString folder = m_folder->filePath(QStringLiteral("keyed"));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("MedicalDB.db"));
    QString error;
    // The statements in `more` run after the question is inserted, so they can update question 10.
    // The key is pasted into the SQL between single quotes and must not contain one itself.
    const QStringList rows = QStringList{
        QStringLiteral("insert into tCateList values (1, 1, %1, '', 1)").arg(type),
        QStringLiteral("insert into tQue (queId, cateListId, queText, answer, IsDel) values (10, 1, 'q', '%1', '0')").arg(key),
    } + more;
    // The bank is opened only if it could be created. `error` is filled by the create step, so the
    // warning may show it empty when opening was what failed.
    if (!JobsBank::create(file, rows, &error) || !JobsBank::open(file)) {
        qWarning() << "no bank:" << error;
        return false;
    }
    TestStore::shared()->setDBPath(folder);
    TestStore::shared()->reviewBook().release();
    return true;
}

// Undoes openKeyBank() and also the fixed clock, which the tests set themselves after opening the
// bank. The review book is released while the store's path still points at the keyed folder.
void TstSyncJournal::closeKeyBank()
{
    TestStore::shared()->reviewBook().release();
    TestStore::shared()->setDBPath(QString());
    StoreClock::useSystemClock();
}

void TstSyncJournal::init()
{
    m_folder = new TempProgramFolder;
    const QString file = m_folder->filePath(QStringLiteral("MedicalDB.db"));
    QString error;
    QVERIFY2(JobsBank::create(file, journalRows(), &error), qPrintable(error));
    QVERIFY(JobsBank::open(file));
}

void TstSyncJournal::cleanup()
{
    delete m_folder;
    m_folder = nullptr;
}

void TstSyncJournal::collectFromSerial_data()
{
    QTest::addColumn<int>("serial");
    QTest::addColumn<QStringList>("collected");   // lsh|queId|type|status|answer|note|fav|time
    QTest::addColumn<int>("raisedTo");

    // Note and favourite are those of tQue, not of the journal: serial 1 has both empty in tQueLog
    // but is collected with n1 and 1. Serials 2 and 4 are left out as feedback and report, serial
    // 5 because question 99 does not exist.
    const QStringList all{
        "1|1|001|2|C|n1|1|2024-03-01 08:00:00",
        "3|2|004|||n2|0|2024-03-02 08:00:00",
        "6|1|005|||n1|1|2024-03-04 08:00:00",
        "7|2|001|2|B|n2|0|2024-03-05 08:00:00",
    };
    QTest::newRow("from the start") << 0 << all << 7;
    // mid(2) drops the entries for serials 1 and 3, which leaves 6 and 7.
    QTest::newRow("after 3") << 3 << QStringList(all.mid(2)) << 7;
    // Row 5 names no question: the serial passes it with row 6.
    QTest::newRow("after 4") << 4 << QStringList(all.mid(2)) << 7;
    QTest::newRow("nothing new") << 7 << QStringList() << 7;
}

void TstSyncJournal::collectFromSerial()
{
    QFETCH(int, serial);
    QFETCH(QStringList, collected);
    QFETCH(int, raisedTo);

    SqliteClass* store = TestStore::shared();
    // The list holds plain pointers that the test owns and frees with qDeleteAll(). The id is both
    // input and output: the serial to start after, then the last serial passed.
    QList<SyncTableData*> entries{new SyncTableData};
    entries.first()->tableName = QStringLiteral("tQueLog");
    entries.first()->id = serial;
    QCOMPARE(store->selectSyncLogs(entries), 0);

    QStringList got;
    for (const SyncRow& r : qAsConst(entries.first()->rows)) {
        QStringList fields{r.serial, r.questionId, r.type, r.status, r.answer, r.note, r.favourite};
        // Formatted to the second, so the 123 milliseconds of serial 1 do not show in the expected
        // text.
        fields << r.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        got << fields.join('|');
    }
    QCOMPARE(got, collected);
    QCOMPARE(entries.first()->id, raisedTo);
    QCOMPARE(entries.first()->count, collected.size());

    // A second collection finds nothing, keeps the serial and empties the rows.
    const int count = entries.first()->count;
    QCOMPARE(store->selectSyncLogs(entries), 0);
    QVERIFY(entries.first()->rows.isEmpty());
    QCOMPARE(entries.first()->id, raisedTo);
    // The count still holds the first collection's total although rows is now empty, so the two
    // agree only after a run that found something.
    QCOMPARE(entries.first()->count, count);
    qDeleteAll(entries);

    // An empty list is a success with nothing to do, not an error.
    QList<SyncTableData*> none;
    QCOMPARE(store->selectSyncLogs(none), 0);
}

// The second name begins with the permitted table name and goes on with more SQL, so a check of
// the beginning alone would let it through. The return value is -1 for the whole call even though
// the first entry was collected.
void TstSyncJournal::collectRefusesOtherTables()
{
    SqliteClass* store = TestStore::shared();
    QList<SyncTableData*> entries{new SyncTableData, new SyncTableData};
    entries.at(0)->tableName = QStringLiteral("tQueLog");
    entries.at(1)->tableName = QStringLiteral("tQueLog a; delete from tQue; --");
    QCOMPARE(store->selectSyncLogs(entries), -1);
    // The first entry keeps what it collected; nothing else ran.
    QCOMPARE(entries.at(0)->rows.size(), 4);
    // Both questions are still there, so the delete inside the table name was not run.
    QCOMPARE(JobsBank::one("select count(*) from tQue"), QStringLiteral("2"));
    qDeleteAll(entries);
}

void TstSyncJournal::applyDownloadedRow_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("queId");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("fav");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("question1");
    QTest::addColumn<QString>("question2");

    // Question 1 here: answered 2024-03-01, favourite set 2024-03-04, its
    // note never written here. Question 2: note written 2024-03-02,
    // answered 2024-03-05.
    const QString one = QStringLiteral("3|A|2024-03-01 08:00:00:000|n1|1");
    // The answer time is empty in tQue itself; the date of question 2's answer stands only in the
    // journal, at serial 7.
    const QString two = QStringLiteral("2|B||n2|0");
    // The 10 milliseconds are there to be seen again: an applied answer must be stored with the
    // time 07:08:09:010.
    const QDateTime may(QDate(2024, 5, 6), QTime(7, 8, 9, 10));
    const QDateTime february(QDate(2024, 2, 1), QTime(8, 0));
    const QString mb(1024 * 1024, QLatin1Char('x'));
    // Held as int because a test column needs a type known to Qt's meta-object system;
    // applyDownloadedRow() casts the result the same way.
    const int applied = SyncRecordApplier::Applied, kept = SyncRecordApplier::Kept, refused = SyncRecordApplier::Refused;

    QTest::newRow("answer, newer") << "001" << "1" << "2" << "note x" << "0" << may << applied
                                   << "2|it's|2024-05-06 07:08:09:010|n1|1" << two;
    QTest::newRow("answer, older than the one given here") << "001" << "1" << "2" << "" << "0" << february << kept << one << two;
    // An answer row brings a note or favourite only where this computer
    // never had one.
    QTest::newRow("answer brings a favourite, not a note") << "001" << "2" << "3" << "far" << "1" << may << applied << one
                                                           << "3|it's|2024-05-06 07:08:09:010|n2|1";
    QTest::newRow("note, newer") << "004" << "1" << "0" << "note x" << "0" << may << applied
                                 << "3|A|2024-03-01 08:00:00:000|note x|1" << two;
    // The journal dates question 2's note 2024-03-02 08:00 (serial 3), so one from 2024-03-01
    // 09:00 loses.
    QTest::newRow("note, older than the one written here") << "004" << "2" << "0" << "old" << "0"
                                                           << QDateTime(QDate(2024, 3, 1), QTime(9, 0)) << kept << one << two;
    QTest::newRow("favourite, newer") << "005" << "1" << "0" << "" << "0" << may << applied
                                      << "3|A|2024-03-01 08:00:00:000|n1|0" << two;
    // Serial 6 set the favourite on 2024-03-04, a day after this row's time.
    QTest::newRow("favourite, older than the one set here") << "005" << "1" << "0" << "" << "0"
                                                            << QDateTime(QDate(2024, 3, 3), QTime(8, 0)) << kept << one << two;
    // Dated after the server's reply (2024-06-01 10:00): never over a
    // record of this computer.
    QTest::newRow("year 9999, answer") << "001" << "1" << "3" << "" << "0" << QDateTime(QDate(9999, 12, 31), QTime(23, 0))
                                       << kept << one << two;
    QTest::newRow("year 2030, note") << "004" << "2" << "0" << "later" << "0" << QDateTime(QDate(2030, 1, 1), QTime(0, 0))
                                     << kept << one << two;
    // Refused is for a row that is malformed in itself: a value out of range, an id that is not a
    // plain positive number, no time, an oversized note, or a type that is not applied. Kept is
    // for a well-formed row that changes nothing here, such as an older one or one for question
    // 99.
    QTest::newRow("userFav 9") << "005" << "1" << "0" << "" << "9" << may << refused << one << two;
    QTest::newRow("userFav -1") << "005" << "1" << "0" << "" << "-1" << may << refused << one << two;
    QTest::newRow("userStatus -1") << "001" << "1" << "-1" << "" << "0" << may << refused << one << two;
    QTest::newRow("1 MB note") << "004" << "1" << "0" << mb << "0" << may << refused << one << two;
    // The same text that refuses a note row does not refuse an answer row: the answer is applied
    // and question 2 keeps its own note.
    QTest::newRow("1 MB note on an answer") << "001" << "2" << "3" << mb << "0" << may << applied << one
                                            << "3|it's|2024-05-06 07:08:09:010|n2|0";
    QTest::newRow("no time") << "001" << "1" << "2" << "" << "0" << QDateTime() << refused << one << two;
    QTest::newRow("question id with more") << "001" << "1 or 1=1" << "2" << "" << "0" << may << refused << one << two;
    QTest::newRow("question id 0") << "004" << "0" << "0" << "x" << "0" << may << refused << one << two;
    QTest::newRow("question not in the bank") << "001" << "99" << "2" << "" << "0" << may << kept << one << two;
    QTest::newRow("feedback") << "002" << "1" << "0" << "x" << "0" << may << refused << one << two;
    QTest::newRow("report") << "003" << "1" << "0" << "x" << "1" << may << refused << one << two;
}

void TstSyncJournal::applyDownloadedRow()
{
    QFETCH(QString, type);
    QFETCH(QString, queId);
    QFETCH(QString, status);
    QFETCH(QString, note);
    QFETCH(QString, fav);
    QFETCH(QDateTime, time);
    QFETCH(int, outcome);
    QFETCH(QString, question1);
    QFETCH(QString, question2);

    // The clock here stands at 12:00, two hours past the reply time given to the applier. Applied
    // times are still stored as they came, without a shift.
    StoreClock::setFixedNow(QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
    SyncRecordApplier applier(*TestStore::shared(), QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    QCOMPARE(int(applier.apply(record(type, queId, status, "it's", note, fav, time))), outcome);
    QVERIFY(applier.finish());
    StoreClock::useSystemClock();
    QCOMPARE(JobsBank::one(kQuestion1), question1);
    // Both questions are compared whichever one the row named, so a change to the wrong question
    // shows up too.
    QCOMPARE(JobsBank::one(kQuestion2), question2);
    // Applied rows are not journalled again.
    QCOMPARE(JobsBank::one("select count(*) from tQueLog"), QStringLiteral("7"));
}

void TstSyncJournal::newerWinsWithinARun()
{
    StoreClock::setFixedNow(QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
    SyncRecordApplier applier(*TestStore::shared());
    const QDateTime ten(QDate(2024, 6, 1), QTime(10, 0));
    // Two other computers' notes, the newer one first.
    QCOMPARE(applier.apply(record("004", "1", "0", "", "from C", "0", ten.addSecs(3600))), SyncRecordApplier::Applied);
    // Applied rows leave no trace in the journal, so the journal cannot tell that the note from
    // 11:00 is newer than this one from 10:00. The applier has to know it from the row before.
    QCOMPARE(applier.apply(record("004", "1", "0", "", "from A", "0", ten)), SyncRecordApplier::Kept);
    QCOMPARE(JobsBank::one("select userNote from tQue where queId = 1"), QStringLiteral("from C"));
    // A note written here while the download is applied.
    StoreClock::setFixedNow(ten.addSecs(5400));
    QCOMPARE(TestStore::shared()->updateQueNote(1, "mine"), 0);
    // Dated 11:15, this note is newer than C's from 11:00 but older than the one written here at
    // 11:30. It loses only if the applier takes account of changes made after it was constructed.
    QCOMPARE(applier.apply(record("004", "1", "0", "", "from B", "0", ten.addSecs(4500))), SyncRecordApplier::Kept);
    QCOMPARE(JobsBank::one("select userNote from tQue where queId = 1"), QStringLiteral("mine"));

    // An answer given here while the download is applied, then an older
    // one from elsewhere: the one given here stays.
    StoreClock::setFixedNow(ten.addSecs(600));
    QCOMPARE(TestStore::shared()->updateQueAnswer(1, "E", "3", "001"), 0);
    // Ten o'clock on 1 June is later than the answer of 1 March that the bank began with, so this
    // row would win if the answer given at 10:10 were overlooked.
    QCOMPARE(applier.apply(record("001", "1", "2", "D", "", "0", ten)), SyncRecordApplier::Kept);
    QCOMPARE(JobsBank::one("select userStatus || userAnswer from tQue where queId = 1"), QStringLiteral("3E"));
    QVERIFY(applier.finish());
    StoreClock::useSystemClock();
}

void TstSyncJournal::answersAreJudgedByThisBanksKey_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");        // this bank's
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("sent");       // the verdict it came with
    QTest::addColumn<QString>("stored");
    // Follows the stored verdict, not the sent one: true where 2 is stored, false for 3 and 1.
    QTest::addColumn<bool>("scheduled");     // a wrong answer enters the review

    // Judged elsewhere against a key this bank has corrected, or the other
    // way round: the letters decide here as they would have in a cell.
    QTest::newRow("A1 sent wrong, right by this key") << 1 << "C" << "C" << "2" << "3" << false;
    QTest::newRow("A1 sent right, wrong by this key") << 1 << "A" << "C" << "3" << "2" << true;
    // Order and spaces do not count when judging, so " B A" matches AB. The answer is nevertheless
    // stored exactly as it came.
    QTest::newRow("X, the letters in another order") << 6 << "AB" << " B A" << "2" << "3" << false;
    QTest::newRow("X, a letter short") << 6 << "ABC" << " A B" << "3" << "2" << true;
    QTest::newRow("B1, a small letter") << 7 << "D" << "d" << "2" << "3" << false;
    QTest::newRow("true/false") << 11 << "B" << "B" << "2" << "3" << false;
    // Nothing to judge by letters: the verdict stands as it came.
    QTest::newRow("fill-in") << 10 << "甲" << "甲" << "2" << "2" << true;
    QTest::newRow("a bank without a key") << 1 << "" << "C" << "2" << "2" << true;
    QTest::newRow("an answer only shown") << 1 << "C" << "" << "1" << "1" << false;
}

void TstSyncJournal::answersAreJudgedByThisBanksKey()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QString, answer);
    QFETCH(QString, sent);
    QFETCH(QString, stored);
    QFETCH(bool, scheduled);

    QVERIFY(openKeyBank(type, key));
    const QDateTime now(QDate(2024, 6, 1), QTime(12, 0));
    StoreClock::setFixedNow(now);
    SyncRecordApplier applier(*TestStore::shared(), now);
    // One hour before the reply time, so the limit on future dates plays no part here.
    QCOMPARE(applier.apply(record("001", "10", sent, answer, "", "0", now.addSecs(-3600))), SyncRecordApplier::Applied);
    QVERIFY(applier.finish());
    // There is no ifnull here, so an empty answer must be stored as empty text; a NULL would make
    // the whole expression NULL instead of "1|".
    QCOMPARE(JobsBank::one("select userStatus || '|' || userAnswer from tQue where queId = 10"), stored + '|' + answer);
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    QCOMPARE(schedule->contains(10), scheduled);
    closeKeyBank();
}

void TstSyncJournal::clearedAnswersStayCleared_data()
{
    QTest::addColumn<QStringList>("here");         // rows run on the bank first
    QTest::addColumn<bool>("scheduledHere");
    QTest::addColumn<QStringList>("downloaded");   // status|answer|minute after ten
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("scheduled");

    // Question 10 (key C): "2|A" is a wrong answer, "0|" a clearing.
    const QString answeredAt = QStringLiteral(
        "update tQue set userStatus = '%1', userAnswer = '%2', userTime = '2024-06-01 10:%3:00:000' where queId = 10");
    // An answer given here leaves its mark twice, in tQue and in the journal, so the rows that
    // stand for one use this statement along with the one above.
    const QString journalledAt = QStringLiteral("insert into tQueLog (queId, type, userStatus, userAnswer, userTime) "
                                                "values (10, '001', '%1', '%2', '2024-06-01 10:%3:00:000')");
    const QStringList wrongAtTen{answeredAt.arg("2", "A", "00"), journalledAt.arg("2", "A", "00")};
    QTest::newRow("cleared elsewhere after the answer here") << wrongAtTen << true << QStringList{"0||30"} << "0|" << false;
    // Answered at 10:45, cleared elsewhere at 10:30: the clearing is the older of the two, and the
    // question stays in the review.
    QTest::newRow("answered here after the clearing elsewhere")
        << QStringList{answeredAt.arg("2", "A", "45"), journalledAt.arg("2", "A", "45")} << true << QStringList{"0||30"}
        << "2|A" << true;
    // A computer that starts afresh (a reinstall, 重新下载) gets both.
    QTest::newRow("afresh: the answer, then its clearing") << QStringList() << false << QStringList{"2|A|00", "0||30"}
                                                           << "0|" << false;
    // The clearing from 10:30 finds nothing to clear, but its time must still count, or the answer
    // from 10:00 that follows would bring the question back.
    QTest::newRow("afresh: the clearing first") << QStringList() << false << QStringList{"0||30", "2|A|00"} << "0|"
                                                << false;
    QTest::newRow("afresh: answered again after the clearing")
        << QStringList() << false << QStringList{"2|A|00", "0||30", "2|B|45"} << "2|B" << true;
    // Cleared here (no answer time left on the question, only in the
    // journal): an older answer from elsewhere does not come back.
    QTest::newRow("cleared here, an older answer comes")
        << QStringList{"update tQue set userStatus = '0', userAnswer = NULL, userTime = NULL where queId = 10",
                       journalledAt.arg("0", "", "30")}
        << false << QStringList{"2|A|00"} << "0|" << false;
}

void TstSyncJournal::clearedAnswersStayCleared()
{
    QFETCH(QStringList, here);
    QFETCH(bool, scheduledHere);
    QFETCH(QStringList, downloaded);
    QFETCH(QString, stored);
    QFETCH(bool, scheduled);

    QVERIFY(openKeyBank(1, QStringLiteral("C"), here));
    const QDateTime now(QDate(2024, 6, 1), QTime(12, 0));
    StoreClock::setFixedNow(now);
    // The bank's rows are written with plain SQL, which does not touch the review schedule, so the
    // wrong answer is entered there separately.
    if (scheduledHere)
        QVERIFY(TestStore::shared()->reviewBook().noteAnswer(10, false));
    SyncRecordApplier applier(*TestStore::shared(), now);
    for (const QString& row : qAsConst(downloaded)) {
        // split() keeps empty parts, so "0||30" gives "0", "" and "30" and the minute is at index
        // 2 for clearings too.
        const QStringList f = row.split(QLatin1Char('|'));
        const QDateTime time(QDate(2024, 6, 1), QTime(10, f.at(2).toInt()));
        // Applied and Kept are both allowed, as the outcome differs from row to row; what counts
        // is the state checked after finish().
        QVERIFY(applier.apply(record("001", "10", f.at(0), f.at(1), "", "0", time)) != SyncRecordApplier::Failed);
    }
    QVERIFY(applier.finish());
    // A cleared answer may be NULL, and joining NULL with || would turn the whole result into
    // NULL.
    QCOMPARE(JobsBank::one("select userStatus || '|' || ifnull(userAnswer, '') from tQue where queId = 10"), stored);
    const std::shared_ptr<ReviewSchedule> schedule = TestStore::shared()->reviewBook().schedule();
    QVERIFY(schedule);
    QCOMPARE(schedule->contains(10), scheduled);
    closeKeyBank();
}

void TstSyncJournal::keepOffline()
{
    SqliteClass* store = TestStore::shared();
    // Quotes, a percent sign and a piece of SQL in one text: it must come back unchanged and must
    // not touch tQue.
    const QString hostile = QStringLiteral("it's 50% \"right\"'); delete from tQue; --");
    QCOMPARE(store->insertOfflineFeedback(hostile, "002", "2024-06-01 10:11:12"), 0);
    // The journal has no columns of its own for a report: its text goes into userNote, the
    // question's text into userAnswer and the kind of error into userFav, with no time. Question
    // 42 need not exist in the bank.
    QCOMPARE(store->insertOfflineErrorReport("错题 it's", "003", 1, 42, hostile), 0);
    QCOMPARE(JobsBank::rows("select queId,type,userAnswer,userTime,userNote,userFav from tQueLog where lsh > 7"),
             QStringList() << "<null>|002|<null>|2024-06-01 10:11:12|" + hostile + "|<null>"
                           << "42|003|" + hostile + "|<null>|错题 it's|1");
    QCOMPARE(JobsBank::one("select count(*) from tQue"), QStringLiteral("2"));

    // The outbox in serial order, the rows of earlier serials first.
    QList<OutboxRow> outbox;
    // Only types 002 and 003 are picked: serials 2 and 4 from init() and the new ones, 8 and 9,
    // which are at indexes 2 and 3.
    QCOMPARE(store->selectOfflineRecords(outbox), 0);
    QCOMPARE(outbox.size(), 4);
    QCOMPARE(outbox.at(2).type, QStringLiteral("002"));
    QCOMPARE(outbox.at(2).message, hostile);
    QCOMPARE(outbox.at(2).time, QStringLiteral("2024-06-01 10:11:12"));
    QCOMPARE(outbox.at(3).type, QStringLiteral("003"));
    QCOMPARE(outbox.at(3).message, QStringLiteral("错题 it's"));
    QCOMPARE(outbox.at(3).questionText, hostile);
    QCOMPARE(outbox.at(3).questionId, 42);
    QCOMPARE(outbox.at(3).errorKind, 1);

    // A row is deleted only when serial, type and text still match.
    outbox[0].message = QStringLiteral("another bank's text");
    // Returns 0 although the changed text matches no row, so success does not mean that something
    // was deleted. Serial 2 is still in the list below; serial 8 is gone.
    QCOMPARE(store->deleteOfflineRecord(outbox.at(0)), 0);
    QCOMPARE(store->deleteOfflineRecord(outbox.at(2)), 0);
    QCOMPARE(JobsBank::rows("select lsh from tQueLog where type in ('002','003') order by lsh"),
             QStringList({"2", "4", "9"}));

    // No sender plugged in.
    QCOMPARE(store->sendOfflineRecords(), -1);
}

// The guiless main runs the tests with a QCoreApplication, so no display is needed. The moc file
// is included below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TstSyncJournal)
#include "tst_syncjournal.moc"

/*
 * Runs the store's writing calls against a freshly created question bank and checks what they
 * leave in the tables, in the journal and in the error texts. Before each test function or data
 * row, init() builds a new bank in a temporary folder, opens it through the shared store and stops
 * the clock; cleanup() undoes this in reverse. The tests then call the store and read the tables
 * back as text with tableRows() and row(), often comparing them with a snapshot taken beforehand.
 * Failures are provoked with triggers that refuse a write, or by dropping or renaming a table.
 */
#include "BankSummary.h"
#include "ConfigFile.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "StoreStatement.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "UserStateBank.h"

#include <QSignalSpy>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

namespace {

// Time the stopped clock shows after init(). The milliseconds follow a colon, not a point, so the
// parse format has to end in "ss:zzz". Journal rows are compared with this exact text.
const QString kNow = QStringLiteral("2024-03-05 08:09:10:042");

// Every row of a table as text, in rowid order: "no other row changed".
QStringList tableRows(const QString& table, const QString& leaveOut = QString())
{
    // leaveOut goes in as a raw clause between table and ordering: "tQue" with "where queId != 31"
    // gives "select * from tQue where queId != 31 order by rowid". Both texts are pasted into the
    // SQL, so pass only literals written in the tests.
    StoreStatement st(*TestStore::shared(), QStringLiteral("select * from %1 %2 order by rowid").arg(table, leaveOut));
    QStringList rows;
    if (!st.exec())
        return {QStringLiteral("unreadable")};
    // Cells are joined with bars, and a null is spelled NULL so that it differs from an empty
    // string: a null then '' reads "NULL|". A stored text NULL would look the same as a null.
    while (st.next()) {
        QStringList cells;
        for (int i = 0; i < st.query().record().count(); ++i) {
            const QVariant v = st.value(i);
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// First row of a query, cut into its cells. The query is wrapped in brackets so that tableRows()
// can select from it as if it were a table. An empty result gives an empty list, while one empty
// cell gives a list holding "". A value with a bar in it would come back as several cells, so test
// values must not contain one.
QStringList row(const QString& sql)
{
    const QStringList rows = tableRows(QStringLiteral("(%1)").arg(sql));
    return rows.isEmpty() ? QStringList() : rows.first().split(QLatin1Char('|'));
}

} // namespace

// Qt Test finds the tests through the private slots. A slot with the suffix _data fills the table
// for the slot of the same name, which then runs once for each row with init() and cleanup()
// around it. The _data slots run before init(), so they must not touch the store.
class TstStoreWriting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answersJournalled();
    void changeStampFollowsWrites();
    void keptSummaryFollowsAnswers_data();
    void keptSummaryFollowsAnswers();
    void notesAndFavourites();
    void writeFailureLeavesNothing_data();
    void writeFailureLeavesNothing();
    void journalReads();
    void hostileInputs_data();
    void hostileInputs();

    void sysConfigRows();
    void examDateRow();
    void examRecordNumbers();
    void mockExamSettings();
    void mockExamSettingsGiveTheirOwnReason();
    void loadFailureFreesAndSendsNothing();

private:
    // Not owned: the one store object from TestStore serves all tests, so whatever a test changes
    // in it beyond the database has to be reset in init() or cleanup().
    SqliteClass* store = nullptr;
    // Owned, and replaced for each run, so that dropped tables, triggers and changed rows don't
    // reach the next test.
    std::unique_ptr<TempProgramFolder> folder;
};

void TstStoreWriting::keptSummaryFollowsAnswers_data()
{
    // Each answer is one write, applied in list order. The second column says whether the store
    // can still vouch for its kept summary afterwards, not whether the write succeeds; the writes
    // have to succeed in all rows.
    QTest::addColumn<QStringList>("answers");   // "queId:status"
    QTest::addColumn<bool>("kept");

    QTest::newRow("first answer") << QStringList{QStringLiteral("7:3")} << true;
    QTest::newRow("wrong made right") << QStringList{QStringLiteral("4:3")} << true;
    QTest::newRow("a deleted question counts nowhere") << QStringList{QStringLiteral("2:3")} << true;
    QTest::newRow("viewed, then wrong") << QStringList{QStringLiteral("3:2"), QStringLiteral("22:1")} << true;
    QTest::newRow("an answer older than the latest") << QStringList{QStringLiteral("31:2")} << true;
    QTest::newRow("taken back, never answered") << QStringList{QStringLiteral("21:0")} << true;
    // The section's latest answer could now be one the summary never kept.
    QTest::newRow("taken back in a listed section") << QStringList{QStringLiteral("20:0")} << false;
}

void TstStoreWriting::keptSummaryFollowsAnswers()
{
    // The summary is counted once, handed to the store, and then has to follow the answers by
    // itself. A fresh count afterwards shows whether it followed correctly.
    QFETCH(QStringList, answers);
    QFETCH(bool, kept);

    // The sliced count finds the sections the single statement finds.
    BankSummary counted;
    QCOMPARE(store->countSummary(counted), 0);
    QList<RecentSectionRow> recent;
    QCOMPARE(store->selectRecentCate(recent), 0);
    // Sizes are compared first because the loop below indexes both lists; a failed QCOMPARE leaves
    // the function, so at() can't run past the end.
    QCOMPARE(counted.recent.size(), recent.size());
    for (int i = 0; i < recent.size(); ++i) {
        QCOMPARE(counted.recent.at(i).cateId, recent.at(i).cateId);
        QCOMPARE(counted.recent.at(i).queId, recent.at(i).queId);
    }
    store->keepSummary(counted);

    // "3:2" becomes a call for question 3 with status "2". The row with "3:2" and "22:1" thus
    // makes two writes, and the summary has to take in both before it is looked at.
    for (const QString& answer : answers) {
        const QStringList parts = answer.split(QLatin1Char(':'));
        QCOMPARE(store->updateQueAnswer(parts.at(0).toInt(), QStringLiteral("A"), parts.at(1), QStringLiteral("001")), 0);
    }
    BankSummary followed;
    QCOMPARE(store->keptSummary(&followed), kept);
    // The contents matter only while the store still offers the summary. Comparing the text forms
    // covers all that toText() writes out in a single check.
    if (kept) {
        BankSummary recounted;
        QCOMPARE(store->countSummary(recounted), 0);
        QCOMPARE(followed.toText(), recounted.toText());
    }

    // Notes and favourites leave it current; a write it cannot follow does not.
    store->keepSummary(counted);
    // With nullptr, keptSummary() only tells whether the summary is still current. It is kept anew
    // just above because the answers may have made the earlier one stale, as in the last data row.
    QCOMPARE(store->updateQueNote(4, QStringLiteral("新笔记")), 0);
    QCOMPARE(store->updateQueFav(4, 1), 0);
    QVERIFY(store->keptSummary(nullptr));
    // This goes past updateQueAnswer() as plain SQL, so the store can't tell which counts moved.
    // It has to give the summary up rather than return old numbers.
    QCOMPARE(store->execSql(QStringLiteral("update tQue set userStatus = '3' where queId = 7")), 0);
    QVERIFY(!store->keptSummary(nullptr));
}

void TstStoreWriting::init()
{
    // The order matters: the folder has to exist before the bank is created in it, and the bank
    // before openDB() can open it. The question types are loaded from the opened database.
    folder.reset(new TempProgramFolder);
    const QString data = folder->filePath(QStringLiteral("data"));
    QVERIFY(UserStateBank::create(data));
    store = TestStore::shared();
    QCOMPARE(store->openDB(data, ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
    QCOMPARE(store->loadQueTypes(), 0);
    // Stops the clock so that stored times can be compared as exact text. A test that needs a
    // second moment sets another fixed time itself.
    StoreClock::setFixedNow(QDateTime::fromString(kNow, QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz")));
}

void TstStoreWriting::cleanup()
{
    // Clock and store outlive the test, so both are put back here. The database is closed before
    // the folder object goes, so that no open file is left in it.
    StoreClock::useSystemClock();
    store->closeDB();
    folder.reset();
}

void TstStoreWriting::answersJournalled()
{
    // Snapshot of the other questions, compared again after both answers to prove that the update
    // touched question 31 alone.
    const QStringList others = tableRows(QStringLiteral("tQue"), QStringLiteral("where queId != 31"));
    QCOMPARE(store->updateQueAnswer(31, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("001")), 0);
    // The clock is moved on by 965 ms so that the two answers carry different times. Otherwise the
    // check on userTime couldn't tell whether the second answer had renewed it.
    StoreClock::setFixedNow(QDateTime::fromString("2024-03-05 08:09:11:007", "yyyy-MM-dd hh:mm:ss:zzz"));
    QCOMPARE(store->updateQueAnswer(31, QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("001")), 0);

    // The question row keeps just the latest answer. The extra parentheses around the braced list
    // are needed: the preprocessor would otherwise split the macro's arguments at the commas.
    QCOMPARE(row("select userStatus, userAnswer, userTime from tQue where queId = 31"),
             (QStringList{"3", "A", "2024-03-05 08:09:11:007"}));
    // The journal keeps both answers. Cells are row number, question, type, status, answer, time,
    // note and favourite; an answer leaves the last two null.
    QCOMPARE(tableRows(QStringLiteral("tQueLog")),
             (QStringList{"1|31|001|2|B|" + kNow + "|NULL|NULL", "2|31|001|3|A|2024-03-05 08:09:11:007|NULL|NULL"}));
    QCOMPARE(tableRows(QStringLiteral("tQue"), QStringLiteral("where queId != 31")), others);
    // Question 31 was answered twice but may count once only, with its latest status: "3" counts
    // as right, and the earlier "2" must not linger.
    QCOMPARE(store->selectDoneCountByCateId(110), 2);
    QCOMPARE(store->selectRightCountByCateId(110), 1);

    // A question id without a row: nothing to update, the journal row stays.
    QCOMPARE(store->updateQueAnswer(999, QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("001")), 0);
    QCOMPARE(tableRows(QStringLiteral("tQueLog")).size(), 3);
}

void TstStoreWriting::changeStampFollowsWrites()
{
    // The stamp lets a caller notice that the database may have changed. -1 is kept for a closed
    // store, so an open one must never return it.
    const qint64 opened = store->changeStamp();
    QVERIFY(opened != -1);
    // Comparing the count with itself is just a way to run two reads; the next line shows that
    // reading leaves the stamp alone.
    QCOMPARE(store->selectDoneCount(), store->selectDoneCount());
    QCOMPARE(store->changeStamp(), opened);

    QCOMPARE(store->updateQueAnswer(31, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("001")), 0);
    const qint64 answered = store->changeStamp();
    QVERIFY(answered != opened);

    // A new connection counts its changes from nought again; the stamp
    // still differs from every earlier one.
    const QString data = folder->filePath(QStringLiteral("data"));
    // Opened again without closing first, so openDB() has to replace a live connection as well.
    QCOMPARE(store->openDB(data, ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
    const qint64 reopened = store->changeStamp();
    QVERIFY(reopened != opened && reopened != answered);

    // cleanup() closes the store once more after this, so closeDB() has to bear being called on a
    // closed store.
    store->closeDB();
    QCOMPARE(store->changeStamp(), qint64(-1));
}

void TstStoreWriting::notesAndFavourites()
{
    QCOMPARE(store->updateQueNote(4, QStringLiteral("新的笔记")), 0);
    QCOMPARE(store->updateQueNote(5, QString()), 0);   // empty: stored as '' and journalled
    QCOMPARE(store->updateQueFav(4, 1), 0);
    QCOMPARE(store->updateQueFav(5, 0), 0);

    // Neither changes the answer time of the question.
    QCOMPARE(row("select userNote, userFav, userTime from tQue where queId = 4"),
             (QStringList{"新的笔记", "1", "2024-03-02 09:00:00:500"}));
    // An empty first cell means '' was stored; a null would read "NULL" here.
    QCOMPARE(row("select userNote, userFav, userTime from tQue where queId = 5"),
             (QStringList{"", "0", "2024-03-01 10:00:00:000"}));
    // Type 004 marks a note and 005 a favourite, and each fills only its own column, with status
    // and answer null. In the second row the two bars side by side are the empty note. Clearing a
    // favourite is journalled as 0, not as null.
    QCOMPARE(tableRows(QStringLiteral("tQueLog")),
             (QStringList{"1|4|004|NULL|NULL|" + kNow + "|新的笔记|NULL", "2|5|004|NULL|NULL|" + kNow + "||NULL",
                          "3|4|005|NULL|NULL|" + kNow + "|NULL|1", "4|5|005|NULL|NULL|" + kNow + "|NULL|0"}));
    // Saving the same note again adds a second journal row.
    QCOMPARE(store->updateQueNote(4, QStringLiteral("新的笔记")), 0);
    QCOMPARE(tableRows(QStringLiteral("tQueLog")).size(), 5);
}

void TstStoreWriting::writeFailureLeavesNothing_data()
{
    // The first column is the head of a trigger, the second picks the call (0 answer, 1 note, 2
    // favourite), the third is how the error text has to begin.
    QTest::addColumn<QString>("refused");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("failingStatement");

    const QString journal = QStringLiteral("before insert on tQueLog");
    const QString question = QStringLiteral("before update on tQue");
    // An answer writes the journal first and the question second; notes and favourites go the
    // other way round. So for each call one row refuses the first statement and another the
    // second, where the first has already gone through and must be taken back. Changing the order
    // of the statements in the store changes which text is expected here.
    QTest::newRow("answer, journal refused") << journal << 0 << "insert into tQueLog (queId, type, userStatus";
    QTest::newRow("answer, question refused after the journal row") << question << 0 << "update tQue set userStatus";
    QTest::newRow("note, question refused") << question << 1 << "update tQue set userNote";
    QTest::newRow("note, journal refused after the question") << journal << 1 << "insert into tQueLog (queId, type, userNote";
    QTest::newRow("favourite, question refused") << question << 2 << "update tQue set userFav";
    QTest::newRow("favourite, journal refused after the question") << journal << 2 << "insert into tQueLog (queId, type, userFav";
}

void TstStoreWriting::writeFailureLeavesNothing()
{
    QFETCH(QString, refused);
    QFETCH(int, operation);
    QFETCH(QString, failingStatement);
    // raise(abort) undoes only the refused statement and leaves the surrounding transaction open.
    // An earlier statement of the same call therefore stays unless the store rolls it back itself,
    // which is what the snapshots below reveal.
    QCOMPARE(store->execSql(QStringLiteral("create trigger refuse %1 begin select raise(abort, 'refused'); end").arg(refused)), 0);
    const QStringList questions = tableRows(QStringLiteral("tQue"));
    const QStringList journal = tableRows(QStringLiteral("tQueLog"));

    int result = 0;
    QString error;
    switch (operation) {
    case 0:
        result = store->updateQueAnswer(4, QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("001"), &error);
        break;
    case 1:
        result = store->updateQueNote(4, QStringLiteral("笔记"), &error);
        break;
    default:
        result = store->updateQueFav(4, 1, &error);
        break;
    }
    QCOMPARE(result, -1);
    // The error has to name the statement that failed as well as the database's reason, here the
    // word given to raise(). Its beginning proves that the intended statement was refused and not
    // an earlier one.
    QVERIFY2(error.startsWith(failingStatement), qPrintable(error));
    QVERIFY(error.contains(QStringLiteral("refused")));
    // All or nothing: the question row and the journal are as before.
    QCOMPARE(tableRows(QStringLiteral("tQue")), questions);
    QCOMPARE(tableRows(QStringLiteral("tQueLog")), journal);
    // And the connection is usable again.
    QCOMPARE(store->execSql(QStringLiteral("drop trigger refuse")), 0);
    QCOMPARE(store->updateQueFav(4, 1), 0);
}

void TstStoreWriting::journalReads()
{
    // The starting values serve as markers. Finding no row is no failure: the call returns 0 and
    // leaves the caller's variable alone, so a caller has to set its own default beforehand.
    QString note = QStringLiteral("kept");
    QCOMPARE(store->selectQueNote(999, note), 0);
    QCOMPARE(note, QStringLiteral("kept"));
    QCOMPARE(store->selectQueNote(30, note), 0);
    QCOMPARE(note, QStringLiteral("笔记三十"));

    QString answer = QStringLiteral("kept");
    int status = -1;
    int fav = -1;
    // The journal is still empty here, so answer and status have to keep their markers.
    QCOMPARE(store->selectQueLog(answer, status, note, fav, 4, QStringLiteral("001")), 0);
    QCOMPARE(answer, QStringLiteral("kept"));
    QCOMPARE(status, -1);
    QCOMPARE(store->updateQueAnswer(4, QStringLiteral("C"), QStringLiteral("2"), QStringLiteral("001")), 0);
    QCOMPARE(store->updateQueAnswer(4, QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("001")), 0);
    QCOMPARE(store->selectQueLog(answer, status, note, fav, 4, QStringLiteral("001")), 0);
    // Two rows match, C with status 2 and then B with status 3. The later row overwrites the
    // earlier one, so the caller sees the newest answer.
    QCOMPARE(answer, QStringLiteral("B"));   // the last row read
    QCOMPARE(status, 3);
}

void TstStoreWriting::hostileInputs_data()
{
    QTest::addColumn<QString>("input");
    // Texts that would change the meaning of a statement if they were pasted into it: quotes end a
    // literal, two dashes start a comment, and percent and underscore are wildcards for LIKE.
    // "50%2" also holds a place marker of QString::arg(), which a second arg() call on the
    // finished text would replace.
    QTest::newRow("quote") << QStringLiteral("it's");
    QTest::newRow("quote and comment") << QStringLiteral("x' --");
    QTest::newRow("percent inside") << QStringLiteral("50%2");
    QTest::newRow("percent") << QStringLiteral("%");
    QTest::newRow("underscore") << QStringLiteral("_");
    QTest::newRow("statement") << QStringLiteral("'); delete from tQue; --");
}

void TstStoreWriting::hostileInputs()
{
    QFETCH(QString, input);
    // Snapshots of all that the four writes below must leave alone. Questions 4 and 5 and the key
    // sysKeMu are left out because they are the targets.
    const QStringList otherQuestions = tableRows(QStringLiteral("tQue"), QStringLiteral("where queId not in (4, 5)"));
    const QStringList otherConfig = tableRows(QStringLiteral("sysConfig"), QStringLiteral("where key != 'sysKeMu'"));
    const QStringList records = tableRows(QStringLiteral("ConfigTable"));

    QCOMPARE(store->updateQueAnswer(4, input, QStringLiteral("2"), QStringLiteral("001")), 0);
    QCOMPARE(store->updateQueNote(5, input), 0);
    QCOMPARE(store->setSysConfig(QStringLiteral("sysKeMu"), input), 0);
    // A single arg() fills only the marker of the template, so "50%2" arrives whole as <p
    // class='r'>50%2</p>. The template adds quotes of its own, which puts some into the report in
    // every data row.
    const QString report = QStringLiteral("<p class='r'>%1</p>").arg(input);
    QCOMPARE(store->InsertExamTable(1, report, input), 0);

    QCOMPARE(row("select userAnswer from tQue where queId = 4"), QStringList{input});
    QCOMPARE(row("select userNote from tQue where queId = 5"), QStringList{input});
    QCOMPARE(row("select userAnswer from tQueLog where type = '001'"), QStringList{input});
    QCOMPARE(row("select userNote from tQueLog where type = '004'"), QStringList{input});
    QString value;
    QString memo;
    QCOMPARE(store->selectSysConfig(QStringLiteral("sysKeMu"), value, memo), 0);
    QCOMPARE(value, input);
    QString storedReport;
    QString counts;
    // The new record is expected under number 4, so this depends on the exam records that a newly
    // created bank holds.
    QCOMPARE(store->selectExamRecord(4, storedReport, counts), 0);
    QCOMPARE(storedReport, report);   // quotes kept as they are
    QCOMPARE(counts, input);

    QCOMPARE(tableRows(QStringLiteral("tQue"), QStringLiteral("where queId not in (4, 5)")), otherQuestions);
    QCOMPARE(tableRows(QStringLiteral("sysConfig"), QStringLiteral("where key != 'sysKeMu'")), otherConfig);
    // The new record comes last in rowid order, so only the leading rows are compared with the
    // snapshot.
    QCOMPARE(tableRows(QStringLiteral("ConfigTable")).mid(0, records.size()), records);
    // One journal row for the answer and one for the note; settings and exam records are not
    // journalled.
    QCOMPARE(tableRows(QStringLiteral("tQueLog")).size(), 2);
}

void TstStoreWriting::sysConfigRows()
{
    QString value = QStringLiteral("kept");
    QString memo = QStringLiteral("kept");
    QCOMPARE(store->selectSysConfig(QStringLiteral("nosuch"), value, memo), 0);
    QCOMPARE(value, QStringLiteral("kept"));
    QCOMPARE(memo, QStringLiteral("kept"));
    QCOMPARE(store->selectSysConfig(QStringLiteral("sysTypeISN"), value, memo), 0);
    QCOMPARE(value, QStringLiteral("ISN-01"));
    QCOMPARE(memo, QStringLiteral("内科主治医师"));

    // Absent: added with an empty memo; present: updated; present with an
    // empty value: updated, never a second row.
    QCOMPARE(store->setSysConfig(QStringLiteral("sysDataSynchronization"), QStringLiteral("{\"tQueLog\":5}")), 0);
    QCOMPARE(store->setSysConfig(QStringLiteral("sysTypeGoods"), QStringLiteral("31")), 0);
    QCOMPARE(store->setSysConfig(QStringLiteral("sysEmpty"), QStringLiteral("filled")), 0);
    // The list is in rowid order, so the added key comes last and the updated ones keep their
    // places. The added row has a null memo, whereas the updated ones show an empty text.
    QCOMPARE(tableRows(QStringLiteral("sysConfig")),
             (QStringList{"sysTypeISN|ISN-01|内科主治医师", "sysTypeGoods|31|", "sysKeMu|301|", "sysEmpty|filled|",
                          "sysDataSynchronization|{\"tQueLog\":5}|NULL"}));

    // Unlike setSysConfig(), this call never adds a row: an unknown key returns 0 and changes
    // nothing, which is why the table still has five rows at the end.
    QCOMPARE(store->updateSysConfig(QStringLiteral("nosuch"), QStringLiteral("x")), 0);
    QCOMPARE(store->updateSysConfig(QStringLiteral("sysKeMu"), QStringLiteral("302")), 0);
    QCOMPARE(store->selectSysConfig(QStringLiteral("sysKeMu"), value, memo), 0);
    QCOMPARE(value, QStringLiteral("302"));
    QCOMPARE(tableRows(QStringLiteral("sysConfig")).size(), 5);
}

void TstStoreWriting::examDateRow()
{
    // The new bank already holds an exam date. It is removed so that the first write below has to
    // insert and the second to update.
    QCOMPARE(store->execSql(QStringLiteral("delete from ConfigTable where Key = 'ExamTime'")), 0);
    std::optional<ConfigTableRow> read;
    QCOMPARE(store->selectConfigTable(QStringLiteral("ExamTime"), read), 0);
    // Absence is told by the empty optional, not by the return value, which is 0 here as well.
    // Check the optional before reading from it.
    QVERIFY(!read);

    ConfigTableRow date;
    date.v1 = QStringLiteral("2024-08-24");
    QCOMPARE(store->InsertOrUpdateConfigTable(QStringLiteral("ExamTime"), date), 0);
    // V5 differs between the two ways: the insert leaves it empty, the update sets it to 0,
    // although the test fills in only v1 both times.
    QCOMPARE(row("select * from ConfigTable where Key = 'ExamTime'"), (QStringList{"ExamTime", "2024-08-24", "", "", "", ""}));
    date.v1 = QStringLiteral("2025-08-23");
    QCOMPARE(store->InsertOrUpdateConfigTable(QStringLiteral("ExamTime"), date), 0);
    QCOMPARE(row("select * from ConfigTable where Key = 'ExamTime'"), (QStringList{"ExamTime", "2025-08-23", "", "", "", "0"}));

    QCOMPARE(store->selectConfigTable(QStringLiteral("ExamTime"), read), 0);
    QVERIFY(read);
    QCOMPARE(read->v1, QStringLiteral("2025-08-23"));
    QCOMPARE(read->v5, QStringLiteral("0"));
    // The exam date is no exam record.
    QList<ExamRecordRow> records;
    QCOMPARE(store->selectExamRecords(records, 1), 0);
    QCOMPARE(records.size(), 2);

    QCOMPARE(store->execSql(QStringLiteral("create trigger refuse before update on ConfigTable begin "
                                           "select raise(abort, 'refused'); end")),
             0);
    // The write's own reason comes with it, whatever the store did after.
    QString error;
    QCOMPARE(store->InsertOrUpdateConfigTable(QStringLiteral("ExamTime"), date, &error), -1);
    // A deliberate second failure. The text handed out by the write before it has to stay as it
    // was and must not turn into this later error.
    QCOMPARE(store->execSql(QStringLiteral("select * from nosuch")), -1);
    QVERIFY2(error.startsWith(QStringLiteral("Update ConfigTable set")) && error.contains(QStringLiteral("refused")),
             qPrintable(error));
    // A read that fails says why, in its own words.
    QCOMPARE(store->execSql(QStringLiteral("drop trigger refuse")), 0);
    // Renaming the table makes the prepared read fail, since its statement still asks for the old
    // name.
    QCOMPARE(store->execSql(QStringLiteral("alter table ConfigTable rename to ConfigTableGone")), 0);
    QCOMPARE(store->selectConfigTable(QStringLiteral("ExamTime"), read, &error), -1);
    QVERIFY2(error.startsWith(QStringLiteral("select * from ConfigTable where Key=?:")), qPrintable(error));
}

void TstStoreWriting::examRecordNumbers()
{
    // With only the exam date stored, the first record is 1.
    QCOMPARE(store->execSql(QStringLiteral("delete from ConfigTable where Key != 'ExamTime'")), 0);
    // Eleven records are needed to pass from one digit to two. The numbers are stored as text, and
    // as text "9" is greater than "10": a maximum taken that way would still be 9 after the tenth
    // record and give 10 a second time.
    for (int i = 1; i <= 11; ++i)
        QCOMPARE(store->InsertExamTable(1, QStringLiteral("<p>%1</p>").arg(i), QStringLiteral("10/5/1")), 0);
    // After 9 comes 10, then 11.
    QCOMPARE(row("select Key, V1, V2, V3, V4, V5 from ConfigTable where V5 = '10'"),
             (QStringList{"10", "2024-03-05 08:09:10", "1", "<p>10</p>", "10/5/1", "10"}));
    QCOMPARE(row("select count(*), max(cast(V5 as integer)) from ConfigTable where Key != 'ExamTime'"),
             (QStringList{"11", "11"}));

    QCOMPARE(store->deleteExamRecord(10), 0);
    // Deleting a number that doesn't exist is no failure either.
    QCOMPARE(store->deleteExamRecord(77), 0);
    QString report = QStringLiteral("kept");
    QString counts = QStringLiteral("kept");
    QCOMPARE(store->selectExamRecord(10, report, counts), 0);
    QCOMPARE(report, QStringLiteral("kept"));
    QCOMPARE(store->selectExamRecord(9, report, counts), 0);
    QCOMPARE(report, QStringLiteral("<p>9</p>"));
    QCOMPARE(counts, QStringLiteral("10/5/1"));
    QCOMPARE(row("select count(*) from ConfigTable"), QStringList{"11"});   // 10 records and the exam date
    // Ten records are left, the highest numbered 11. The next number follows the highest, giving
    // 12; counting the records and adding one would give 11, which is taken.
    QCOMPARE(store->InsertExamTable(1, QStringLiteral("<p>12</p>"), QStringLiteral("10/5/1")), 0);
    QCOMPARE(row("select max(cast(V5 as integer)) from ConfigTable"), QStringList{"12"});

    QCOMPARE(store->execSql(QStringLiteral("drop table ConfigTable")), 0);
    QString error;
    QCOMPARE(store->InsertExamTable(1, QStringLiteral("<p>13</p>"), QStringLiteral("10/5/1"), &error), -1);
    QVERIFY(error.startsWith(QStringLiteral("InsertExamTable::")));
    QVERIFY(error.contains(QStringLiteral("ConfigTable")));
    // The caller's own reason stays when a later call fails otherwise.
    QCOMPARE(store->execSql(QStringLiteral("select nothing from nowhere")), -1);
    QVERIFY(error.startsWith(QStringLiteral("InsertExamTable::")));
    QVERIFY(error.contains(QStringLiteral("ConfigTable")));
}

void TstStoreWriting::mockExamSettings()
{
    const QStringList types = tableRows(QStringLiteral("tQueType"));
    QCOMPARE(store->updateQueTypeExamCount(1, 25), 0);
    QCOMPARE(store->updateQueTypeExamCount(5, 25), 0);   // no such type: nothing changes
    QCOMPARE(row("select exam_count from tQueType where queTypeId = 1"), QStringList{"25"});
    // Type 1 is the first row of the table, so mid(1) compares all the others with the snapshot.
    // This also covers the call for type 5, which has no row.
    QCOMPARE(tableRows(QStringLiteral("tQueType")).mid(1), types.mid(1));

    QCOMPARE(store->updateCateChoose(101, 0), 0);
    QCOMPARE(store->updateCateChoose(999, 1), 0);
    QCOMPARE(row("select choose from tCate where cateId = 101"), QStringList{"0"});
    QList<SectionRow> rows;
    // Reads the choice back through the store's own query. Section 101 is expected to be the first
    // child of 10.
    QCOMPARE(store->selectChildCateChoose(rows, 10), 0);
    QCOMPARE(rows.first().choose, 0);
}

// Each refused write keeps its own reason, whatever failed after it.
void TstStoreWriting::mockExamSettingsGiveTheirOwnReason()
{
    // The two triggers give different reasons, so a text that ended up with the wrong call would
    // be noticed.
    QCOMPARE(store->execSql(QStringLiteral(
                 "create trigger refuseCount before update on tQueType begin select raise(abort, 'no count'); end")),
             0);
    QCOMPARE(store->execSql(QStringLiteral(
                 "create trigger refuseChoice before update on tCate begin select raise(abort, 'no choice'); end")),
             0);
    const QStringList types = tableRows(QStringLiteral("tQueType"));
    const QStringList sections = tableRows(QStringLiteral("tCate"));

    // One variable for each call, all checked only after the third failure. A text shared between
    // the calls would by then show the last reason in all three.
    QString countError;
    QString choiceError;
    QString papersError;
    QCOMPARE(store->updateQueTypeExamCount(1, 25, &countError), -1);
    QCOMPARE(store->updateCateChoose(101, 0, &choiceError), -1);
    QCOMPARE(store->execSql(QStringLiteral("drop table ytCate")), 0);
    QList<PredictedPaperRow> papers;
    QCOMPARE(store->selectYtCate(papers, 0, 0, &papersError), -1);

    QVERIFY2(countError.startsWith(QStringLiteral("update tQueType set exam_count")) && countError.contains("no count"),
             qPrintable(countError));
    QVERIFY2(choiceError.startsWith(QStringLiteral("update tCate set choose")) && choiceError.contains("no choice"),
             qPrintable(choiceError));
    QVERIFY2(papersError.contains(QStringLiteral("from ytCate")), qPrintable(papersError));
    QVERIFY(papers.isEmpty());
    QCOMPARE(tableRows(QStringLiteral("tQueType")), types);
    QCOMPARE(tableRows(QStringLiteral("tCate")), sections);
}

void TstStoreWriting::loadFailureFreesAndSendsNothing()
{
    // Only the table of options is dropped. The questions can still be read, so the load breaks
    // off halfway, at the options of a question.
    QCOMPARE(store->execSql(QStringLiteral("drop table tQueOpt")), 0);
    // The page is delivered by signal, so the spy has to be in place before the call. A failed
    // load must send nothing, not even the questions read so far.
    QSignalSpy page(store, &SqliteClass::sendQuestionBycateIdBycount);
    QString error;
    QCOMPARE(store->selectQuestionsByCateIdByCount(101, 0, 10, &error), -1);
    QCOMPARE(page.count(), 0);
    QVERIFY2(error.startsWith(QStringLiteral("select optId,optName,optText from tQueOpt where queId = ?")), qPrintable(error));

    QSignalSpy quick(store, &SqliteClass::sendQuickQuestion);
    QCOMPARE(store->selectQuickQuestion(101), -1);
    QCOMPARE(quick.count(), 0);
    // The list holds plain pointers. It has to stay empty on failure, so that the caller is not
    // handed half-loaded questions.
    QList<MainQuestion*> groups;
    QCOMPARE(store->selectMainQuestionsByCateId(groups, 101), -1);
    QVERIFY(groups.isEmpty());
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstStoreWriting)
#include "tst_storewriting.moc"

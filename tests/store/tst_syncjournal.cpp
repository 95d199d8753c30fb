#include "JobsBank.h"
#include "SqliteClass.h"
#include "SyncTableData.h"
#include "TempProgramFolder.h"

#include <QtTest>

namespace {

// Questions 1 and 2 with notes and favourites; journal serials 1..7:
// 1 "001" q1, 2 "002" feedback, 3 "004" q2, 4 "003" report on q1,
// 5 "001" q99 (no such question), 6 "005" q1, 7 "001" q2.
QStringList journalRows()
{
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

SqliteData* record(const QString& type, const QString& queId, const QString& status, const QString& answer,
                   const QString& note, const QString& fav, const QDateTime& time)
{
    auto* r = new SqliteData;
    r->text[1] = queId;
    r->text[2] = type;
    r->text[3] = status;
    r->text[4] = answer;
    r->text[5] = note;
    r->text[6] = fav;
    r->dateTime = time;
    return r;
}

const QString kQuestion1 = QStringLiteral(
    "select userStatus,userAnswer,userTime,userNote,userFav from tQue where queId = 1");

} // namespace

class TstSyncJournal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void collectFromSerial_data();
    void collectFromSerial();
    void collectRefusesOtherTables();
    void applyDownloadedRow_data();
    void applyDownloadedRow();
    void keepOffline();

private:
    TempProgramFolder* m_folder = nullptr;
};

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

    const QStringList all{
        "1|1|001|2|C|n1|1|2024-03-01 08:00:00",
        "3|2|004|||n2|0|2024-03-02 08:00:00",
        "6|1|005|||n1|1|2024-03-04 08:00:00",
        "7|2|001|2|B|n2|0|2024-03-05 08:00:00",
    };
    QTest::newRow("from the start") << 0 << all << 7;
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

    SqliteClass* store = SqliteClass::getInstance();
    QList<SyncTableData*> entries{new SyncTableData};
    entries.first()->tableName = QStringLiteral("tQueLog");
    entries.first()->id = serial;
    QCOMPARE(store->selectSyncLogs(entries), 0);

    QStringList got;
    for (const SqliteData* r : qAsConst(entries.first()->rows)) {
        QStringList fields;
        for (int i = 0; i < 7; ++i)
            fields << r->text[i];
        fields << r->dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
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
    QCOMPARE(entries.first()->count, count);
    qDeleteAll(entries);

    QList<SyncTableData*> none;
    QCOMPARE(store->selectSyncLogs(none), 0);
}

void TstSyncJournal::collectRefusesOtherTables()
{
    SqliteClass* store = SqliteClass::getInstance();
    QList<SyncTableData*> entries{new SyncTableData, new SyncTableData};
    entries.at(0)->tableName = QStringLiteral("tQueLog");
    entries.at(1)->tableName = QStringLiteral("tQueLog a; delete from tQue; --");
    QCOMPARE(store->selectSyncLogs(entries), -1);
    // The first entry keeps what it collected; nothing else ran.
    QCOMPARE(entries.at(0)->rows.size(), 4);
    QCOMPARE(JobsBank::one("select count(*) from tQue"), QStringLiteral("2"));
    qDeleteAll(entries);
}

void TstSyncJournal::applyDownloadedRow_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("question1");

    const QString unchanged = QStringLiteral("3|A|2024-03-01 08:00:00:000|n1|1");
    QTest::newRow("answer") << "tQue" << "001" << 0 << "2|it's|2024-05-06 07:08:09:010|note \"x\"|0";
    QTest::newRow("note") << "tQue" << "004" << 0 << "3|A|2024-05-06 07:08:09:010|note \"x\"|1";
    QTest::newRow("favourite") << "tQue" << "005" << 0 << "3|A|2024-05-06 07:08:09:010|n1|0";
    QTest::newRow("feedback") << "tQue" << "002" << -1 << unchanged;
    QTest::newRow("report") << "tQue" << "003" << -1 << unchanged;
    QTest::newRow("other") << "tQue" << "01" << -1 << unchanged;
    QTest::newRow("other table") << "tQue set userNote='x' --" << "001" << -1 << unchanged;
}

void TstSyncJournal::applyDownloadedRow()
{
    QFETCH(QString, table);
    QFETCH(QString, type);
    QFETCH(int, result);
    QFETCH(QString, question1);

    SqliteClass* store = SqliteClass::getInstance();
    QScopedPointer<SqliteData> row(record(type, "1", "2", "it's", "note \"x\"", "0",
                                          QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10))));
    QCOMPARE(store->updateSyncRecord(table, row.data()), result);
    QCOMPARE(JobsBank::one(kQuestion1), question1);
    if (result < 0 && table == "tQue")
        QCOMPARE(store->getErrorText(), QStringLiteral("[Error:]没有此数据类型"));
    // Applied rows are not journalled again.
    QCOMPARE(JobsBank::one("select count(*) from tQueLog"), QStringLiteral("7"));
}

void TstSyncJournal::keepOffline()
{
    SqliteClass* store = SqliteClass::getInstance();
    const QString hostile = QStringLiteral("it's 50% \"right\"'); delete from tQue; --");
    QCOMPARE(store->insertOfflineFeedback(hostile, "002", "2024-06-01 10:11:12"), 0);
    QCOMPARE(store->insertOfflineErrorReport("错题 it's", "003", 1, 42, hostile), 0);
    QCOMPARE(JobsBank::rows("select queId,type,userAnswer,userTime,userNote,userFav from tQueLog where lsh > 7"),
             QStringList() << "<null>|002|<null>|2024-06-01 10:11:12|" + hostile + "|<null>"
                           << "42|003|" + hostile + "|<null>|错题 it's|1");
    QCOMPARE(JobsBank::one("select count(*) from tQue"), QStringLiteral("2"));

    // The outbox in serial order, the rows of earlier serials first.
    QList<SqliteData*> outbox;
    QCOMPARE(store->selectOfflineRecords(outbox), 0);
    QCOMPARE(outbox.size(), 4);
    QCOMPARE(outbox.at(2)->text[5], hostile);
    QCOMPARE(outbox.at(2)->text[7], QStringLiteral("2024-06-01 10:11:12"));
    QCOMPARE(outbox.at(3)->text[4], hostile);
    QCOMPARE(outbox.at(3)->text[6], QStringLiteral("1"));

    // A row is deleted only when serial, type and text still match.
    outbox.at(0)->text[5] = QStringLiteral("another bank's text");
    QCOMPARE(store->deleteOfflineRecord(outbox.at(0)), 0);
    QCOMPARE(store->deleteOfflineRecord(outbox.at(2)), 0);
    QCOMPARE(JobsBank::rows("select lsh from tQueLog where type in ('002','003') order by lsh"),
             QStringList({"2", "4", "9"}));
    qDeleteAll(outbox);

    // No sender plugged in.
    QCOMPARE(store->sendOfflineRecords(), -1);
}

QTEST_GUILESS_MAIN(TstSyncJournal)
#include "tst_syncjournal.moc"

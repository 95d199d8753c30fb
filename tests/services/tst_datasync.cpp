/*
 * Runs the question bank's synchronisation against a local HTTP server that plays the record
 * server, and checks what the user sees, what is sent and what is kept. In a full run the dialog
 * downloads the server's records, applies them to the bank through a worker thread, uploads the
 * journal rows not yet sent, and then stores the last row id sent and the server's time for the
 * next run. Some tests drive that worker thread or the network class directly, without the dialog.
 * Full disks, failing file operations and a bank opened again in mid-run are brought about on
 * purpose, to show which of those results survive. A new folder, bank and server are set up before
 * each test, while the store and the public data are shared, so tests seed the values they depend
 * on.
 */
#include "BankFixture.h"
#include "ChineseLocale.h"
#include "ConfigFile.h"
#include "DataSynchronizationDialog.h"
#include "DataSynchronizationThread.h"
#include "FileFaults.h"
#include "FullDisk.h"
#include "HttpStandIn.h"
#include "JobsBank.h"
#include "LogMessageHandler.h"
#include "NetworkManager.h"
#include "OfflineOutbox.h"
#include "PublicData.h"
#include "ReadAndWriteAddDataXML.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "SyncTableData.h"
#include "SyncProgram.h"
#include "TestStore.h"

#include <QDirIterator>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QtTest>

using Reply = HttpStandIn::Reply;
// Lets a Reply be a column of a data table, so that addColumn and QFETCH can carry whole server
// replies from the _data functions to the tests.
Q_DECLARE_METATYPE(HttpStandIn::Reply)

namespace {

// The time given by the accepting reply. After a complete run it must be found in the stored times
// and be sent as sysTime by the next download.
const char kServerTime[] = "2024-06-02 08:00:00";

// Questions 1-3; local journal: an answer, a note, a favourite and a kept
// feedback (never synchronised).
QStringList bankRows()
{
    // The journal rows take ids 1 to 4 in this order, and the tests rely on it: rows 1 to 3 go up,
    // and row 4, the type 002 one, stays here. The note and favourite rows are blank in the
    // journal because the upload takes those values from tQue. The note holds "%41", the percent
    // code of "A", so a form body sent without escaping the percent sign would arrive as "nA".
    return {
        "insert into sysConfig values ('sysKeMu', '301', '')",
        "insert into tQue (queId, cateListId, queText) values (1, 1, 'q1'), (2, 1, 'q2'), (3, 1, 'q3')",
        "insert into tQueLog (queId, type, userStatus, userAnswer, userTime, userNote, userFav) values "
        "(1, '001', '3', 'A', '2024-06-01 10:00:00:000', '', '0'), "
        "(2, '004', '', '', '2024-06-01 10:01:00:000', '', ''), "
        "(3, '005', '', '', '2024-06-01 10:02:00:000', '', '')",
        "update tQue set userNote = 'n%41 <x>', userFav = '0' where queId = 2",
        "update tQue set userFav = '1' where queId = 3",
        "insert into tQueLog (queId, type, userTime, userNote) values (null, '002', '2024-06-01 10:03:00', 'kept')",
    };
}

// Builds the server's download from short row texts. "900|1|001|2|B|remote note|1" is record 900
// for question 1, type 001, status 2, answer B, with a note and the favourite set. An empty list
// gives a readable document without rows, which stands for "nothing new".
QByteArray document(const QStringList& rows)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><Table Table_Name=\"tQueLog\">";
    for (const QString& r : rows) {
        // Fields left off the end read as empty, because value() gives an empty string past the
        // end of the list.
        const QStringList f = r.split(QLatin1Char('|'));   // id|queId|type|status|answer|note|fav
        // The seven values go into one arg() call, which fills the places in a single pass, so a
        // value containing "%1" is not filled again. Nothing is escaped, so rows must hold no
        // markup characters and no "|". The fixed time is noon, later than the journal's rows from
        // shortly after ten, so these records count as the newer ones.
        out += QStringLiteral("<TableDataList id=\"%1\"><queId>%2</queId><type>%3</type><userStatus>%4</userStatus>"
                              "<userAnswer>%5</userAnswer><userTimer>2024-06-01 12:00:00:000</userTimer>"
                              "<userNote>%6</userNote><userFav>%7</userFav></TableDataList>")
                   .arg(f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(5), f.value(6))
                   .toUtf8();
    }
    return out + "</Table></root>";
}

QByteArray accepted()
{
    // Starting from a QByteArray makes the plus signs join text; two plain literals could not be
    // added.
    return QByteArray("{\"status\":\"Y\",\"msg\":\"\",\"sysTime\":\"") + kServerTime + "\"}";
}

// The red "do not close" line above the explanation.
bool warningShown(DataSynchronizationDialog* dialog)
{
    // The label is found by its object name in the form, so renaming it there breaks this helper
    // and the tests that read the same label.
    const QString tip = dialog->findChild<QLabel*>(QStringLiteral("label_tip_2"))->text();
    return tip.contains(QStringLiteral("数据同步中,请不要关闭程序"));
}

QString buttonText(DataSynchronizationDialog* dialog)
{
    return dialog->findChild<QPushButton*>(QStringLiteral("pushButton_startdatasync"))->text();
}

// "lsh:type" of every row of the uploaded document.
QStringList uploadedRows(const HttpStandIn::Request& upload)
{
    // The upload is read back with the program's own reader, so the tests compare rows and not the
    // exact text of the document. The row of journal id 1 and type 001 becomes "1:001".
    ReadAndWriteAddDataXML xml;
    QList<SyncTableData*> entries;
    // A negative result means the document could not be read. The marker makes the comparison fail
    // with a clear word, where an empty list could pass for an upload without rows.
    if (xml.parseSyncXml(upload.formValue(QStringLiteral("data")), entries) < 0)
        return {QStringLiteral("<unreadable>")};
    QStringList out;
    for (SyncTableData* e : entries)
        for (const SyncRow& r : e->rows)
            out << r.serial + QLatin1Char(':') + r.type;
    // The parser allocates the entries and leaves them to its caller.
    qDeleteAll(entries);
    return out;
}

} // namespace

// QtTest runs the private slots as tests, with init and cleanup around each one, and around each
// row of a test that has a _data function. A failed QVERIFY or QCOMPARE returns from the test at
// once, so whatever must be undone belongs in cleanup or in an object that undoes it when it
// leaves scope.
class TstDataSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstAndNextSynchronisation();
    void noSubjectCode();
    void failuresKeepStoredTimes_data();
    void failuresKeepStoredTimes();
    void longServerMessageFitsTheStatus();
    void unknownRowTypeSkipped();
    void valuesTheProgramNeverWritesAreLeftOut();
    void unreadableDownloadStillUploads();
    void fullDiskStopsTheRun_data();
    void fullDiskStopsTheRun();
    void fullDiskStopsTheApplyWhereItFails();
    void replyThatCannotBeKept_data();
    void replyThatCannotBeKept();
    void replySinkOnAFullDevice_data();
    void replySinkOnAFullDevice();
    void automaticClosesOnlyAfterSuccess_data();
    void automaticClosesOnlyAfterSuccess();
    void destroyedWhileApplying();
    void staleReplyDoesNotDisturbCurrent();
    void notesNeverReachTheLog();
    void runsOnTheStoreItIsHanded();
    void bankOpenedAgainDuringTheRun_data();
    void bankOpenedAgainDuringTheRun();
    void applyStopsOnABankOpenedAgain();

private:

    // Made in init and deleted in cleanup, so rows written and requests counted in one test do not
    // show up in the next.
    SyncProgram* m_folder = nullptr;
    HttpStandIn* m_server = nullptr;
};

// Runs once before the tests. If the check fails, QtTest runs none of them, as the full disk tests
// would mean nothing without the hook.
void TstDataSync::initTestCase()
{
    // Before the first store: its banks go through the full disk too.
    QVERIFY(FullDisk::install());
}

void TstDataSync::init()
{
    // The order matters: the server has to listen before its address can be given to the program's
    // settings, and both must be in place before a test starts a dialog.
    m_folder = new SyncProgram;
    m_server = new HttpStandIn;
    QVERIFY(m_server->isListening());
    QVERIFY(SyncProgram::useServer(m_server->baseUrlText()));
    QString error;
    QVERIFY2(m_folder->openBank(QStringLiteral("MedicalDB.db"), bankRows(), &error), qPrintable(error));
    // The machine id, phone, and identity number given here are the ones the first test expects to
    // find again in the requests.
    SyncProgram::setUser(QStringLiteral("mac-1"), QStringLiteral("13800000000"), 1, QStringLiteral("110101199001011234"));
    // Set again for each test because the timeout belongs to the class, not to one manager: the
    // 500 ms chosen by the failure test would otherwise last into the tests after it.
    NetworkManager::setTimeoutMs(15000);
}

void TstDataSync::cleanup()
{
    // A test that fails half way leaves the disk full, and the next bank could then not be
    // created.
    FullDisk::setFull(false);
    // The shared store outlives the test, so the outbox sender that one test installs is taken off
    // here.
    TestStore::shared()->setOutboxSender(nullptr);
    delete m_server;
    delete m_folder;
    m_server = nullptr;
    m_folder = nullptr;
}

// Follows a complete run from the first request to the stored times, then a second one that must
// begin where the first ended. The expected values come from bankRows, the one downloaded record
// and kServerTime.
void TstDataSync::firstAndNextSynchronisation()
{
    // The bank's folder as the program opens it, so its review schedule is
    // open while the synchronisation applies answers.
    TestStore::shared()->setDBPath(m_folder->path());
    QVERIFY(TestStore::shared()->reviewBook().schedule());
    OfflineOutbox::install(*TestStore::shared());
    m_server->route("GET", "/other/feedback.php", Reply::ok("{status:0,msg:\"ok\"}"));
    // Record 900 is a wrong answer to question 1, which the bank holds as unanswered. It should
    // change the question and also enter the review schedule.
    m_server->route("GET", "/getRec.php", Reply::ok(document({"900|1|001|2|B|remote note|1"})));
    m_server->route("POST", "/recInput.php", Reply::json(accepted()));

    QScopedPointer<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    QSignalSpy synchronized(dialog.data(), &DataSynchronizationDialog::sendDataSynchronized);
    QSignalSpy close(dialog.data(), &DataSynchronizationDialog::sendDataSychronizationClose);
    // The busy state is looked at before the first wait, since the run moves on as soon as events
    // are handled.
    QVERIFY(dialog->isBusy());
    QVERIFY(warningShown(dialog.data()));
    QCOMPARE(buttonText(dialog.data()), QStringLiteral("数据同步中..."));
    QTRY_COMPARE_WITH_TIMEOUT(SyncProgram::statusText(dialog.data()), QStringLiteral("数据同步完成."), 30000);
    QVERIFY(!dialog->isBusy());
    QVERIFY(!warningShown(dialog.data()));
    QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("label_tip_2"))->text().startsWith(QStringLiteral("同步答题记录数据")));
    QCOMPARE(buttonText(dialog.data()), QStringLiteral("数据同步完成"));
    // The owner refreshes its figures as the run ends, and the big button
    // now closes the dialog rather than running again.
    QCOMPARE(synchronized.size(), 1);
    QCOMPARE(close.size(), 0);
    // The click must close the dialog. The count of downloads, still one after it, shows that no
    // second run was started.
    dialog->findChild<QPushButton*>(QStringLiteral("pushButton_startdatasync"))->click();
    QCOMPARE(close.size(), 1);
    QCOMPARE(m_server->requestsTo(QStringLiteral("/getRec.php")).size(), 1);

    const auto downloads = m_server->requestsTo(QStringLiteral("/getRec.php"));
    QCOMPARE(downloads.size(), 1);
    const HttpStandIn::Request& get = downloads.first();
    QCOMPARE(get.queryValue("type"), QStringLiteral("client"));
    // The machine id joined to this folder's identity for the subject.
    const QString machine = get.queryValue("macId");
    QVERIFY2(QRegularExpression(QStringLiteral("^mac-1\\.[0-9a-f]{32}$")).match(machine).hasMatch(), qPrintable(machine));
    QCOMPARE(get.queryValue("keMu"), QStringLiteral("301"));
    // Nothing has been synchronised in this bank yet, so the request asks for records from time 0
    // on.
    QCOMPARE(get.queryValue("sysTime"), QStringLiteral("0"));
    QCOMPARE(get.queryValue("mobi"), QStringLiteral("13800000000"));
    QCOMPARE(get.queryValue("IDCard"), QStringLiteral("110101199001011234"));

    const auto uploads = m_server->requestsTo(QStringLiteral("/recInput.php"));
    QCOMPARE(uploads.size(), 1);
    const HttpStandIn::Request& post = uploads.first();
    QCOMPARE(post.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // Both requests of a run must carry the same machine id, and the second run must repeat it, or
    // the server would take this computer for another one.
    QCOMPARE(post.formValue("macId"), machine);
    QCOMPARE(post.formValue("keMu"), QStringLiteral("301"));
    QCOMPARE(post.formValue("IDCard"), QStringLiteral("110101199001011234"));
    // Row 4, the kept feedback of type 002, is missing from the upload on purpose.
    QCOMPARE(uploadedRows(post), (QStringList{"1:001", "2:004", "3:005"}));
    // A note with "%41" reaches the server as written (markup characters dropped).
    QVERIFY2(post.formValue("data").contains(QStringLiteral("<userNote>n%41 x</userNote>")),
             qPrintable(post.formValue("data")));

    // The downloaded row is applied to the question.
    QCOMPARE(JobsBank::one("select userStatus||'|'||userAnswer||'|'||userNote||'|'||userFav from tQue where queId=1"),
             QStringLiteral("2|B|remote note|1"));
    // A wrong answer given on another machine is due here as well.
    QVERIFY(TestStore::shared()->reviewBook().schedule());
    // The far date makes any scheduled question count as due. The one counted is question 1, from
    // the downloaded wrong answer.
    QCOMPARE(TestStore::shared()->reviewBook().schedule()->dueCount(QDate(2100, 1, 1)), 1);
    // The id is 3, the last row sent, although the journal already reaches row 4. The text is
    // compared whole, so a change of indentation or key order fails here too.
    const QString expected = QStringLiteral("[\n    {\n        \"id\": 3,\n        \"sysTime\": \"%1\",\n"
                                            "        \"tableName\": \"tQueLog\"\n    }\n]\n")
                                 .arg(QLatin1String(kServerTime));
    // The times live in the bank and in the public data, and the two must agree after a run.
    QCOMPARE(SyncProgram::storedTimes(), expected);
    QCOMPARE(PublicData::getPublicData()->dataSynchronization, expected);
    // The kept feedback goes out once the record server has answered.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requestsTo(QStringLiteral("/other/feedback.php")).size(), 1, 20000);

    // The next run asks for records after the server's time and sends only new rows.
    QCOMPARE(TestStore::shared()->execSql(
                 "insert into tQueLog (queId, type, userStatus, userAnswer, userTime) values (1, '001', '2', 'C', '')"),
             0);
    // Replaces the first download route, so the second run brings no records and what it uploads
    // comes from the journal alone.
    m_server->route("GET", "/getRec.php", Reply::ok(document({})));
    dialog.reset(SyncProgram::startDialog());
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requestsTo(QStringLiteral("/recInput.php")).size(), 2, 30000);
    QTRY_VERIFY(!dialog->isBusy());
    QCOMPARE(m_server->requestsTo(QStringLiteral("/getRec.php")).last().queryValue("sysTime"),
             QLatin1String(kServerTime));
    // The run looks past id 3. Row 4 is the feedback that stays here, so the new answer, which
    // took id 5, is the one row sent.
    QCOMPARE(uploadedRows(m_server->requestsTo(QStringLiteral("/recInput.php")).last()), QStringList{"5:001"});
    QCOMPARE(m_server->requestsTo(QStringLiteral("/recInput.php")).last().formValue("macId"), machine);
}

// Without a subject code the run must be refused before anything is sent. The dialog tells the
// user to repair the data first, and its button still offers to start.
void TstDataSync::noSubjectCode()
{
    PublicData::getPublicData()->keMu.clear();
    QScopedPointer<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    QCOMPARE(SyncProgram::statusText(dialog.data()),
             QStringLiteral("您不是最新的数据库无法进行数据同步.\n使用【数据修复】后使用数据同步功能。"));
    QCOMPARE(buttonText(dialog.data()), QStringLiteral("开始同步数据"));
    QVERIFY(!dialog->isBusy());
    // Gives a request started by mistake the time to reach the server, so that the count of zero
    // means something.
    QTest::qWait(50);
    QCOMPARE(m_server->requestCount(), 0);
}

// One row for each way a run can fail, given by the reply to the download, the reply to the
// upload, and whether a server address is set at all. The status is the start of the text expected
// in the dialog.
void TstDataSync::failuresKeepStoredTimes_data()
{
    QTest::addColumn<Reply>("download");
    QTest::addColumn<Reply>("upload");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("status");

    // The download brings no records in the upload rows, so the bank stays as it was and the
    // status comes from the upload's reply.
    const Reply doc = Reply::ok(document({}));
    QTest::newRow("refused with a message") << doc << Reply::json("{\"status\":\"N\",\"msg\":\"数据格式错误\"}") << false
                                            << "数据格式错误";
    const QString failed = QStringLiteral("数据同步失败：");
    const QString server = failed + QStringLiteral("服务器暂时出现故障，请稍后再试。");
    const QString timedOut = failed + QStringLiteral("连接服务器超时，请检查网络后再试。");
    const QString cutShort = failed + QStringLiteral("连接中途断开，数据没有收全，请重试。");
    QTest::newRow("upload 500") << doc << Reply{500, "<html><body>Internal  error</body></html>"} << false << server;
    QTest::newRow("upload empty") << doc << Reply::empty() << false << "服务器回复无法识别";
    // "null" and the array in the next row are well-formed JSON but not an object with a status,
    // so they must be told as unreadable and not taken for an answer. The array even contains a
    // "Y".
    QTest::newRow("upload null") << doc << Reply::json("null") << false << "服务器回复无法识别";
    QTest::newRow("upload array") << doc << Reply::json("[{\"status\":\"Y\"}]") << false << "服务器回复无法识别";
    QTest::newRow("upload garbage") << doc << Reply::garbage() << false << "服务器回复无法识别";
    // This reply does not arrive, so the row ends through the request's timeout, which the test
    // lowers to 500 ms.
    QTest::newRow("upload stalls") << doc << Reply::stall() << false << timedOut;
    QTest::newRow("upload dropped") << doc << Reply::drop() << false << cutShort;
    // What does arrive is the start of an accepting reply. It must not count as accepted, because
    // the body is shorter than announced.
    QTest::newRow("upload cut short") << doc << Reply::truncated(accepted()) << false << cutShort;
    // The upload would be accepted here, so a run that went on after the failed download would end
    // with another status.
    QTest::newRow("download 500") << Reply{500, "down"} << Reply::json(accepted()) << false << server;
    QTest::newRow("download cut short") << Reply::truncated(document({"900|1|001|2|B|remote note|1"}))
                                        << Reply::json(accepted()) << false << cutShort;
    QTest::newRow("offline") << doc << Reply::json(accepted()) << true
                             << failed + QStringLiteral("无法连接网络，请检查网络设置后再试。");
}

void TstDataSync::failuresKeepStoredTimes()
{
    QFETCH(Reply, download);
    QFETCH(Reply, upload);
    QFETCH(bool, offline);
    QFETCH(QString, status);

    // The times are written without the spaces and line breaks the program uses when it stores
    // them. Even a rewrite with the same values would therefore fail the comparison at the end.
    const QString before = QStringLiteral("[{\"id\":1,\"sysTime\":\"T0\",\"tableName\":\"tQueLog\"}]");
    QCOMPARE(TestStore::shared()->setSysConfig(QStringLiteral("sysDataSynchronization"), before), 0);
    // The bank and the public data get the same text, so a change to either one shows.
    PublicData::getPublicData()->dataSynchronization = before;
    // Clearing the record address is what stands for being offline, and the server must then see
    // no request at all.
    if (offline)
        QVERIFY(ConfigFile::setValue(QStringLiteral("Server/RecordUrl"), QString()));
    NetworkManager::setTimeoutMs(500);
    m_server->route("GET", "/getRec.php", download);
    m_server->route("POST", "/recInput.php", upload);

    QScopedPointer<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), 30000);
    QVERIFY(!warningShown(dialog.data()));
    // Only the start is compared, so the dialog may add details after the expected words.
    QVERIFY2(SyncProgram::statusText(dialog.data()).startsWith(status), qPrintable(SyncProgram::statusText(dialog.data())));
    // Nothing of a failed reply's body is shown.
    QVERIFY2(!SyncProgram::statusText(dialog.data()).contains(QRegularExpression(QStringLiteral("[<{]|down|status"))),
             qPrintable(SyncProgram::statusText(dialog.data())));
    QCOMPARE(buttonText(dialog.data()), QStringLiteral("开始同步数据"));
    QCOMPARE(SyncProgram::storedTimes(), before);
    QCOMPARE(PublicData::getPublicData()->dataSynchronization, before);
    if (offline)
        QCOMPARE(m_server->requestCount(), 0);
}

void TstDataSync::longServerMessageFitsTheStatus()
{
    // A refusal of 20,000 characters, each part of it told apart.
    QString message = QStringLiteral("开头的话");
    // The loop goes by the length reached, not by a number of parts. The running number in each
    // part keeps the text from repeating itself, so the place where it was cut can be seen.
    for (int i = 0; message.size() < 20000; ++i)
        message += QStringLiteral("第%1段说明文字，").arg(i);
    m_server->route("GET", "/getRec.php", Reply::ok(document({})));
    m_server->route("POST", "/recInput.php",
                    Reply::json(QStringLiteral("{\"status\":\"N\",\"msg\":\"%1\"}").arg(message).toUtf8()));
    QScopedPointer<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    // The dialog is shown so that its layout gives the label a real size. The cut depends on that
    // size.
    dialog->show();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), 30000);
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("label_text_2"));
    const QString shown = label->text();
    // Its start, cut where the label ends, and marked so.
    QVERIFY2(shown.startsWith(QStringLiteral("开头的话")) && shown.endsWith(QStringLiteral("…")), qPrintable(shown));
    // Measures the shown text as the label would wrap it: the width is the label's own and the
    // height, 1 << 20 pixels, is as good as unlimited. The result is the height the text needs,
    // which must fit into the label.
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->contentsRect().width(), 1 << 20),
                                                           Qt::TextWordWrap | int(label->alignment()), shown);
    QVERIFY2(needed.height() <= label->contentsRect().height(), qPrintable(shown));
    QVERIFY(label->toolTip().startsWith(QStringLiteral("开头的话")));

    // The next run does not stand under the last one's refusal.
    m_server->route("POST", "/recInput.php", Reply::stall());
    // The upload now stalls, which keeps this run busy while the label is read. The old refusal
    // must be gone already, not just once the new run ends.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pushButton_startdatasync")), Qt::LeftButton);
    QVERIFY(dialog->isBusy());
    QVERIFY2(!label->text().contains(QStringLiteral("开头的话")), qPrintable(label->text()));
}

// Applies three records on the bare thread, the middle one of type 002, which is not synchronised.
// It must neither stop the job nor count as a failure.
void TstDataSync::unknownRowTypeSkipped()
{
    DataSynchronizationThread thread(*TestStore::shared());
    QList<SyncTableData*> entries;
    thread.setTableList(entries);
    // Mode 0 applies the document given by setData to the bank. Mode 1, used further down, reads
    // the journal into the table list.
    thread.setMode(0);
    thread.setData(QString::fromUtf8(document({"1|1|001|3|X||0", "2|2|002|3|Y||0", "3|3|005||||1"})));
    QSignalSpy progress(&thread, &DataSynchronizationThread::sendPressValueAndText);
    QSignalSpy over(&thread, &DataSynchronizationThread::sendThreadOver);
    thread.start();
    QVERIFY(over.wait(30000));
    QCOMPARE(over.first().at(0).toInt(), 0);
    QCOMPARE(over.first().at(1).toInt(), 0);
    // The skipped record counts as progress like the others, so the text ends at 3/3 and not at
    // 2/3.
    QCOMPARE(progress.size(), 3);
    QCOMPARE(progress.last().at(2).toString(), QStringLiteral("正在同步数据...3/3"));
    // Question 1 takes answer X and question 3 its favourite, while question 2 stays without an
    // answer although its record carried Y.
    QCOMPARE(JobsBank::rows("select queId||':'||ifnull(userAnswer,'')||':'||userFav from tQue order by queId"),
             (QStringList{"1:X:0", "2::0", "3::1"}));
}

// Sends records in the right form whose values are out of range, mixed with one good record, and
// checks that the good one alone reaches the bank.
void TstDataSync::valuesTheProgramNeverWritesAreLeftOut()
{
    DataSynchronizationThread thread(*TestStore::shared());
    thread.setMode(0);
    // A note of a million characters, far longer than the program would store.
    const QString megabyte(1024 * 1024, QLatin1Char('x'));
    // All newer than this computer's records.
    thread.setData(QString::fromUtf8(document({"1|3|005||||9", "2|3|005||||-1", "3|1|001|-1|X||0",
                                               "4|2|004|||" + megabyte + "|0", "5|1|001|2|;||0"})));
    QSignalSpy over(&thread, &DataSynchronizationThread::sendThreadOver);
    thread.start();
    QVERIFY(over.wait(30000));
    // Left out, not failed: the next run does not ask for them again.
    QCOMPARE(over.first().at(0).toInt(), 0);
    QCOMPARE(thread.failedRows(), 0);
    // Question 1 has 2 and ";" from record 5, not -1 and X from record 3. Question 2 keeps its own
    // note of 8 characters, "n%41 <x>", and not the huge one. Question 3 keeps its favourite at 1
    // against the 9 and the -1.
    QCOMPARE(JobsBank::rows("select queId, userStatus, userAnswer, length(userNote), userFav from tQue order by queId"),
             (QStringList{"1|2|;|<null>|0", "2|0|<null>|8|0", "3|0|<null>|<null>|1"}));
}

// A download that arrives whole but is no document must not hold back the local rows. The run
// uploads them and still ends as not complete.
void TstDataSync::unreadableDownloadStillUploads()
{
    const QString before = QStringLiteral("[{\"id\":0,\"sysTime\":\"T0\",\"tableName\":\"tQueLog\"}]");
    // The old time is set in the public data alone, so finding T0 in the bank afterwards shows
    // that the run carried it over instead of storing the time of the accepting reply.
    PublicData::getPublicData()->dataSynchronization = before;
    m_server->route("GET", "/getRec.php", Reply::ok("<html>not a document"));
    m_server->route("POST", "/recInput.php", Reply::json(accepted()));

    QScopedPointer<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), 30000);
    // Sent, but nothing of the server's was kept: not told as done.
    QCOMPARE(SyncProgram::statusText(dialog.data()),
             QStringLiteral("数据同步未完成：本机记录已上传，服务器发来的记录无法读取。请稍后重试。"));
    QCOMPARE(buttonText(dialog.data()), QStringLiteral("开始同步数据"));
    QCOMPARE(uploadedRows(m_server->requestsTo(QStringLiteral("/recInput.php")).first()),
             (QStringList{"1:001", "2:004", "3:005"}));
    // The rows sent move on; the time does not, so the server's records are asked for again.
    QVERIFY2(SyncProgram::storedTimes().contains(QStringLiteral("\"id\": 3")), qPrintable(SyncProgram::storedTimes()));
    QVERIFY2(SyncProgram::storedTimes().contains(QStringLiteral("\"sysTime\": \"T0\"")), qPrintable(SyncProgram::storedTimes()));
}

// On a full disk a run is told as failed for that, and it stops where the
// disk filled: no row fails after it for nothing, and the stored time stays,
// so the next run brings the server's records again.
void TstDataSync::fullDiskStopsTheRun_data()
{
    QTest::addColumn<int>("rows");           // wrong answers in the download
    QTest::addColumn<QByteArray>("full");    // the files that find no room (empty: all)
    QTest::addColumn<int>("uploads");
    QTest::addColumn<bool>("marked");        // the rows sent are kept as sent
    QTest::addColumn<QString>("status");

    // There is no room from the start, so the run ends before the upload and the message counts
    // all 1200 records as not kept.
    QTest::newRow("applying the download")
        << 1200 << QByteArray() << 0 << false
        << "数据同步未完成：磁盘空间不足，服务器上的 1200 条记录没有保存。请释放空间后重试。";
    // Nothing to write but the mark of the rows sent.
    QTest::newRow("keeping what was sent")
        << 0 << QByteArray() << 1 << false << "数据同步未完成：磁盘空间不足，同步进度没有保存。请释放空间后重试。";
    // The bank's writes found room, the schedule's did not.
    QTest::newRow("noting the answers for review")
        << 30 << QByteArray(".review.db") << 1 << true
        << "数据同步未完成：磁盘空间不足，本机记录已上传，服务器上的答题没有记入复习计划。请释放空间后重试。";
}

void TstDataSync::fullDiskStopsTheRun()
{
    QFETCH(int, rows);
    QFETCH(QByteArray, full);
    QFETCH(int, uploads);
    QFETCH(bool, marked);
    QFETCH(QString, status);

    // The bank's folder as the program opens it, with its review schedule.
    TestStore::shared()->setDBPath(m_folder->path());
    QVERIFY(TestStore::shared()->reviewBook().schedule());
    const QString before = QStringLiteral("[{\"id\":0,\"sysTime\":\"T0\",\"tableName\":\"tQueLog\"}]");
    QCOMPARE(TestStore::shared()->setSysConfig(QStringLiteral("sysDataSynchronization"), before), 0);
    PublicData::getPublicData()->dataSynchronization = before;
    // The records go round the three questions: record 900 is for question 1, 901 for 2, 902 for 3
    // and 903 for 1 again. With 30 or 1200 of them all three questions have a wrong answer.
    QStringList remote;
    for (int i = 0; i < rows; ++i)
        remote << QStringLiteral("%1|%2|001|2|B||0").arg(900 + i).arg(i % 3 + 1);
    m_server->route("GET", "/getRec.php", Reply::ok(document(remote)));
    m_server->route("POST", "/recInput.php", Reply::json(accepted()));

    const QString answer = JobsBank::one("select userAnswer from tQue where queId = 1");
    // The disk fills after the setup has written the schedule and the stored times, so the
    // failures that follow belong to the run itself.
    FullDisk::setFull(true, full);
    QScopedPointer<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), 30000);
    QCOMPARE(SyncProgram::statusText(dialog.data()), status);
    QCOMPARE(buttonText(dialog.data()), QStringLiteral("开始同步数据"));
    QCOMPARE(m_server->requestsTo(QStringLiteral("/recInput.php")).size(), uploads);
    FullDisk::setFull(false);
    const QString stored = SyncProgram::storedTimes();
    // The space is optional because both forms occur: the compact text set above if the times were
    // left alone, and the program's indented form if the row id was moved on.
    QVERIFY2(stored.contains(QRegularExpression(QStringLiteral("\"sysTime\": ?\"T0\""))), qPrintable(stored));
    if (marked)
        QVERIFY2(stored.contains(QStringLiteral("\"id\": 3")), qPrintable(stored));
    else
        QCOMPARE(stored, before);
    // With the whole disk full, not even part of the download may have changed the question. In
    // the row where just the schedule is full, the bank may have taken the answers.
    if (full.isEmpty())
        QCOMPARE(JobsBank::one("select userAnswer from tQue where queId = 1"), answer);
    // Nothing is due in any of the rows: the schedule could not be written, or no wrong answers
    // came.
    QCOMPARE(TestStore::shared()->reviewBook().schedule()->dueCount(QDate(2100, 1, 1)), 0);

    // Room again: the same run goes through, and the records that came
    // reach the bank and the schedule.
    dialog->on_pushButton_startdatasync_clicked();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), 30000);
    QCOMPARE(SyncProgram::statusText(dialog.data()), QStringLiteral("数据同步完成."));
    // If the mark was not kept, the same three rows must go up again. If it was, they are already
    // behind the stored id.
    if (!marked)
        QCOMPARE(uploadedRows(m_server->requestsTo(QStringLiteral("/recInput.php")).last()),
                 (QStringList{"1:001", "2:004", "3:005"}));
    // The stored time stayed at T0, so the server is asked for the same records again. That is how
    // the answers reach the schedule when the bank itself had already taken them: 3 due, one for
    // each question.
    if (rows > 0) {
        QCOMPARE(JobsBank::one("select userAnswer from tQue where queId = 1"), QStringLiteral("B"));
        QCOMPARE(TestStore::shared()->reviewBook().schedule()->dueCount(QDate(2100, 1, 1)), 3);
    }
}

// The disk fills as the second batch ends, and its commit fails: the first
// batch stays kept, no row is tried after the failure, and the job says
// how many rows were not kept.
void TstDataSync::fullDiskStopsTheApplyWhereItFails()
{
    // Each row changes its question: an update that writes the same bytes
    // writes nothing.
    QStringList remote;
    // Answers alternate by record and questions go round in threes, so two records in a row for
    // one question differ. Question 1 gets C from record 0, B from record 3 and C from record 6.
    for (int i = 0; i < 1200; ++i)
        remote << QStringLiteral("%1|%2|001|2|%3||0").arg(900 + i).arg(i % 3 + 1).arg(i % 2 ? "B" : "C");
    DataSynchronizationThread thread(*TestStore::shared());
    thread.setMode(0);
    thread.setData(QString::fromUtf8(document(remote)));
    QSignalSpy progress(&thread, &DataSynchronizationThread::sendPressValueAndText);
    QSignalSpy over(&thread, &DataSynchronizationThread::sendThreadOver);
    // The direct connection runs the lambda in the applying thread, inside the emit. The disk is
    // therefore full before the thread takes its next step; a queued call would come at some later
    // moment.
    connect(&thread, &DataSynchronizationThread::sendPressValueAndText, &thread,
            [](int value) {
                if (value == 1000)
                    FullDisk::setFull(true);
            },
            Qt::DirectConnection);
    thread.start();
    QVERIFY(over.wait(30000));
    // The signal comes before the thread has ended, so the test waits for the end before it makes
    // room again and reads the thread's results.
    QVERIFY(thread.wait(30000));
    FullDisk::setFull(false);
    QCOMPARE(over.first().at(0).toInt(), -1);
    QVERIFY(thread.stoppedShort());
    QCOMPARE(thread.downloadedRows(), 1200);
    // Records are committed in batches of 500. The first batch is kept; the 500 of the second are
    // lost with its commit and the last 200 are not tried, which makes 700.
    QCOMPARE(thread.failedRows(), 700);
    QVERIFY2(thread.getText().contains(QStringLiteral("database or disk is full")), qPrintable(thread.getText()));
    // Progress stops at 1000, which shows that no record after the failed commit was attempted.
    QCOMPARE(progress.last().at(0).toInt(), 1000);
    // The last record for question 3 in the first batch is number 497, an odd one, so B. Had the
    // second batch been kept, number 998 would have left C.
    QCOMPARE(JobsBank::one("select userAnswer from tQue where queId = 3"), QStringLiteral("B"));
}

// The download's body finds no room in the program folder: told as a full
// disk whatever language the system speaks, never as the network failure
// that ends the request, and nothing of the run is kept.
void TstDataSync::replyThatCannotBeKept_data()
{
    // Each row names one step in writing the body's file, how many such steps succeed first, and
    // the system error given after that. The steps are held as int, which the test table can carry
    // without a declared metatype.
    QTest::addColumn<int>("rows");           // in the download
    QTest::addColumn<int>("step");           // of the body's file that fails
    QTest::addColumn<int>("afterWrites");    // that many writes go through first
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("status");

    const QString full = QStringLiteral("数据同步失败：磁盘空间不足，服务器发来的记录无法保存。请释放空间后重试。");
    const int create = int(FileFaults::Step::CreateFile);
    const int write = int(FileFaults::Step::Write);
    QTest::newRow("no room for the file") << 1 << create << 0 << ENOSPC << full;
    // Qt keeps a small body until the file is flushed.
    QTest::newRow("no room at all") << 1 << int(FileFaults::Step::Sync) << 0 << ENOSPC << full;
    // 3000 records with notes of 1000 characters make about three megabytes, more than one write.
    // The first goes through and the second fails, so part of the body is already in the file.
    QTest::newRow("the disk fills part way") << 3000 << write << 1 << ENOSPC << full;
    QTest::newRow("over the quota") << 3000 << write << 0 << EDQUOT << full;
    // A refused permission is not a full disk, so the user is pointed to the folder's permissions
    // as well as the space.
    QTest::newRow("a folder that takes no file")
        << 1 << create << 0 << EACCES
        << "数据同步失败：无法在程序文件夹中写入临时文件，请检查磁盘空间和文件夹权限。";
}

// Makes the file that holds the download fail at a chosen step, under a Chinese system locale. The
// program must tell the cause by the error's number, because the system's words for it are
// translated.
void TstDataSync::replyThatCannotBeKept()
{
    QFETCH(int, rows);
    QFETCH(int, step);
    QFETCH(int, afterWrites);
    QFETCH(int, errorNumber);
    QFETCH(QString, status);

    const QString before = QStringLiteral("[{\"id\":0,\"sysTime\":\"T0\",\"tableName\":\"tQueLog\"}]");
    QCOMPARE(TestStore::shared()->setSysConfig(QStringLiteral("sysDataSynchronization"), before), 0);
    PublicData::getPublicData()->dataSynchronization = before;
    // Megabytes when many: the body reaches the file a piece at a time.
    const QString note(1000, QLatin1Char('x'));
    QStringList remote;
    for (int i = 0; i < rows; ++i)
        remote << QStringLiteral("%1|%2|004|||%3|0").arg(900 + i).arg(i % 3 + 1).arg(note);
    m_server->route("GET", "/getRec.php", Reply::ok(document(remote)));
    m_server->route("POST", "/recInput.php", Reply::json(accepted()));

    ChineseLocale chinese;
    QVERIFY2(chinese.isSet(), "no zh_CN.UTF-8 locale (tools/setup-deps makes it)");
    int writes = 0;
    // Returning true makes the step fail with errorNumber. The name filter limits this to the
    // download's own file, so the bank and the log are still written. Only matching steps are
    // counted: with afterWrites at 1 the first gives 1 > 1, which passes, and the second gives 2 >
    // 1, which fails.
    FileFaults::Scope faults([&](FileFaults::Step s, const QString& path) {
        if (int(s) != step || !QFileInfo(path).fileName().startsWith(QLatin1String("syncdownload-")))
            return false;
        return ++writes > afterWrites;
    }, errorNumber);
    QScopedPointer<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), 30000);
    QCOMPARE(SyncProgram::statusText(dialog.data()), status);
    QCOMPARE(buttonText(dialog.data()), QStringLiteral("开始同步数据"));
    // A download that could not be kept ends the run, so the local rows are not sent either and
    // wait for the next run.
    QVERIFY(m_server->requestsTo(QStringLiteral("/recInput.php")).isEmpty());
    QCOMPARE(SyncProgram::storedTimes(), before);
    QCOMPARE(JobsBank::one("select ifnull(userNote, '') from tQue where queId = 1"), QString());
}

// A device with no room at all: the system's own failure reaches the
// sink's error, for a body Qt writes at once and for one it keeps until
// the end.
void TstDataSync::replySinkOnAFullDevice_data()
{
    QTest::addColumn<int>("bytes");
    QTest::newRow("a small body") << 100;
    QTest::newRow("a large body") << 3 * 1024 * 1024;
}

// Lets the kernel produce the error instead of a hook. Opening /dev/full succeeds, but writing to
// it gives ENOSPC, so the manager's path from a failed write to its sink error is tested as it
// really happens.
void TstDataSync::replySinkOnAFullDevice()
{
    QFETCH(int, bytes);
    // Declared before the manager, which holds a pointer to it, so the file is destroyed after the
    // manager.
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        QSKIP("no /dev/full here");
    m_server->route("GET", "/records", Reply::ok(QByteArray(bytes, 'r')));
    NetworkManager manager;
    QSignalSpy finished(&manager, &NetworkManager::sendReplyFinished);
    manager.setNetWorkType(3, m_server->url(QStringLiteral("/records")));
    manager.setReplySink(&full, qint64(16) * 1024 * 1024);
    manager.getData();
    QVERIFY(finished.wait(20000));
    // The finish is reported with 0 and not the HTTP status, although the server answered: a body
    // that could not be kept is no success.
    QCOMPARE(finished.first().at(0).toInt(), 0);
    QVERIFY2(manager.sinkError().number() == ENOSPC, qPrintable(manager.sinkError().words()));

    // The next request without a sink starts clean.
    manager.setNetWorkType(3, m_server->url(QStringLiteral("/records")));
    // The sink is taken off and the same manager used again, to show that the old error does not
    // stay with it.
    manager.setReplySink(nullptr, 0);
    manager.getData();
    QVERIFY(finished.wait(20000));
    QVERIFY(manager.sinkError().isEmpty());
}

// An automatic run may close the dialog when the upload was accepted. After a refusal or a server
// error it must stay open, so that the user can read why.
void TstDataSync::automaticClosesOnlyAfterSuccess_data()
{
    QTest::addColumn<Reply>("upload");
    QTest::addColumn<int>("closes");
    QTest::newRow("accepted") << Reply::json(accepted()) << 1;
    QTest::newRow("refused") << Reply::json("{\"status\":\"N\",\"msg\":\"no\"}") << 0;
    QTest::newRow("500") << Reply{500, "x"} << 0;
}

void TstDataSync::automaticClosesOnlyAfterSuccess()
{
    QFETCH(Reply, upload);
    QFETCH(int, closes);
    m_server->route("GET", "/getRec.php", Reply::ok(document({})));
    m_server->route("POST", "/recInput.php", upload);

    auto* dialog = new DataSynchronizationDialog(*TestStore::shared(), nullptr);
    // The scoped pointer below owns the dialog. If closing also deleted it, it would be deleted
    // twice.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    QScopedPointer<DataSynchronizationDialog> owner(dialog);
    QSignalSpy close(dialog, &DataSynchronizationDialog::sendDataSychronizationClose);
    // Starts the run, which is why the spy is connected before it.
    dialog->setAutoSynchronization(true);
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requestsTo(QStringLiteral("/recInput.php")).size(), 1, 30000);
    QTRY_VERIFY(!dialog->isBusy());
    // A close sent just after the run ends still arrives within this wait. Without it, the rows
    // that expect no close could pass too early.
    QTest::qWait(20);
    QCOMPARE(close.size(), closes);
}

// Deletes the dialog while its thread is still applying records. The destructor has to end the
// thread before the dialog's members go, and leave the store usable.
void TstDataSync::destroyedWhileApplying()
{
    QStringList rows;
    // Enough records that the thread is still at work when the first change of status is seen.
    for (int i = 0; i < 400; ++i)
        rows << QStringLiteral("%1|%2|001|3|A||0").arg(i + 1).arg(i % 3 + 1);
    m_server->route("GET", "/getRec.php", Reply::ok(document(rows)));
    m_server->route("POST", "/recInput.php", Reply::json(accepted()));

    // The QPointer turns null when the dialog is destroyed, which the check after the delete
    // relies on.
    QPointer<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    // The first status change comes from the thread's first applied row.
    QTRY_VERIFY_WITH_TIMEOUT(SyncProgram::statusText(dialog.data()) != QStringLiteral("数据同步"), 30000);
    delete dialog.data();
    QVERIFY(dialog.isNull());
    // The thread is gone and the store is free for the next user.
    QCOMPARE(JobsBank::one("select count(*) from tQue"), QStringLiteral("3"));
    // Signals the thread had queued before its end would be delivered now, so a call into the
    // deleted dialog would show up inside this test.
    QTest::qWait(50);
}

// Starts a second request on the same manager while the first is unanswered. The caller must hear
// about the second alone, with neither a finish nor an error for the one given up.
void TstDataSync::staleReplyDoesNotDisturbCurrent()
{
    m_server->route("GET", "/slow", Reply::stall());
    m_server->route("GET", "/fast", Reply::ok("fast body"));
    NetworkManager manager;
    QSignalSpy finished(&manager, &NetworkManager::sendReplyFinished);
    QSignalSpy errors(&manager, &NetworkManager::sendReplyError);
    manager.setNetWorkType(3, m_server->url(QStringLiteral("/slow")));
    manager.getData();
    // Waits until the slow request has reached the server. Otherwise it might be replaced before
    // it was ever sent, and nothing stale would exist.
    QTRY_COMPARE(m_server->requestCount(), 1);
    // The address has a blank in its query, which must survive the way through the manager and
    // reach the server as "a b".
    manager.setNetWorkType(3, m_server->url(QStringLiteral("/fast?q=a b")).toString());
    manager.getData();
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).toInt(), 200);
    QCOMPARE(finished.first().at(1).toString(), QStringLiteral("fast body"));
    QCOMPARE(errors.size(), 0);
    QCOMPARE(m_server->lastRequest().queryValue("q"), QStringLiteral("a b"));
}


void TstDataSync::notesNeverReachTheLog()
{
    // The two notes are words that occur nowhere else, so finding one in a log can only mean that
    // a note was written there.
    const QString local = QStringLiteral("LOCALNOTE7f3e");
    const QString remote = QStringLiteral("REMOTENOTE9c1a");
    QCOMPARE(TestStore::shared()->execSql(
                 QStringLiteral("update tQue set userNote = '%1' where queId = 2").arg(local)),
             0);
    // The downloaded note lands on question 1, whose journal row goes up again.
    m_server->route("GET", "/getRec.php", Reply::ok(document({"900|1|001|2|B|" + remote + "|1"})));
    // The first upload's reply is cut short and the second is whole, so both the failing and the
    // successful path write to the log.
    m_server->routeSequence("POST", "/recInput.php", {Reply::truncated(accepted()), Reply::json(accepted())});

    // The program's own log, written into the program folder.
    const QtMessageHandler previous = qInstallMessageHandler(logMessageHandler);
    QScopedPointer<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), 30000);
    dialog->on_pushButton_startdatasync_clicked();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), 30000);
    // The previous handler is put back before the logs are read, so messages from the checks below
    // do not go into them.
    qInstallMessageHandler(previous);
    QCOMPARE(SyncProgram::statusText(dialog.data()), QStringLiteral("数据同步完成."));

    const auto uploads = m_server->requestsTo(QStringLiteral("/recInput.php"));
    QCOMPARE(uploads.size(), 2);
    // Both notes must really have been sent in both uploads. If they had not, their absence from
    // the log would prove nothing.
    for (const HttpStandIn::Request& upload : uploads) {
        QVERIFY(upload.formValue("data").contains(local));
        QVERIFY(upload.formValue("data").contains(remote));
    }
    int logs = 0;
    // Hidden files and subfolders are searched too, so a log in an unexpected place is also read.
    QDirIterator it(m_folder->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!it.fileName().contains(QLatin1String("log"), Qt::CaseInsensitive))
            continue;
        ++logs;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(!text.contains(local) && !text.contains(remote), qPrintable(text));
        // Each document is logged by size and count.
        QCOMPARE(text.count(QStringLiteral("sync document sent: ")), 2);
        QCOMPARE(text.count(QStringLiteral("sync document received: ")), 2);
    }
    // Exactly one log must be found. With none, the loop above would have checked nothing and the
    // test would still pass.
    QCOMPARE(logs, 1);
}

// Both jobs read and write the bank of the store the thread is handed,
// never the program's.
void TstDataSync::runsOnTheStoreItIsHanded()
{
    // The second bank has the same file name in a subfolder and holds a question 1 as well, so a
    // job that went to the wrong store would find matching rows and be caught by the values.
    const QString other = m_folder->filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(other));
    QString error;
    QVERIFY2(JobsBank::create(QDir(other).filePath(QStringLiteral("MedicalDB.db")),
                              {"insert into tQue (queId, cateListId, queText) values (1, 1, 'q1')",
                               "insert into tQueLog (queId, type, userStatus, userAnswer, userTime) values "
                               "(1, '001', '2', 'C', '2024-06-01 09:00:00:000')"},
                              &error),
             qPrintable(error));
    const auto store = BankFixture::openStore(other, &error);
    QVERIFY2(store, qPrintable(error));

    DataSynchronizationThread thread(*store);
    QList<SyncTableData*> entries;
    // Mode 1 fills the rows of the entries it is given, chosen by table name. The test keeps
    // ownership and deletes them after the thread has ended.
    entries << new SyncTableData;
    entries.first()->tableName = QStringLiteral("tQueLog");
    thread.setTableList(entries);
    thread.setMode(0);
    thread.setData(QString::fromUtf8(document({"1|1|001|3|X||0"})));
    QSignalSpy over(&thread, &DataSynchronizationThread::sendThreadOver);
    thread.start();
    QVERIFY(over.wait(30000));
    QCOMPARE(over.last().at(0).toInt(), 0);
    {
        // The block ends the statement before the thread uses this store again.
        StoreStatement st(*store, QStringLiteral("select userAnswer from tQue where queId = 1"));
        QVERIFY(st.exec() && st.next());
        QCOMPARE(st.text(0), QStringLiteral("X"));
    }
    QCOMPARE(JobsBank::one("select ifnull(userAnswer,'') from tQue where queId = 1"), QString());

    // The signal leaves run() before the thread has finished, and start()
    // on a running thread does nothing.
    QVERIFY(thread.wait(30000));
    thread.setMode(1);
    thread.start();
    QVERIFY(over.wait(30000));
    QCOMPARE(over.last().at(0).toInt(), 0);
    // The handed bank's one answer, not the program's three rows.
    QCOMPARE(entries.first()->rows.size(), 1);
    // The question now holds X from the first job, but the journal row still says C. The upload
    // takes the answer from the journal.
    QCOMPARE(entries.first()->rows.first().answer, QStringLiteral("C"));
    QVERIFY(thread.wait(30000));
    qDeleteAll(entries);
}


void TstDataSync::bankOpenedAgainDuringTheRun_data()
{
    QTest::addColumn<QByteArray>("during");   // the request out when another bank opens
    QTest::newRow("while the records come") << QByteArray("GET");
    QTest::newRow("while the rows go up") << QByteArray("POST");
}

// Another subject opened (a repair, a restore) while a run is out: nothing
// of the run reaches the bank open now, neither the records that came nor
// the times the server gave.
void TstDataSync::bankOpenedAgainDuringTheRun()
{
    QFETCH(QByteArray, during);
    // The other bank has its own time and its own answer D, so a write by the old run to either
    // one shows.
    const QString otherTimes = QStringLiteral("[{\"id\":0,\"sysTime\":\"2026-05-05 05:05:05\",\"tableName\":\"tQueLog\"}]");
    const QString other = m_folder->filePath(QStringLiteral("Other.db"));
    QString error;
    QVERIFY2(JobsBank::create(other,
                              {QStringLiteral("insert into sysConfig values ('sysKeMu', '302', '')"),
                               QStringLiteral("insert into sysConfig values ('sysDataSynchronization', '%1', '')").arg(otherTimes),
                               QStringLiteral("insert into tQue (queId, cateListId, queText, userAnswer) values "
                                              "(1, 1, 'q1', 'D')")},
                              &error),
             qPrintable(error));
    // Makes a route handler that opens the other bank just before it answers, if the request is of
    // the chosen method. The method and reply are copied into the inner lambda because the outer
    // one's parameters are gone when the request arrives; the captured locals live until the test
    // ends.
    const auto openOther = [&](const QByteArray& method, const Reply& reply) {
        return [&, method, reply](const HttpStandIn::Request&) {
            if (method == during)
                JobsBank::open(other);
            return reply;
        };
    };
    m_server->route("GET", "/getRec.php", openOther("GET", Reply::ok(document({"900|1|001|2|B|remote note|1"}))));
    m_server->route("POST", "/recInput.php", openOther("POST", Reply::json(accepted())));

    QScopedPointer<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    QTRY_VERIFY(!dialog->isBusy());
    QCOMPARE(SyncProgram::statusText(dialog.data()), DataSynchronizationThread::bankReopenedText());
    QCOMPARE(TestStore::shared()->database().databaseName(), other);
    QCOMPARE(SyncProgram::storedTimes(), otherTimes);
    QCOMPARE(JobsBank::one("select userAnswer from tQue where queId = 1"), QStringLiteral("D"));
    // If the bank changes during the download, the run stops before it sends anything. If it
    // changes during the upload, that one request has already gone out.
    QCOMPARE(m_server->requestsTo(QStringLiteral("/recInput.php")).size(), during == "GET" ? 0 : 1);
}

// A bank opened again while the records are being applied: the rest go
// into no bank.
void TstDataSync::applyStopsOnABankOpenedAgain()
{
    // The bits of the stamp from 40 up stand for the opening of the bank. The value is taken
    // before the bank is opened again, so the thread is handed an opening that is already past.
    const qint64 opening = TestStore::shared()->changeStamp() >> 40;
    QVERIFY(JobsBank::open(m_folder->filePath(QStringLiteral("MedicalDB.db"))));
    DataSynchronizationThread thread(*TestStore::shared());
    thread.setBankOpening(opening);
    thread.setMode(0);
    thread.setData(QString::fromUtf8(document({"900|1|001|2|B|remote note|1"})));
    QSignalSpy over(&thread, &DataSynchronizationThread::sendThreadOver);
    thread.start();
    QVERIFY(over.wait());
    QVERIFY(thread.wait());
    // The thread compares openings and gives up with -1, although the same file is open again: the
    // opening counts, not the path.
    QCOMPARE(over.first().at(0).toInt(), -1);
    QVERIFY(thread.stoppedShort());
    QCOMPARE(thread.getText(), DataSynchronizationThread::bankReopenedText());
    QCOMPARE(JobsBank::one("select userAnswer from tQue where queId = 1"), QStringLiteral("<null>"));
}

// Supplies main() with the application object the dialogs need. The moc file is included after it
// because a class with Q_OBJECT declared in a .cpp file needs its generated code in the same
// source.
QTEST_MAIN(TstDataSync)
#include "tst_datasync.moc"

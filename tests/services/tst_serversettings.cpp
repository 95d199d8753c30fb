/*
 * Tests the server address from the typed text to the lines of Config.ini. The address check is
 * called directly, while saving, refusal and the connection test go through the dialog's own
 * fields and buttons. Each test first creates a temporary program folder where it needs settings,
 * and ConfigFile then works on the file in it. Comparing that file's raw bytes before and after
 * shows that nothing but the intended lines changed. The dialog deletes itself when closed, so the
 * tests hold it in a QPointer and wait for that to become null.
 */
#include "ConfigFile.h"
#include "DataServicesInstaller.h"
#include "HttpStandIn.h"
#include "ServerAddress.h"
#include "ServerSettingsDialog.h"
#include "ServiceDialogFactory.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// A Config.ini with comments, Chinese text, CRLF ends and a key the
// program does not know: all of it must survive a save byte for byte.
const QString kConfig = QStringLiteral(
    "; 学校的设置\r\n"
    "[AppModel]\r\nmodel=1\r\n"
    "[Data]\r\nDBPath=\r\nDBKey=TestKeyTestKeyTestKeyTestKe\r\nScrambleKey=TestScrambleKey1\r\n"
    "[ContactUs]\r\nContact1=电话：010-1234\r\n"
    "[Server]\r\nApiUrl=\r\nPackageUrl=\r\nRecordUrl=\r\nSiteUrl=%1\r\nPartnerUrl=\r\n"
    "AppKey=TestAppKeyTest16\r\nStatsKey=TestStatsKey\r\nOwnKey=kept\r\n");

// Opened without text mode, so the CRLF ends stay visible to the comparisons. A file that can't be
// opened gives an empty array.
QByteArray fileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Finds a child widget by type and object name. The callers use the result straight away, so the
// warning is what names a missing widget in the test's output.
template <typename T>
T* part(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

} // namespace

// Lets a whole server reply be a column of the testConnection table.
Q_DECLARE_METATYPE(HttpStandIn::Reply)

class TstServerSettings : public QObject
{
    Q_OBJECT

private slots:
    void addressCheck_data();
    void addressCheck();
    void savingKeepsEveryOtherLine_data();
    void savingKeepsEveryOtherLine();
    void refusedAddressWritesNothing();
    void testConnection_data();
    void testConnection();
    void openedFromTheFactoryByKeys();
    void shippedDefaultIsOffline();
};

void TstServerSettings::addressCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");     // empty: refused
    QTest::addColumn<QString>("problem");   // part of the refusal
    QTest::newRow("https with port") << "https://school.example:8765" << "https://school.example:8765" << "";
    QTest::newRow("http without port") << "http://192.168.1.20" << "http://192.168.1.20" << "";
    // Outer blanks and a lone trailing slash are dropped and the host is put in lower case, so one
    // server has one saved spelling.
    QTest::newRow("trailing slash, blanks around") << "  https://School.Example:8765/ " << "https://school.example:8765" << "";
    QTest::newRow("scheme in capitals") << "HTTPS://school.example" << "https://school.example" << "";
    QTest::newRow("IPv6 literal") << "http://[::1]:8765" << "http://[::1]:8765" << "";
    // The port is stored as a number: 08765 becomes 8765.
    QTest::newRow("port with leading zero") << "http://host:08765" << "http://host:8765" << "";
    QTest::newRow("empty") << "" << "" << "请输入服务器地址";
    // Unlike the lone slash above, a real path is refused and not cut off, so the user learns that
    // it would not be used.
    QTest::newRow("path") << "https://school.example:8765/kestrova" << "" << "不带路径";
    QTest::newRow("query") << "https://school.example?x=1" << "" << "不带路径";
    QTest::newRow("fragment") << "https://school.example#top" << "" << "不带路径";
    // Valid ports run from 1 to 65535; this row and the next lie just outside each end.
    QTest::newRow("port 0") << "https://school.example:0" << "" << "端口";
    QTest::newRow("port 65536") << "https://school.example:65536" << "" << "端口";
    QTest::newRow("port 99999999") << "https://school.example:99999999" << "" << "端口";
    QTest::newRow("port not a number") << "https://school.example:http" << "" << "端口";
    QTest::newRow("empty port") << "https://school.example:" << "" << "端口";
    QTest::newRow("file") << "file:///etc/passwd" << "" << "只支持 http 和 https";
    QTest::newRow("ftp") << "ftp://school.example" << "" << "只支持 http 和 https";
    QTest::newRow("no scheme") << "school.example:8765" << "" << "http:// 或 https://";
    QTest::newRow("space inside") << "https://school example:8765" << "" << "空格";
    QTest::newRow("full-width space") << "https://school.example:\u30008765" << "" << "空格";
    QTest::newRow("tab inside") << "https://school.example\t:8765" << "" << "空格";
    QTest::newRow("user and password") << "https://user:pw@school.example" << "" << "用户名";
    QTest::newRow("no host") << "https://:8765" << "" << "缺少服务器名";
    QTest::newRow("bad host") << "https://sch<ol>.example" << "" << "不是有效的主机名";
}

void TstServerSettings::addressCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QString, problem);
    QString why;
    // An accepted address comes back in its normalized form with no message. A refused one comes
    // back empty with the reason in why, of which the table gives only a telling part.
    QCOMPARE(ServerAddress::checked(typed, &why), saved);
    if (saved.isEmpty())
        QVERIFY2(why.contains(problem), qPrintable(why));
    else
        QVERIFY(why.isEmpty());
}

void TstServerSettings::savingKeepsEveryOtherLine_data()
{
    QTest::addColumn<QString>("site");       // SiteUrl before
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address");    // what the three hosts get
    QTest::addColumn<QString>("siteAfter");
    // With no site of its own, the site address takes the server's address, here without the typed
    // trailing slash.
    QTest::newRow("empty site follows") << "" << "https://school.example:8765/" << "https://school.example:8765"
                                        << "https://school.example:8765";
    // A site address that is already set belongs to the user and stays, even though the three
    // server hosts move elsewhere.
    QTest::newRow("own site kept") << "https://www.school.example" << "http://10.0.0.5:8765" << "http://10.0.0.5:8765"
                                   << "https://www.school.example";
    // An empty field is a valid choice here: it clears the three hosts, although the address check
    // itself refuses an empty text.
    QTest::newRow("empty goes offline") << "https://www.school.example" << "" << "" << "https://www.school.example";
}

void TstServerSettings::savingKeepsEveryOtherLine()
{
    QFETCH(QString, site);
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QFETCH(QString, siteAfter);
    TempProgramFolder folder(kConfig.arg(site));
    // Gives the dialog a known address to show when it opens. The snapshot is taken after this
    // write, so it already contains the old address.
    QVERIFY(ConfigFile::setValue("Server/ApiUrl", "http://old.example"));
    const QByteArray before = fileBytes(ConfigFile::fileName());

    QPointer<ServerSettingsDialog> dialog = new ServerSettingsDialog;
    QCOMPARE(part<QLineEdit>(dialog, "lineEdit_address")->text(), QStringLiteral("http://old.example"));
    // Connected before the click, since the signal may be sent while click is still running.
    QSignalSpy saved(dialog.data(), &ServerSettingsDialog::addressSaved);
    dialog->show();
    part<QLineEdit>(dialog, "lineEdit_address")->setText(typed);
    part<QPushButton>(dialog, "pushButton_save")->click();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.first().first().toString(), address);
    // Saving closes the dialog, and its deletion may need a turn of the event loop, so this waits
    // instead of checking once.
    QTRY_VERIFY(dialog.isNull());

    for (const char* key : {"Server/ApiUrl", "Server/PackageUrl", "Server/RecordUrl"})
        QCOMPARE(ConfigFile::value(key), address);
    QCOMPARE(ConfigFile::value("Server/SiteUrl"), siteAfter);
    // Only the lines of the keys set changed.
    QByteArray expected = before;
    // The expected file is built from the snapshot by exchanging whole lines. The key and the line
    // end are part of each pattern, so comments, the unknown OwnKey and the CRLF ends must come
    // out unchanged.
    expected.replace("ApiUrl=http://old.example\r\n", "ApiUrl=" + address.toLatin1() + "\r\n");
    expected.replace("PackageUrl=\r\n", "PackageUrl=" + address.toLatin1() + "\r\n");
    expected.replace("RecordUrl=\r\n", "RecordUrl=" + address.toLatin1() + "\r\n");
    // In the first row this turns the empty SiteUrl line into the new address; in the others both
    // sides are equal and nothing changes.
    expected.replace("SiteUrl=" + site.toLatin1() + "\r\n", "SiteUrl=" + siteAfter.toLatin1() + "\r\n");
    QCOMPARE(fileBytes(ConfigFile::fileName()), expected);
}

void TstServerSettings::refusedAddressWritesNothing()
{
    TempProgramFolder folder(kConfig.arg(QString()));
    const QByteArray before = fileBytes(ConfigFile::fileName());
    ServerSettingsDialog* dialog = new ServerSettingsDialog;
    // A refusal must leave the dialog open, and this pointer shows if it was deleted after all.
    QPointer<ServerSettingsDialog> alive = dialog;
    dialog->show();
    // One address for each kind of refusal: scheme, path, port above 65535 and a blank in the
    // host. The same dialog is used throughout, so a refusal must also leave it fit for the next
    // try.
    for (const char* typed : {"file:///etc/passwd", "https://school.example:8765/api", "https://school.example:70000",
                              "https://school .example"}) {
        part<QLineEdit>(dialog, "lineEdit_address")->setText(QString::fromUtf8(typed));
        part<QPushButton>(dialog, "pushButton_save")->click();
        // Checked before the label is read, because the label would be gone together with the
        // dialog.
        QVERIFY(alive);
        QVERIFY2(part<QLabel>(dialog, "label_status")->text().contains(QStringLiteral("未保存")), typed);
        QCOMPARE(fileBytes(ConfigFile::fileName()), before);
    }
    part<QPushButton>(dialog, "pushButton_cancel")->click();
    QTRY_VERIFY(alive.isNull());
    // Cancelling must not write the last refused text that is still in the field.
    QCOMPARE(fileBytes(ConfigFile::fileName()), before);
}

void TstServerSettings::testConnection_data()
{
    QTest::addColumn<HttpStandIn::Reply>("reply");
    QTest::addColumn<QString>("said");
    QTest::newRow("version") << HttpStandIn::Reply::ok("1.004\n") << "连接成功：服务器已应答，程序版本 1.004。";
    // 0.000 is a proper answer from a working server, but it means that no program update has been
    // released, so it gets a message of its own.
    QTest::newRow("nothing released") << HttpStandIn::Reply::ok("0.000") << "连接成功：服务器已应答（尚未发布程序更新）。";
    QTest::newRow("not found") << HttpStandIn::Reply::empty(404) << "服务器没有正常应答";
    // The body would pass as a version, so this row shows that the HTTP status decides first.
    QTest::newRow("server error") << HttpStandIn::Reply(500, "1.000") << "服务器没有正常应答";
    QTest::newRow("another web site") << HttpStandIn::Reply::ok("<html><body>welcome</body></html>") << "不是本程序的服务器";
    // The part that arrives before the break may look like a version; an incomplete reply must
    // still count as a failure.
    QTest::newRow("cut short") << HttpStandIn::Reply::truncated("1.000000") << "服务器没有正常应答";
    QTest::newRow("dropped") << HttpStandIn::Reply::drop() << "服务器没有正常应答";
    // The server takes the request and never replies, so only the dialog's own time limit can end
    // this row.
    QTest::newRow("no answer") << HttpStandIn::Reply::stall() << "没有应答";
}

// 测试连接 asks the typed address, not the saved one, and saves nothing.
void TstServerSettings::testConnection()
{
    QFETCH(HttpStandIn::Reply, reply);
    QFETCH(QString, said);
    TempProgramFolder folder(kConfig.arg(QString()));
    const QByteArray before = fileBytes(ConfigFile::fileName());
    HttpStandIn server;
    QVERIFY(server.isListening());
    server.route("GET", "/client/verProgram.php", reply);

    QPointer<ServerSettingsDialog> dialog = new ServerSettingsDialog;
    // 1.5 seconds keeps the row without an answer short and well inside the 10 seconds allowed for
    // the status text below.
    dialog->setTestTimeout(1500);
    dialog->show();
    // The trailing slash must be normalized away before the request path is added, or the server
    // would see a path that starts with two slashes.
    part<QLineEdit>(dialog, "lineEdit_address")->setText(server.baseUrlText() + QStringLiteral("/"));
    part<QPushButton>(dialog, "pushButton_test")->click();
    auto* status = part<QLabel>(dialog, "label_status");
    QTRY_VERIFY_WITH_TIMEOUT(status->text().contains(said), 10000);
    // The status can report on what a foreign server sent, so the label must not interpret any of
    // it as markup.
    QCOMPARE(status->textFormat(), Qt::PlainText);
    QCOMPARE(server.requests().first().path, QStringLiteral("/client/verProgram.php"));
    // A successful test is not a save: the typed address stays in the field only, and the file
    // keeps its bytes.
    QCOMPARE(fileBytes(ConfigFile::fileName()), before);
    dialog->close();
    QTRY_VERIFY(dialog.isNull());
}

// The window that the title bar's menu opens through the factory: the
// address field has the focus, Return saves, Escape closes.
void TstServerSettings::openedFromTheFactoryByKeys()
{
    TempProgramFolder folder(kConfig.arg(QString()));
    // Sets up the data services before the factory is asked to open a window; the loop at the end
    // clears the openers again.
    DataServicesInstaller::install(*TestStore::shared());
    ServiceDialogFactory::Request request;
    request.skinColor = QStringLiteral("80,153,2,255");
    QPointer<QWidget> dialog = ServiceDialogFactory::open(ServiceDialogFactory::ServerSettings, request);
    QVERIFY(dialog);
    // Keyboard focus belongs to the active window, so the focus check and the key presses have to
    // wait for it.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* address = part<QLineEdit>(dialog, "lineEdit_address");
    // Nothing was clicked before this, so the dialog itself must have put the focus in the address
    // field.
    QTRY_COMPARE(QApplication::focusWidget(), address);
    QTest::keyClicks(address, QStringLiteral("http://127.0.0.1:8765"));
    QTest::keyClick(address, Qt::Key_Return);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(ConfigFile::value("Server/ApiUrl"), QStringLiteral("http://127.0.0.1:8765"));

    // The second opening shows that a new dialog reads the saved address, and leaves one open for
    // the Escape check.
    dialog = ServiceDialogFactory::open(ServiceDialogFactory::ServerSettings, request);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(part<QLineEdit>(dialog, "lineEdit_address")->text(), QStringLiteral("http://127.0.0.1:8765"));
    // Sent to whichever widget has the focus, as a real key press would be, so it has to reach the
    // dialog from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(dialog.isNull());
    // The openers are static and would outlive this test, so each entry gets an empty one.
    for (ServiceDialogFactory::Entry entry : {ServiceDialogFactory::SubjectChooser, ServiceDialogFactory::Synchronization,
                                              ServiceDialogFactory::DataRepair, ServiceDialogFactory::Backup,
                                              ServiceDialogFactory::Feedback, ServiceDialogFactory::ServerSettings})
        ServiceDialogFactory::setOpener(entry, ServiceDialogFactory::Opener());
}

// The installed program talks to no server until a user sets one.
void TstServerSettings::shippedDefaultIsOffline()
{
    // The variable must name the source tree; if it is unset, the path begins at /tools and the
    // open below is expected to fail.
    QFile shipped(qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/default-config.ini"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    TempProgramFolder folder;
    QFile config(ConfigFile::fileName());
    // Truncating replaces any settings the temporary folder already has, so only the shipped lines
    // are checked.
    QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write(shipped.readAll());
    // Closing flushes the text to disk before ConfigFile reads it.
    config.close();
    for (const char* key : {"Server/ApiUrl", "Server/PackageUrl", "Server/RecordUrl", "Server/SiteUrl"}) {
        // The key has to be present and its value empty. Checking the value alone could let a key
        // that was left out of the shipped file go unnoticed.
        QVERIFY2(ConfigFile::contains(QLatin1String(key)), key);
        QVERIFY2(ConfigFile::value(QLatin1String(key)).isEmpty(), key);
    }
}

QTEST_MAIN(TstServerSettings)
#include "tst_serversettings.moc"

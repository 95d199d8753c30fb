#include <QtTest>

#include "ConfigFile.h"
#include "HttpStandIn.h"
#include "InstallStatsReport.h"
#include "LogoFile.h"
#include "MachineId.h"
#include "PictureBackground.h"
#include "PublicData.h"
#include "SampleBank.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "WelcomeWidget.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QNetworkProxy>
#include <QTcpServer>

// QFETCH and addColumn carry values in a QVariant, so the reply type has to be known to the meta
// type system. The macro must stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(HttpStandIn::Reply)

namespace {
// Holds one entry per message with its full text. logged() therefore matches a whole message, not
// a part of one.
QStringList g_messages;
QtMessageHandler g_previous = nullptr;

// Stores the message before handing it on, so it is recorded whatever the earlier handler does,
// and the usual test output still appears.
void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_messages.append(message);
    if (g_previous)
        g_previous(type, context, message);
}

bool logged(const QString& text)
{
    return g_messages.contains(text);
}

// Works out expected digests without going through WelcomeWidget::md5Hex, so the code under test
// is not compared with itself. The result is 32 lower-case hex digits.
QString md5(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// A port on loopback with nothing listening.
quint16 closedPort()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, so test runs side by side do not collide.
    server.listen(QHostAddress::LocalHost, 0);
    // The number has to be read while the server still listens, because serverPort() returns 0
    // after close().
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Searches the whole tree below the window by object name and type, and gives null if nothing
// matches. The names used in the tests are those set in the window's form, so renaming a widget
// there means changing them here too.
template <class T>
T* child(QWidget* window, const char* name)
{
    return window->findChild<T*>(QLatin1String(name));
}

const char kReportPath[] = "/client/clientInstallStats.php";
}

// QtTest runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row with init before each.
// initTestCase and cleanupTestCase run once around them all.
class TestWelcome : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void md5Hex_data();
    void md5Hex();
    void queryValuesAreEncodedOneByOne_data();
    void queryValuesAreEncodedOneByOne();
    void judging_data();
    void judging();
    void logoLookupIgnoresCase_data();
    void logoLookupIgnoresCase();

    void missingBankIsNotOpened();
    void readOnlyBankBecomesWritable();
    void settingsReachSplashAndPublicData_data();
    void settingsReachSplashAndPublicData();
    void editionLogo_data();
    void editionLogo();
    void missingEditionRowLeavesTitleEmpty();
    void dragFollowsLeftButtonOnly();
    void backgroundDecodedWhenFirstPainted();

    void reportRequestAndReply_data();
    void reportRequestAndReply();
    void reportWithoutService_data();
    void reportWithoutService();
};

void TestWelcome::initTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // Building the bank here makes a failure show up once with a clear text. QtTest then skips the
    // test functions, which would otherwise fail one by one.
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
    g_previous = qInstallMessageHandler(capture);
}

void TestWelcome::cleanupTestCase()
{
    qInstallMessageHandler(g_previous);
}

void TestWelcome::init()
{
    // Without this, a message such as 提交失败 from an earlier row would satisfy the waits in a later
    // one before its own reply had come.
    g_messages.clear();
}

void TestWelcome::md5Hex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    QTest::newRow("empty") << QString() << QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
    QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
    // The letter é is the single byte E9 in Latin-1 but C3 A9 in UTF-8. Only hashing the Latin-1
    // form gives the expected digest.
    QTest::newRow("Latin-1 byte") << QStringLiteral("\u00e9") << md5(QByteArray("\xe9"));
}

void TestWelcome::md5Hex()
{
    QFETCH(QString, text);
    QFETCH(QString, hex);
    QCOMPARE(WelcomeWidget::md5Hex(text), hex);
}

void TestWelcome::queryValuesAreEncodedOneByOne_data()
{
    QTest::addColumn<QString>("editionId");
    QTest::addColumn<QByteArray>("encoded");
    // Each expected text ends in "&", which pins the end of the value as well as its start.
    QTest::newRow("plain") << QStringLiteral("K2027LCYS01K") << QByteArray("sysTypeISN=K2027LCYS01K&");
    QTest::newRow("blank") << QStringLiteral("K 2027") << QByteArray("sysTypeISN=K%202027&");
    // Non-ASCII text goes out as percent-encoded UTF-8, three bytes for each of these characters:
    // 临 is E4 B8 B4 and 床 is E5 BA 8A.
    QTest::newRow("Chinese") << QStringLiteral("临床") << QByteArray("sysTypeISN=%E4%B8%B4%E5%BA%8A&");
    // Left as they are, "&" and "=" would start a second dlsId parameter and "#" would cut off the
    // rest as a fragment. They must come out as %26, %3D and %23.
    QTest::newRow("delimiters") << QStringLiteral("a&dlsId=9#x") << QByteArray("sysTypeISN=a%26dlsId%3D9%23x&");
}

void TestWelcome::queryValuesAreEncodedOneByOne()
{
    QFETCH(QString, editionId);
    QFETCH(QByteArray, encoded);
    InstallStatsReport::Values values;
    // A bare plus sign in a query is often read as a blank, so the ID is expected as m%2B1.
    values.machineId = QStringLiteral("m+1");
    values.editionCode = QStringLiteral("Y");
    values.editionId = editionId;
    values.logoType = 3;
    // The base address ends in a slash and the report path starts with one. The exact path
    // comparison below shows that they are joined without doubling it. Nothing is sent to this
    // address.
    const QString url = InstallStatsReport::requestUrl(QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("Sign"), values);
    const QUrl parsed(url, QUrl::TolerantMode);
    QVERIFY(parsed.isValid());
    QCOMPARE(parsed.path(), QString::fromLatin1(kReportPath));
    // FullyEncoded shows the query as it would travel. The default form decodes some escapes,
    // which would hide the difference these rows are about.
    QVERIFY2(parsed.query(QUrl::FullyEncoded).toLatin1().contains(encoded), qPrintable(parsed.query(QUrl::FullyEncoded)));
    // The key is the digest of the signing text, edition code and edition ID joined raw, before
    // percent-encoding: "SignYK2027LCYS01K" in the plain row. The one arg() call fills only the
    // lowest marker, %1, so the "%2" inside "m%2B1" stays as it is.
    QVERIFY(parsed.query(QUrl::FullyEncoded).startsWith(
        QStringLiteral("key=%1&source=client&ID=m%2B1&type=0&sysTypeGoods=Y&")
            .arg(md5(QByteArray("SignY") + editionId.toLatin1()))));
    QVERIFY(parsed.query(QUrl::FullyEncoded).endsWith(QLatin1String("&dlsId=3")));
}

void TestWelcome::judging_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("10") << int(QNetworkReply::NoError) << QByteArray("10") << true;
    QTest::newRow("0") << int(QNetworkReply::NoError) << QByteArray("0") << true;
    QTest::newRow("1") << int(QNetworkReply::NoError) << QByteArray("1") << false;
    QTest::newRow("empty") << int(QNetworkReply::NoError) << QByteArray() << false;
    // The literal is split because "\00" would be read as one octal escape. The length 3 keeps the
    // bytes '1', NUL and '0' together. The refusal shows that the 0 behind the NUL does not count.
    QTest::newRow("0 after NUL") << int(QNetworkReply::NoError) << QByteArray("1\0" "0", 3) << false;
    // The body holds zeros, yet the network error alone is enough to refuse it.
    QTest::newRow("HTTP 500 with 0") << int(QNetworkReply::InternalServerError) << QByteArray("500 error 0") << false;
    QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << QByteArray() << false;
}

void TestWelcome::judging()
{
    QFETCH(int, error);
    QFETCH(QByteArray, body);
    QFETCH(bool, accepted);
    QCOMPARE(InstallStatsReport::isAccepted(QNetworkReply::NetworkError(error), InstallStatsReport::replyText(body)),
             accepted);
}

void TestWelcome::logoLookupIgnoresCase_data()
{
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<QString>("asked");
    // The expected result is the spelling found on disk, not the one asked for, because on a
    // case-sensitive file system only that spelling opens the file. An empty text means not found.
    QTest::addColumn<QString>("found");
    QTest::newRow("same spelling") << QStringLiteral("Logo/logo.png") << QStringLiteral("Logo/logo.png") << QStringLiteral("Logo/logo.png");
    QTest::newRow("folder case") << QStringLiteral("Logo/logo.png") << QStringLiteral("logo/logo.png") << QStringLiteral("Logo/logo.png");
    QTest::newRow("file case") << QStringLiteral("LOGO/BigLogo.PNG") << QStringLiteral("Logo/biglogo.png") << QStringLiteral("LOGO/BigLogo.PNG");
    QTest::newRow("missing") << QStringLiteral("Logo/other.png") << QStringLiteral("Logo/logo.png") << QString();
    // Creating x.png below it turns Logo/logo.png into a folder, so the name matches but there is
    // no file to return.
    QTest::newRow("a folder is no file") << QStringLiteral("Logo/logo.png/x.png") << QStringLiteral("Logo/logo.png") << QString();
    // The file itself exists, so it is the ".." part that must make the lookup come back empty.
    QTest::newRow("no climbing out") << QStringLiteral("Logo/logo.png") << QStringLiteral("../Logo/logo.png") << QString();
}

void TestWelcome::logoLookupIgnoresCase()
{
    QFETCH(QString, onDisk);
    QFETCH(QString, asked);
    QFETCH(QString, found);
    TempProgramFolder folder;
    // Opening a file for writing does not create its folders. For "Logo/logo.png/x.png" this makes
    // "Logo/logo.png" first.
    QVERIFY(QDir(folder.path()).mkpath(QFileInfo(onDisk).path()));
    QFile file(folder.filePath(onDisk));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(LogoFile::find(asked), found);
}

void TestWelcome::missingBankIsNotOpened()
{
    TempProgramFolder folder;
    // The data folder exists but is empty, so the failure comes from the missing bank and not from
    // a missing folder.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("data")));
    WelcomeWidget splash(*TestStore::shared());
    QCOMPARE(splash.initData(QStringLiteral("./data")), -1);
    QVERIFY(logged(QStringLiteral("修改文件属性失败.")));
    // The inner quotation marks belong to the match. They are the form in which QDebug prints a
    // QString.
    QVERIFY(logged(QStringLiteral("filePath: \"./data/MedicalDB.db\"")));
    QVERIFY(!splash.isVisible());
}

void TestWelcome::readOnlyBankBecomesWritable()
{
    TempProgramFolder folder;
    QVERIFY(SampleBank::installInto(folder.path()));
    const QString bank = folder.filePath(QStringLiteral("data/MedicalDB.db"));
    // setPermissions replaces the whole set, so leaving out the write flags makes the bank
    // read-only before initData sees it.
    QVERIFY(QFile::setPermissions(bank, QFile::ReadOwner | QFile::ReadGroup));
    WelcomeWidget splash(*TestStore::shared());
    QCOMPARE(splash.initData(QStringLiteral("./data")), 1);
    QVERIFY(QFileInfo(bank).permissions() & QFile::WriteOwner);
    QVERIFY(logged(QStringLiteral("修改文件属性成功.")));
    // The test never calls show(), so a visible window means that a successful initData showed it.
    // After a failed one it stays hidden, as missingBankIsNotOpened checks.
    QVERIFY(splash.isVisible());
    QVERIFY(child<QLabel>(&splash, "label_text")->isVisible());
}

void TestWelcome::backgroundDecodedWhenFirstPainted()
{
    WelcomeWidget splash(*TestStore::shared());
    QWidget* area = child<QWidget>(&splash, "widget");
    auto* background = area->findChild<PictureBackground*>();
    QVERIFY(background);
    // Building the window must not decode the picture yet. This has to be checked before grab(),
    // which paints.
    QVERIFY(!background->isDecoded());

    // grab() renders the widget into a pixmap without showing it, and so causes the first paint.
    const QImage drawn = area->grab().toImage();
    QVERIFY(background->isDecoded());
    QImage picture(QStringLiteral(":/Welcome/images/Welcome/beijing.jpg"));
    QVERIFY(!picture.isNull());
    // scaled() ignores the aspect ratio by default, so the picture is stretched to the exact size
    // of the area and both images share the same coordinates.
    picture = picture.scaled(area->size());
    // A point no label or button covers shows the picture as it is.
    for (const QPoint& point : {QPoint(100, 450), QPoint(900, 100)}) {
        const QColor want = picture.pixelColor(point), got = drawn.pixelColor(point);
        // Scaling may round differently in the two images, so each colour channel may be off by 2:
        // 120 against 122 passes, 120 against 123 does not.
        QVERIFY2(qAbs(want.red() - got.red()) <= 2 && qAbs(want.green() - got.green()) <= 2
                     && qAbs(want.blue() - got.blue()) <= 2,
                 qPrintable(QStringLiteral("%1 drawn, %2 in the picture").arg(got.name(), want.name())));
    }
}

void TestWelcome::settingsReachSplashAndPublicData_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("synchronisation");
    QTest::addColumn<QString>("skinColor");
    QTest::addColumn<QString>("skinImage");
    QTest::addColumn<QString>("contact");

    // An empty settings text adds nothing to the default configuration, so this row pins the
    // fallback values. Synchronisation is on when the key is absent, empty or 1, and off in the
    // row with 0.
    QTest::newRow("all missing") << QString() << true << QStringLiteral("80,153,2,255") << QString() << QString();
    // The doubled backslash writes the two characters \n into the settings file. They stand for a
    // line break between the contact lines, which the label is expected to show as a tab.
    QTest::newRow("switch 0, skin, two-line contact")
        << QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n[QuestionCell]\r\nSkinColor=\"0,132,255,255\"\r\nSkinImage=green\r\n"
                          "[ContactUs]\r\nContact1=热线 400\\nQQ 10000\r\n[ProxyUI]\r\nProxyButtonText1=服务一\r\n")
        << false << QStringLiteral("0,132,255,255") << QStringLiteral("green") << QStringLiteral("热线 400\tQQ 10000");
    QTest::newRow("switch empty") << QStringLiteral("[AppModel]\r\nIsDataSycnchronization=\r\n") << true
                                  << QStringLiteral("80,153,2,255") << QString() << QString();
    QTest::newRow("switch 1") << QStringLiteral("[AppModel]\r\nIsDataSycnchronization=1\r\n") << true
                              << QStringLiteral("80,153,2,255") << QString() << QString();
}

void TestWelcome::settingsReachSplashAndPublicData()
{
    QFETCH(QString, settings);
    QFETCH(bool, synchronisation);
    QFETCH(QString, skinColor);
    QFETCH(QString, skinImage);
    QFETCH(QString, contact);
    TempProgramFolder folder(TempProgramFolder::defaultConfig() + settings);
    QVERIFY(SampleBank::installInto(folder.path()));
    PublicData* publicData = PublicData::getPublicData();
    // Starting from the opposite of the expected value makes sure a pass means that initData set
    // the flag, not that it happened to be right already.
    publicData->isDataSynchronization = !synchronisation;

    WelcomeWidget splash(*TestStore::shared());
    QCOMPARE(splash.initData(QStringLiteral("./data")), 1);
    QCOMPARE(publicData->isDataSynchronization, synchronisation);
    QCOMPARE(splash.skinColor(), skinColor);
    QCOMPARE(splash.skinImage(), skinImage);
    QCOMPARE(child<QLabel>(&splash, "label_ContactUs")->text(), contact);
    // Just the second row sets this key. The rows after it expect an empty text again, so a value
    // left over in PublicData would fail them.
    QCOMPARE(publicData->proxyButtonText1, settings.contains(QStringLiteral("服务一")) ? QStringLiteral("服务一") : QString());
    // The bank's rows.
    QCOMPARE(child<QLabel>(&splash, "label_title")->text(), QStringLiteral("2027 临床执业医师 题库"));
    QCOMPARE(publicData->keMu, QStringLiteral("LCYS"));
    // Only the start is checked: the text must look like a JSON array holding at least one object.
    QVERIFY(publicData->dataSynchronization.startsWith(QLatin1String("[{")));
    QCOMPARE(publicData->machineId, MachineId::value());
}

void TestWelcome::editionLogo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("logoPath");
    // With Type=1 the built-in picture wins although biglogo.png is there, and no logo path is
    // reported.
    QTest::newRow("partner, file present") << 1 << true
        << QStringLiteral("border-image: url(:/Welcome/images/Welcome/varnhallogo.png);") << QString();
    QTest::newRow("maker, file present") << 0 << true << QStringLiteral("border-image: url(Logo/biglogo.png);")
                                         << QStringLiteral("Logo/biglogo.png");
    // With Type=0 the file is preferred. Without it the style falls back to a built-in picture and
    // logoImagePath() stays empty.
    QTest::newRow("maker, no file") << 0 << false
        << QStringLiteral("border-image: url(:/Welcome/images/Welcome/logo.png);") << QString();
}

void TestWelcome::editionLogo()
{
    QFETCH(int, type);
    QFETCH(bool, withFile);
    QFETCH(QString, style);
    QFETCH(QString, logoPath);
    TempProgramFolder folder(TempProgramFolder::defaultConfig() + QStringLiteral("[Logo]\r\nType=%1\r\n").arg(type));
    QVERIFY(SampleBank::installInto(folder.path()));
    if (withFile) {
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Logo")));
        QImage logo(60, 16, QImage::Format_ARGB32);
        logo.fill(Qt::blue);
        QVERIFY(logo.save(folder.filePath(QStringLiteral("Logo/biglogo.png"))));
    }
    WelcomeWidget splash(*TestStore::shared());
    QCOMPARE(splash.initData(QStringLiteral("./data")), 1);
    QCOMPARE(child<QLabel>(&splash, "label_logo")->styleSheet(), style);
    QCOMPARE(splash.logoImagePath(), logoPath);
}

void TestWelcome::missingEditionRowLeavesTitleEmpty()
{
    TempProgramFolder folder;
    QVERIFY(SampleBank::installInto(folder.path()));
    SqliteClass* store = TestStore::shared();
    // The bank is opened here through the same shared store that the splash uses later, just to
    // remove one row. The results expected of a good call differ: 2 from openDB, 0 from execSql.
    QCOMPARE(store->openDB(QStringLiteral("./data"), ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
    QCOMPARE(store->execSql(QStringLiteral("delete from sysConfig where key='sysTypeISN'")), 0);

    // Declared before the splash so that it is destroyed after it. The server then outlives the
    // window that sends to it.
    HttpStandIn server;
    // The port is known only once the server exists, so the address is added to the settings
    // afterwards. It has to be there before initData starts the report.
    ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), server.baseUrlText());
    server.route("GET", QString::fromLatin1(kReportPath), HttpStandIn::Reply::ok("1"));
    WelcomeWidget splash(*TestStore::shared());
    QCOMPARE(splash.initData(QStringLiteral("./data")), 1);
    QCOMPARE(child<QLabel>(&splash, "label_title")->text(), QString());
    // The request goes out asynchronously, so the macro keeps the event loop running until it
    // arrives or the time is up. A missing edition ID must not stop the report; it is sent with an
    // empty value.
    QTRY_COMPARE(server.requestCount(), 1);
    QCOMPARE(server.lastRequest().queryValue(QStringLiteral("sysTypeISN")), QString());
}

void TestWelcome::dragFollowsLeftButtonOnly()
{
    WelcomeWidget splash(*TestStore::shared());
    splash.show();
    const QPoint start = splash.pos();
    const auto drag = [&](Qt::MouseButton button) {
        const QPoint from(500, 300);
        const QPoint global = splash.mapToGlobal(from);
        const QPoint by(30, -20);
        // sendEvent delivers at once, so by the time drag() returns the window has handled the
        // press, move and release.
        QMouseEvent press(QEvent::MouseButtonPress, from, global, button, button, Qt::NoModifier);
        QApplication::sendEvent(&splash, &press);
        // In a move event button() is NoButton, and the held button appears only in buttons(). A
        // handler that tests button() here would never see the drag.
        QMouseEvent move(QEvent::MouseMove, from + by, global + by, Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(&splash, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, from + by, global + by, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&splash, &release);
    };
    // The right button goes first because it must leave the window in place. The same start point
    // then serves for the left drag, which moves it by (30, -20).
    drag(Qt::RightButton);
    QCOMPARE(splash.pos(), start);
    drag(Qt::LeftButton);
    QCOMPARE(splash.pos(), start + QPoint(30, -20));
}

void TestWelcome::reportRequestAndReply_data()
{
    QTest::addColumn<HttpStandIn::Reply>("reply");
    QTest::addColumn<QString>("installType");  // Logo/IsUseType before
    QTest::addColumn<bool>("accepted");

    QTest::newRow("10 accepted") << HttpStandIn::Reply::ok("10") << QString() << true;
    // A report is sent again even though an earlier one was accepted. It then carries type=1
    // instead of 0.
    QTest::newRow("already reported") << HttpStandIn::Reply::ok("0") << QStringLiteral("1") << true;
    QTest::newRow("1 refused") << HttpStandIn::Reply::ok("1") << QString() << false;
    QTest::newRow("empty refused") << HttpStandIn::Reply::empty() << QString() << false;
    QTest::newRow("HTTP 500 with a 0") << HttpStandIn::Reply(500, "Error 500 on line 40") << QString() << false;
    QTest::newRow("dropped connection") << HttpStandIn::Reply::drop() << QString() << false;
}

void TestWelcome::reportRequestAndReply()
{
    QFETCH(HttpStandIn::Reply, reply);
    QFETCH(QString, installType);
    QFETCH(bool, accepted);
    HttpStandIn server;
    // The route and the address must both be in place before initData, because that call starts
    // the request.
    server.route("GET", QString::fromLatin1(kReportPath), reply);
    // The replacement depends on the default text holding exactly "ApiUrl=\r\n"; if that line
    // changes, no address is filled in. IsUseType has to follow the [Logo] header directly to land
    // in that section.
    TempProgramFolder folder(TempProgramFolder::defaultConfig().replace(QStringLiteral("ApiUrl=\r\n"),
                                                                        QStringLiteral("ApiUrl=%1\r\n").arg(server.baseUrlText()))
                             + QStringLiteral("[Logo]\r\nType=4\r\n")
                             + (installType.isEmpty() ? QString() : QStringLiteral("IsUseType=%1\r\n").arg(installType)));
    QVERIFY(SampleBank::installInto(folder.path()));

    WelcomeWidget splash(*TestStore::shared());
    QCOMPARE(splash.initData(QStringLiteral("./data")), 1);
    // Waiting for either outcome lets a wrong one fail at the comparison below right away, instead
    // of running into the timeout.
    QTRY_VERIFY(logged(QStringLiteral("提交完成")) || logged(QStringLiteral("提交失败")));
    QCOMPARE(logged(QStringLiteral("提交完成")), accepted);

    // Qt may repeat a GET when the connection is dropped, so the count is not fixed and the first
    // request is the one examined.
    QVERIFY(server.requestCount() >= 1);
    const HttpStandIn::Request request = server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QString::fromLatin1(kReportPath));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    const QString signing = ConfigFile::value(QStringLiteral("Server/StatsKey"));
    QCOMPARE(request.queryValue(QStringLiteral("key")), md5((signing + QStringLiteral("Y") + QStringLiteral("K2027LCYS01K")).toLatin1()));
    QCOMPARE(request.queryValue(QStringLiteral("source")), QStringLiteral("client"));
    QCOMPARE(request.queryValue(QStringLiteral("ID")), MachineId::value());
    // The value stored before the start is sent on, with 0 standing in for a missing one.
    QCOMPARE(request.queryValue(QStringLiteral("type")), installType.isEmpty() ? QStringLiteral("0") : installType);
    QCOMPARE(request.queryValue(QStringLiteral("sysTypeGoods")), QStringLiteral("Y"));
    QCOMPARE(request.queryValue(QStringLiteral("sysTypeISN")), QStringLiteral("K2027LCYS01K"));
    QCOMPARE(request.queryValue(QStringLiteral("dlsId")), QStringLiteral("4"));
    // The seven parameters are the ones compared above, so this catches an extra one.
    QCOMPARE(request.queryItems().size(), 7);

    // Only an accepted report stores 1. After a refusal the setting keeps its former value, or
    // stays empty.
    QCOMPARE(ConfigFile::value(QStringLiteral("Logo/IsUseType")),
             accepted ? QStringLiteral("1") : installType);
}

void TestWelcome::reportWithoutService_data()
{
    QTest::addColumn<QString>("apiUrl");
    QTest::newRow("offline (no address)") << QString();
    // The port is picked while the table is filled and is closed again before the row runs, so the
    // connection is refused.
    QTest::newRow("connection refused") << QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
}

void TestWelcome::reportWithoutService()
{
    QFETCH(QString, apiUrl);
    TempProgramFolder folder(TempProgramFolder::defaultConfig().replace(QStringLiteral("ApiUrl=\r\n"),
                                                                        QStringLiteral("ApiUrl=%1\r\n").arg(apiUrl)));
    QVERIFY(SampleBank::installInto(folder.path()));
    WelcomeWidget splash(*TestStore::shared());
    QCOMPARE(splash.initData(QStringLiteral("./data")), 1);
    QTRY_VERIFY(logged(QStringLiteral("提交失败")));
    bool errorLogged = false;
    // Only the prefix is compared, because the rest of the message depends on the kind of failure.
    for (const QString& message : qAsConst(g_messages))
        errorLogged = errorLogged || message.startsWith(QLatin1String("error: "));
    QVERIFY(errorLogged);
    // The key must be absent, not merely empty, so that a failed attempt leaves no trace of a
    // report in the settings.
    QVERIFY(!ConfigFile::contains(QStringLiteral("Logo/IsUseType")));
}

// Widgets need a QApplication, which this macro creates. The moc output is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestWelcome)
#include "tst_welcome.moc"

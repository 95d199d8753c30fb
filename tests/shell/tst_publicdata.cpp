/*
 * Covers PublicData: its initial values, the lighter colour, the settings it stores through
 * Config.ini, the request headers and the shared instance. Settings are written through PublicData
 * and through ConfigFile and read back through either, because both work on the same file and must
 * agree on its encoding. Tests that touch the file create a TempProgramFolder first. Apart from
 * the last one, the tests that need an object use a local PublicData, so no state passes between
 * them.
 */
#include <QtTest>

#include "ConfigFile.h"
#include "PublicData.h"
#include "TempProgramFolder.h"

#include <QNetworkRequest>

class TestPublicData : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void lighterColour_data();
    void lighterColour();
    void synchronisationSwitch_data();
    void synchronisationSwitch();
    void configValues();
    void chineseValuesSurviveWritesFromBothWriters();
    void requestHeaders();
    void sharedInstance();
};

void TestPublicData::defaults()
{
    PublicData data;
    QCOMPARE(data.logoDir, QStringLiteral("Logo"));
    QCOMPARE(data.logoPath, QStringLiteral("Logo/logo.png"));
    QCOMPARE(data.bigLogoPath, QStringLiteral("Logo/biglogo.png"));
    QCOMPARE(data.proxyButtonPath, QStringLiteral("Logo/ProxyButton"));
    // The list holds addresses, so the loop inspects the members themselves and not copies.
    for (const QString* text : {&data.proxyButtonText1, &data.proxyButtonText2, &data.proxyButtonText3,
                                &data.machineId, &data.keMu, &data.dataSynchronization,
                                &data.userMobile, &data.userIdCard})
        QVERIFY(text->isEmpty());
    QCOMPARE(data.isDataSynchronization, false);
    QCOMPARE(data.logoType, 0);
    QCOMPARE(data.agentId, 0);
}

void TestPublicData::lighterColour_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("lighter");
    // Red and green each gain 20, 80 + 20 = 100 and 153 + 20 = 173, while blue and alpha stay as
    // they are.
    QTest::newRow("default skin") << "80,153,2,255" << "100,173,2,255";
    // 270 and 260 are both cut to 255.
    QTest::newRow("capped red and green") << "250,240,10,255" << "255,255,10,255";
    // With fewer than four parts the result is opaque black, with nothing added.
    QTest::newRow("empty") << "" << "0,0,0,255";
    QTest::newRow("three parts") << "10,20,30" << "0,0,0,255";
    QTest::newRow("blue and alpha uncapped") << "240,250,300,400" << "255,255,300,400";
    // A part that is not a number counts as 0, so red and green become 20.
    QTest::newRow("letters") << "a,b,c,d" << "20,20,0,0";
    QTest::newRow("fifth part ignored") << "1,2,3,4,5" << "21,22,3,4";
    QTest::newRow("empty piece counts") << "1,,3,4" << "21,20,3,4";
    // There is no lower bound: -30 + 20 stays at -10.
    QTest::newRow("negative") << "-30,-5,-1,-2" << "-10,15,-1,-2";
    // The parts are read as decimal, so 010 is ten and gives 30; read as octal it would give 28.
    QTest::newRow("leading zeros dropped") << "007,010,002,0255" << "27,30,2,255";
    // This is the largest 32-bit int, so adding 20 in that type would overflow before the cap
    // could apply.
    QTest::newRow("huge red") << "2147483647,0,0,0" << "255,20,0,0";
}

void TestPublicData::lighterColour()
{
    QFETCH(QString, colour);
    QFETCH(QString, lighter);
    PublicData data;
    QCOMPARE(data.getLighterColor(colour), lighter);
}

void TestPublicData::synchronisationSwitch_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("stored");
    QTest::newRow("off") << false << "0";
    QTest::newRow("on") << true << "1";
}

void TestPublicData::synchronisationSwitch()
{
    QFETCH(bool, on);
    QFETCH(QString, stored);
    TempProgramFolder folder;
    PublicData data;
    // Starts from the opposite value, so the check below fails if the setter leaves the member
    // alone.
    data.isDataSynchronization = !on;
    data.setDataSynchronization(on);
    QCOMPARE(data.isDataSynchronization, on);
    // The key has to match letter for letter, in exactly this spelling. The switch is stored as
    // "0" or "1", not as "false" or "true".
    QCOMPARE(ConfigFile::value(QStringLiteral("AppModel/IsDataSycnchronization")), stored);
}

void TestPublicData::configValues()
{
    TempProgramFolder folder;
    PublicData data;
    // A key that does not exist reads as an empty string.
    QCOMPARE(data.getConfigValue(QStringLiteral("Nothing/Here")), QString());
    PublicData::setConfigValue(QStringLiteral("Data/DBPath"), QStringLiteral("./data/西药"));
    QCOMPARE(data.getConfigValue(QStringLiteral("Data/DBPath")), QStringLiteral("./data/西药"));
    // A missing file reads as empty and the first write creates it.
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("Config.ini"))));
    // The same object returned a value for this key a moment ago, so an empty result shows that
    // the file is read again and no old value is kept.
    QCOMPARE(data.getConfigValue(QStringLiteral("Data/DBPath")), QString());
    PublicData::setConfigValue(QStringLiteral("Remove/Type"), QStringLiteral("0"));
    QCOMPARE(ConfigFile::value(QStringLiteral("Remove/Type")), QStringLiteral("0"));
}

// Both writers must use the same codec, or values nobody wrote come back
// as garbage after the next write.
void TestPublicData::chineseValuesSurviveWritesFromBothWriters()
{
    // In the file the contact text contains a backslash followed by n; reading turns that into a
    // real line feed, as the comparison further down expects.
    TempProgramFolder folder(QStringLiteral(
        "[ContactUs]\r\nContact1=客服电话 400-000\\n工作日 9:00-17:00\r\n"
        "[ProxyUI]\r\nProxyButtonText1=在线课程\r\nProxyButtonText2=考试资讯\r\n"
        "[Version]\r\nDBVersion=中西医结合 2.1\r\n"
        "[AppModel]\r\nmodel=1\r\n"));
    QVERIFY(folder.isValid());
    PublicData data;
    // The five writes alternate between the two writers, so each of them has to read and rewrite
    // what the other left. The contact, proxy and version entries are not written by either, and
    // would show a codec mismatch.
    data.setDataSynchronization(true);
    QVERIFY(ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("0")));
    PublicData::setConfigValue(QStringLiteral("QuestionCell/SkinColor"), QStringLiteral("0,132,255,255"));
    QVERIFY(ConfigFile::setValue(QStringLiteral("Remove/Type"), QStringLiteral("1")));
    data.setDataSynchronization(false);

    QCOMPARE(ConfigFile::value(QStringLiteral("ContactUs/Contact1")), QStringLiteral("客服电话 400-000\n工作日 9:00-17:00"));
    QCOMPARE(data.getConfigValue(QStringLiteral("ProxyUI/ProxyButtonText1")), QStringLiteral("在线课程"));
    QCOMPARE(data.getConfigValue(QStringLiteral("ProxyUI/ProxyButtonText2")), QStringLiteral("考试资讯"));
    QCOMPARE(ConfigFile::value(QStringLiteral("Version/DBVersion")), QStringLiteral("中西医结合 2.1"));
    QCOMPARE(ConfigFile::value(QStringLiteral("AppModel/model")), QStringLiteral("0"));
    // Switched on first and off last, so the final write counts.
    QCOMPARE(ConfigFile::value(QStringLiteral("AppModel/IsDataSycnchronization")), QStringLiteral("0"));
    QCOMPARE(data.getConfigValue(QStringLiteral("QuestionCell/SkinColor")), QStringLiteral("0,132,255,255"));

    // The file itself is still GB2312 text, not escapes.
    QFile f(folder.filePath(QStringLiteral("Config.ini")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Reading back through the same codec could hide a wrong encoding, so the raw bytes are
    // compared as well.
    QVERIFY(bytes.contains(QTextCodec::codecForName("GB2312")->fromUnicode(QStringLiteral("在线课程"))));
    QVERIFY(!bytes.contains("\\x"));
}

void TestPublicData::requestHeaders()
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1/")));
    PublicData::setRequestHeaders(request);
    // The list is compared as a whole, so an extra header or another order fails too. The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments. The
    // request is not sent.
    QCOMPARE(request.rawHeaderList(), (QList<QByteArray>{"tarnelct", "tarnelver"}));
    QCOMPARE(request.rawHeader("tarnelct"), QByteArray("client"));
    QCOMPARE(request.rawHeader("tarnelver"), QByteArray("14.046"));
}

void TestPublicData::sharedInstance()
{
    PublicData* first = PublicData::getPublicData();
    QVERIFY(first);
    // Without a parent no other QObject deletes it, so the pointer stays usable for later callers.
    QVERIFY(!first->parent());
    // These values remain in the shared object for the rest of the process, so a test added after
    // this one would find them there.
    first->keMu = QStringLiteral("301");
    first->agentId = 282;
    PublicData* second = PublicData::getPublicData();
    QCOMPARE(second, first);
    QCOMPARE(second->keMu, QStringLiteral("301"));
    QCOMPARE(second->agentId, 282);
}

QTEST_GUILESS_MAIN(TestPublicData)
#include "tst_publicdata.moc"

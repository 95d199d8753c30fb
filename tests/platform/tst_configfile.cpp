#include <QtTest>

#include "ConfigFile.h"
#include "TempProgramFolder.h"

class TestConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void chineseValuesSurviveWrites();
};

// Chinese values in sections nobody touches must come back unchanged after
// several writes, which breaks as soon as one writer uses another codec.
void TestConfigFile::chineseValuesSurviveWrites()
{
    TempProgramFolder folder(QStringLiteral(
        "[ContactUs]\r\nContact1=客服电话 400-000\r\n"
        "[ProxyUI]\r\nProxyButtonText1=在线课程\r\n"
        "[Data]\r\nDBPath=./data\r\n"
        "[QuestionCell]\r\nSkinColor=81,153,2,255\r\n"));
    QVERIFY(folder.isValid());
    QVERIFY(ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("0")));
    QVERIFY(ConfigFile::setValue(QStringLiteral("Remove/Type"), QStringLiteral("2")));
    QVERIFY(ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("1")));
    QCOMPARE(ConfigFile::value(QStringLiteral("ContactUs/Contact1")), QStringLiteral("客服电话 400-000"));
    QCOMPARE(ConfigFile::value(QStringLiteral("ProxyUI/ProxyButtonText1")), QStringLiteral("在线课程"));
    QCOMPARE(ConfigFile::value(QStringLiteral("AppModel/model")), QStringLiteral("1"));
    QCOMPARE(ConfigFile::value(QStringLiteral("Missing/Key")), QString());
    // Hand-written files carry unquoted colours.
    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/SkinColor")), QStringLiteral("81,153,2,255"));
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"

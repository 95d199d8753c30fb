#include <QtTest>

#include "ConfigFile.h"
#include "TempProgramFolder.h"

class TestConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void chineseValuesSurviveWrites();
    void utf8FileIsReadAndWrittenBackAsGb2312();
    void unchangedValueLeavesFileAlone();
    void modeIsOwnerOnlyAndKept();
    void hugeValueIsCut();
};

namespace {
QByteArray configBytes()
{
    QFile f(ConfigFile::fileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeConfig(const QByteArray& bytes)
{
    QFile f(ConfigFile::fileName());
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
}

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

// A Linux editor saves UTF-8; the first start must neither misread it nor
// turn its Chinese into garbage when it writes its own key.
void TestConfigFile::utf8FileIsReadAndWrittenBackAsGb2312()
{
    TempProgramFolder folder;
    QVERIFY(writeConfig(QStringLiteral("[ContactUs]\nContact1=客服：400-000\n[AppModel]\nmodel=1\n").toUtf8()));
    QCOMPARE(ConfigFile::value(QStringLiteral("ContactUs/Contact1")), QStringLiteral("客服：400-000"));
    QVERIFY(ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("0")));
    const QByteArray bytes = configBytes();
    QVERIFY(bytes.contains(QTextCodec::codecForName("GB2312")->fromUnicode(QStringLiteral("客服：400-000"))));
    QCOMPARE(ConfigFile::value(QStringLiteral("ContactUs/Contact1")), QStringLiteral("客服：400-000"));
    QCOMPARE(ConfigFile::value(QStringLiteral("AppModel/model")), QStringLiteral("0"));
}

void TestConfigFile::unchangedValueLeavesFileAlone()
{
    TempProgramFolder folder;
    // Spelled as no writer would spell it: a rewrite would show.
    const QByteArray text = "[AppModel]\nmodel = 0\n; kept\n[QuestionCell]\nSkinColor=\"1,2,3,255\"\n";
    QVERIFY(writeConfig(text));
    QVERIFY(ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("0")));
    QVERIFY(ConfigFile::remove(QStringLiteral("Missing/Key")));
    QCOMPARE(configBytes(), text);
    // The answer still says whether the file can be written.
    QVERIFY(QFile::setPermissions(ConfigFile::fileName(), QFileDevice::ReadOwner));
    if (QFileInfo(ConfigFile::fileName()).isWritable())
        QSKIP("running with rights that ignore file modes");
    QVERIFY(!ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("0")));
}

// The file holds the bank key: a new one is the owner's only, and a rewrite
// keeps the mode it had.
void TestConfigFile::modeIsOwnerOnlyAndKept()
{
    TempProgramFolder folder;
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions mask = ownerOnly | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                          | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                          | QFileDevice::WriteOther | QFileDevice::ExeOther
                                          | QFileDevice::ExeOwner;
    QVERIFY(QFile::remove(ConfigFile::fileName()));
    QVERIFY(ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("0")));
    QCOMPARE(QFile::permissions(ConfigFile::fileName()) & mask, ownerOnly);
    QVERIFY(ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("1")));
    QCOMPARE(QFile::permissions(ConfigFile::fileName()) & mask, ownerOnly);
    // A UTF-8 file converted on its first write keeps its mode too.
    QVERIFY(writeConfig(QStringLiteral("[ContactUs]\nContact1=客服\n").toUtf8()));
    QVERIFY(ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("2")));
    QCOMPARE(QFile::permissions(ConfigFile::fileName()) & mask, ownerOnly);
}

void TestConfigFile::hugeValueIsCut()
{
    TempProgramFolder folder;
    QVERIFY(writeConfig("[ContactUs]\nContact1=" + QByteArray(1 << 20, 'x') + "\n"));
    QCOMPARE(ConfigFile::value(QStringLiteral("ContactUs/Contact1")).size(), 4096);
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"

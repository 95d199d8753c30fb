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
    void onlyTheChangedLineIsWritten_data();
    void onlyTheChangedLineIsWritten();
    void valueWrittenBackReadsTheSame_data();
    void valueWrittenBackReadsTheSame();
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
    // A changed value is refused too: the read-only file is not replaced.
    QVERIFY(!ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("5")));
    QCOMPARE(configBytes(), text);
}

// Lines the program does not set stay as their owner spelled them: a
// rewrite of the whole file turns "80,153,2,255" into "80, 153, 2, 255".
void TestConfigFile::onlyTheChangedLineIsWritten_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");   // null: the key is removed
    QTest::addColumn<QByteArray>("after");

    const QByteArray head = "; written by hand\r\n[QuestionCell]\r\nSkinColor=80,153,2,255\r\nSkinImage = \r\n\r\n";
    const QByteArray tail = "[Data]\r\nDBKey=k,e y\r\nDBPath=./data\r\n";
    QTest::newRow("value changed in place")
        << head + "[AppModel]\r\nmodel=1\r\nIsDataSycnchronization = 0\r\n\r\n" + tail << "AppModel/model" << "0"
        << head + "[AppModel]\r\nmodel=0\r\nIsDataSycnchronization = 0\r\n\r\n" + tail;
    QTest::newRow("key added to its section")
        << head + "[AppModel]\r\nIsDataSycnchronization = 0\r\n\r\n" + tail << "AppModel/model" << "0"
        << head + "[AppModel]\r\nIsDataSycnchronization = 0\r\nmodel=0\r\n\r\n" + tail;
    QTest::newRow("section added at the end")
        << head + tail << "Remove/Type" << "0"
        << head + tail + "\r\n[Remove]\r\nType=0\r\n";
    QTest::newRow("last line without its line end")
        << QByteArray("[Data]\nDBPath=./data") << "Data/DBPath" << "./data/two"
        << QByteArray("[Data]\nDBPath=./data/two");
    QTest::newRow("new section after a last line without its end")
        << QByteArray("[Data]\nDBPath=./data") << "AppModel/model" << "1"
        << QByteArray("[Data]\nDBPath=./data\n\n[AppModel]\nmodel=1\n");
    // The settings reader also ends a line at a lone CR: a writer that did
    // not would put the key in the wrong section, where it is never read.
    QTest::newRow("CR-only file: value changed in place")
        << QByteArray("[Data]\rDBPath=./data\r[AppModel]\rmodel=0\r") << "AppModel/model" << "1"
        << QByteArray("[Data]\rDBPath=./data\r[AppModel]\rmodel=1\r");
    QTest::newRow("CR-only file: key added to its section")
        << QByteArray("[AppModel]\rIsDataSycnchronization=0\r[Data]\rDBPath=\r") << "AppModel/model" << "0"
        << QByteArray("[AppModel]\rIsDataSycnchronization=0\rmodel=0\r[Data]\rDBPath=\r");
    // A hand-written value ending in a backslash made the reader take the
    // next header into the value; written back, the backslash is doubled
    // and reads as itself, and the section is one again.
    QTest::newRow("value ending in a backslash")
        << QByteArray("[Logo]\r\nName=data\\\r\n[AppModel]\r\nmodel=1\r\n") << "AppModel/model" << "0"
        << QByteArray("[Logo]\r\nName=data\\\\\r\n[AppModel]\r\nmodel=0\r\n");
    QTest::newRow("key removed")
        << head + "[DownLoadUrl]\r\nUrl=http://x/y\r\nName=a\r\n" + tail << "DownLoadUrl/Url" << QString()
        << head + "[DownLoadUrl]\r\nName=a\r\n" + tail;
    QTest::newRow("the same key twice: both follow")
        << QByteArray("[AppModel]\nmodel=1\n[Data]\nDBPath=\n[AppModel]\nmodel=2\n") << "AppModel/model" << "0"
        << QByteArray("[AppModel]\nmodel=0\n[Data]\nDBPath=\n[AppModel]\nmodel=0\n");
    QTest::newRow("a key of the same name elsewhere is left")
        << QByteArray("[Other]\nmodel=1\n[AppModel]\nmodel=1\n") << "AppModel/model" << "0"
        << QByteArray("[Other]\nmodel=1\n[AppModel]\nmodel=0\n");
    QTest::newRow("Chinese lines stay, the set one is GB2312")
        << QTextCodec::codecForName("GB2312")->fromUnicode(QStringLiteral("[ContactUs]\nContact1=客服 400, 8\n[Logo]\nName=旧\n"))
        << "Logo/Name" << "新名"
        << QTextCodec::codecForName("GB2312")->fromUnicode(QStringLiteral("[ContactUs]\nContact1=客服 400, 8\n[Logo]\nName=新名\n"));
    QTest::newRow("a UTF-8 file comes back as GB2312 with the same text")
        << QStringLiteral("[ContactUs]\nContact1=客服：400,000\n[AppModel]\nmodel=1\n").toUtf8() << "AppModel/model" << "0"
        << QTextCodec::codecForName("GB2312")->fromUnicode(QStringLiteral("[ContactUs]\nContact1=客服：400,000\n[AppModel]\nmodel=0\n"));
}

void TestConfigFile::onlyTheChangedLineIsWritten()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    TempProgramFolder folder;
    QVERIFY(writeConfig(before));
    const QString other = QStringLiteral("QuestionCell/SkinColor");
    const QString otherBefore = ConfigFile::value(other);
    if (value.isNull())
        QVERIFY(ConfigFile::remove(key));
    else
        QVERIFY(ConfigFile::setValue(key, value));
    QCOMPARE(configBytes(), after);
    QCOMPARE(ConfigFile::value(key), value.isNull() ? QString() : value);
    QCOMPARE(ConfigFile::value(other), otherBefore);
    if (QByteArray(QTest::currentDataTag()) == "value ending in a backslash")
        QCOMPARE(ConfigFile::value(QStringLiteral("Logo/Name")), QStringLiteral("data\\"));
}

// Whatever the program sets, the settings reader gives back as it was set;
// written twice in a row (the same size, within the same instant) the
// second value is the one read.
void TestConfigFile::valueWrittenBackReadsTheSame_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("colour with commas") << "80,153,2,255";
    QTest::newRow("quotes, semicolon, equals") << "a\"b;c=d";
    QTest::newRow("outer blanks") << "  x  ";
    QTest::newRow("backslash and line break") << "C:\\data\nzwei";
    QTest::newRow("Chinese") << "外科学（中级）";
    QTest::newRow("empty") << "";
}

void TestConfigFile::valueWrittenBackReadsTheSame()
{
    QFETCH(QString, value);
    TempProgramFolder folder;
    QVERIFY(writeConfig("[QuestionCell]\nSkinImage=\n"));
    for (const QString& v : {value, value + QStringLiteral("1"), value + QStringLiteral("2")}) {
        QVERIFY(ConfigFile::setValue(QStringLiteral("QuestionCell/SkinColor"), v));
        QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/SkinColor")), v);
    }
    QVERIFY(configBytes().startsWith("[QuestionCell]\nSkinImage=\n"));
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

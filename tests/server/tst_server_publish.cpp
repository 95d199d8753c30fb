#include "BankFileCheck.h"
#include "BankSchema.h"
#include "BankFixture.h"
#include "BankTool.h"
#include "ConfigFile.h"
#include "DataRecoveryWidget.h"
#include "DataSynchronizationDialog.h"
#include "PredictedPaperRow.h"
#include "PublicData.h"
#include "SampleBank.h"
#include "SectionRow.h"
#include "ServerCommand.h"
#include "ServerContext.h"
#include "ServerCommandRun.h"
#include "ServerFixture.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "StoredRecord.h"
#include "SyncProgram.h"
#include "SubjectPackage.h"
#include "SubjectCatalogue.h"
#include "SubjectPackageInstaller.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QtTest>

#include <httplib.h>
#include <quazip/quazip.h>

namespace {

using Outcome = ServerCommandRun;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Publishing on kestrova-server, read back by the program's own catalogue
// parser and package installer.
class TstServerPublish : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void subjectsRoundTrip();
    void programInstallsWhatWasPublished();
    void shippedKeyIsWarnedOf();
    void badInputIsRefused_data();
    void badInputIsRefused();
    void byteRanges_data();
    void byteRanges();
    void onlyFilesInsideTheFolder_data();
    void onlyFilesInsideTheFolder();
    void releasesOfAnOlderServer();
    void updateKeepsRecordsOnTheirQuestions();
    void repairFindsTheSubjectWhateverItsImportCode();
    void importedBankRepairsAndSyncsUnderItsSubject();
    void twoSubjectsNeverShareABankCode_data();
    void twoSubjectsNeverShareABankCode();
    void correctedTypoKeepsItsRecords();
    void correctionKeepsOutlinePapersAndSubjects_data();
    void correctionKeepsOutlinePapersAndSubjects();

private:
    Outcome command(QStringList arguments);
    // The example CSV imported as a bank with the test key.
    QString importedBank();
    // `csv` imported into `bank` with the test key, numbers kept from
    // `numbersFrom` when given; empty when refused.
    QString import(const QString& csv, const QString& bank, const QString& numbersFrom = QString(),
                   const QString& code = QStringLiteral("DEMO"), bool asNew = false);
    // The bank tool run with the test key; its exit code.
    int banktool(QStringList arguments);
    // The repair's question for a bank with `isnCore`: the code of the
    // package it is sent to, or the status when it is not 200.
    QString repairAnswer(const ServerFixture& server, const QString& isnCore);
    // 数据修复 as the program makes it: the bank of `package` merged into
    // the student's `bank`, which the shared test store then holds open.
    bool repairFrom(const QString& package, const QString& bank);
    // A sysConfig value of the bank in the package of `code`.
    QString packagedConfig(const QString& code, const QString& key);
    QString packages() const { return m_data->filePath(QStringLiteral("packages")); }

    TempProgramFolder* m_folder = nullptr;
    QTemporaryDir* m_data = nullptr;
    QTemporaryDir* m_work = nullptr;
};

void TstServerPublish::init()
{
    m_folder = new TempProgramFolder;
    m_data = new QTemporaryDir;
    m_work = new QTemporaryDir;
    QVERIFY(m_folder->isValid() && m_data->isValid() && m_work->isValid());
}

void TstServerPublish::cleanup()
{
    TestStore::shared()->closeDB();
    delete m_work;
    delete m_data;
    delete m_folder;
    m_work = nullptr;
    m_data = nullptr;
    m_folder = nullptr;
}

Outcome TstServerPublish::command(QStringList arguments)
{
    arguments = QStringList{QStringLiteral("--data"), m_data->path()} + arguments;
    if (arguments.contains(QStringLiteral("add")) || arguments.contains(QStringLiteral("update")))
        arguments << QStringLiteral("--bank-config") << m_folder->filePath(QStringLiteral("Config.ini"));
    return ServerCommandRun::of(arguments);
}

bool TstServerPublish::repairFrom(const QString& package, const QString& bank)
{
    const QString fresh = m_work->filePath(QStringLiteral("fresh/MedicalDB.db"));
    SqliteClass* store = TestStore::shared();
    if (!QDir().mkpath(QFileInfo(fresh).path()) || !SubjectPackage::takeBank(package, fresh)
        || store->upgradeDB(bank, fresh) != 0)
        return false;
    store->closeDB();
    return store->openDB(bank, ConfigFile::value(QStringLiteral("Data/DBKey")), 1) == 2;
}

QString TstServerPublish::importedBank()
{
    const QString bank = m_work->filePath(QStringLiteral("imported/MedicalDB.db"));
    if (QFileInfo::exists(bank))
        return bank;
    QString log;
    QTextStream out(&log);
    BankTool tool(*TestStore::shared(), out, out);
    const QString csv = qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/bank/examples/questions.csv");
    const int code = tool.run({QStringLiteral("import"), csv, QStringLiteral("-o"), bank, QStringLiteral("--code"),
                               QStringLiteral("DEMO"), QStringLiteral("--config"), m_folder->filePath(QStringLiteral("Config.ini"))});
    TestStore::shared()->closeDB();
    QDir::setCurrent(m_folder->path());
    out.flush();
    return code == 0 ? bank : (qWarning() << log, QString());
}

int TstServerPublish::banktool(QStringList arguments)
{
    QString log;
    QTextStream out(&log);
    BankTool tool(*TestStore::shared(), out, out);
    const int status = tool.run(arguments << QStringLiteral("--config") << m_folder->filePath(QStringLiteral("Config.ini")));
    TestStore::shared()->closeDB();
    QDir::setCurrent(m_folder->path());
    out.flush();
    if (status != 0)
        qWarning() << log;
    return status;
}

QString TstServerPublish::import(const QString& csv, const QString& bank, const QString& numbersFrom,
                                 const QString& code, bool asNew)
{
    QString log;
    QTextStream out(&log);
    BankTool tool(*TestStore::shared(), out, out);
    QStringList arguments{QStringLiteral("import"), csv, QStringLiteral("-o"), bank, QStringLiteral("--config"),
                          m_folder->filePath(QStringLiteral("Config.ini"))};
    if (!code.isEmpty())
        arguments << QStringLiteral("--code") << code;
    if (!numbersFrom.isEmpty())
        arguments << QStringLiteral("--numbers-from") << numbersFrom;
    if (asNew)
        arguments << QStringLiteral("--as-new");
    const int status = tool.run(arguments);
    TestStore::shared()->closeDB();
    QDir::setCurrent(m_folder->path());
    out.flush();
    return status == 0 ? bank : (qWarning() << log, QString());
}

QString TstServerPublish::repairAnswer(const ServerFixture& server, const QString& isnCore)
{
    const ServerFixture::Reply reply = server.get(QStringLiteral("/mobi/verDb.php?dir1=Y&dir2=") + isnCore);
    if (reply.status != 200)
        return QString::number(reply.status);
    const QString link = QJsonDocument::fromJson(reply.body).object().value("downlink").toString();
    return QFileInfo(QUrl(link).path()).completeBaseName().mid(int(strlen("installnew_")));
}

QString TstServerPublish::packagedConfig(const QString& code, const QString& key)
{
    const QString bank = m_work->filePath(QStringLiteral("packaged-%1.db").arg(code));
    QFile::remove(bank);
    if (!SubjectPackage::takeBank(packages() + QStringLiteral("/installnew_%1.zip").arg(code), bank))
        return QStringLiteral("(no package)");
    SqliteClass* store = TestStore::shared();
    QString value, memo;
    if (store->openDB(bank, ConfigFile::value(QStringLiteral("Data/DBKey")), 1) == 2)
        store->selectSysConfig(key, value, memo);
    store->closeDB();
    return value;
}

void TstServerPublish::subjectsRoundTrip()
{
    const QString sample = SampleBank::builtFile();
    const QString imported = importedBank();
    QVERIFY(!sample.isEmpty() && !imported.isEmpty());
    const QString pictures = QFileInfo(sample).absolutePath() + QStringLiteral("/images");

    Outcome o = command({"subject", "add", "--category", "医师资格", "--sub", "临床类别", "--name", "临床执业医师",
                         "--code", "LCYS", "--bank", sample, "--images", pictures});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
    o = command({"subject", "add", "--category", "医师资格", "--sub", "临床类别", "--name", "示例题库", "--code", "EX1",
                 "--bank", imported});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
    // A key of the school's own: no warning.
    QVERIFY2(o.err.isEmpty(), qPrintable(o.err.join('\n')));
    // The same code twice is refused; a new bank goes through update.
    o = command({"subject", "add", "--category", "x", "--sub", "y", "--name", "z", "--code", "EX1", "--bank", imported});
    QCOMPARE(o.code, 1);
    QCOMPARE(o.err.size(), 1);

    o = command({"subject", "list"});
    QCOMPARE(o.code, 0);
    QCOMPARE(o.out.size(), 2);
    QVERIFY(o.out.at(0).startsWith(QStringLiteral("LCYS\t医师资格\t临床类别\t临床执业医师\t")));
    QVERIFY(o.out.at(1).startsWith(QStringLiteral("EX1\t")));
    const QString ex1 = packages() + QStringLiteral("/installnew_EX1.zip");
    const QByteArray before = readAll(ex1);
    QVERIFY(!before.isEmpty());

    // Another bank under the same code would put the students' records on
    // other questions: refused, and the package served stays.
    o = command({"subject", "update", "EX1", "--bank", sample, "--images", pictures});
    QCOMPARE(o.code, 1);
    QVERIFY2(o.err.join('\n').contains(QStringLiteral("没有沿用已发布的题号")), qPrintable(o.err.join('\n')));
    QCOMPARE(readAll(ex1), before);
    // A new version of the bank: the package (and so the repair) changes;
    // without pictures it keeps those of the package it replaces.
    const QString reworded = m_work->filePath(QStringLiteral("reworded.db"));
    QVERIFY(QFile::copy(sample, reworded));
    QVERIFY(BankFixture::run(reworded, {QStringLiteral("update tQue set queText = '改过的题干' "
                                                       "where queId = (select min(queId) from tQue where IsDel = '0')")}));
    const QString withPictures = packages() + QStringLiteral("/installnew_LCYS.zip");
    const QByteArray lcysBefore = readAll(withPictures);
    o = command({"subject", "update", "LCYS", "--bank", reworded});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
    QVERIFY2(o.out.join('\n').contains(QStringLiteral("新增 0 道，修改 1 道（第 ")), qPrintable(o.out.join('\n')));
    QVERIFY(readAll(withPictures) != lcysBefore);
    {
        QuaZip zip(withPictures);
        QVERIFY(zip.open(QuaZip::mdUnzip));
        QCOMPARE(zip.getFileNameList(), (QStringList{"MedicalDB.db", "images.zip"}));
    }
    QCOMPARE(command({"subject", "update", "NOPE", "--bank", sample}).code, 1);

    QCOMPARE(command({"subject", "remove", "EX1"}).code, 0);
    QVERIFY(!QFileInfo::exists(ex1));
    QCOMPARE(command({"subject", "remove", "EX1"}).code, 1);
    o = command({"subject", "list"});
    QCOMPARE(o.out.size(), 1);
    QVERIFY(o.out.first().startsWith(QStringLiteral("LCYS\t")));
    // Nothing of the work is left beside the packages.
    QCOMPARE(QDir(packages()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("installnew_LCYS.zip")});
}

void TstServerPublish::programInstallsWhatWasPublished()
{
    const QString sample = SampleBank::builtFile();
    const QString imported = importedBank();
    QVERIFY(!sample.isEmpty() && !imported.isEmpty());
    // What the school is told it published, per code: "N 道题".
    QHash<QString, int> told;
    const QRegularExpression count(QStringLiteral("(\\d+) 道题"));
    Outcome o = command({"subject", "add", "--category", "医师资格", "--sub", "临床类别", "--name", "临床执业医师", "--code",
                         "LCYS", "--bank", sample, "--images", QFileInfo(sample).absolutePath() + "/images"});
    QCOMPARE(o.code, 0);
    told.insert(QStringLiteral("LCYS"), count.match(o.out.join('\n')).captured(1).toInt());
    o = command({"subject", "add", "--category", "护士资格", "--sub", "护理", "--name", "示例题库", "--code", "EX-1",
                 "--bank", imported});
    QCOMPARE(o.code, 0);
    told.insert(QStringLiteral("EX-1"), count.match(o.out.join('\n')).captured(1).toInt());
    ServerSettings settings = ServerFixture::settings();
    settings.dataDir = m_data->path();
    ServerFixture server(settings);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));

    const ServerFixture::Reply catalogue = server.get(QStringLiteral("/courseMenu/cataData.php"));
    QCOMPARE(catalogue.status, 200);
    QList<SubjectCatalogue::Category> categories;
    QVERIFY(SubjectCatalogue::parse(catalogue.body, categories, &error));
    QCOMPARE(categories.size(), 2);
    QCOMPARE(categories.at(0).name, QStringLiteral("医师资格"));
    QCOMPARE(categories.at(1).subCategories.value(0).name, QStringLiteral("护理"));
    const SubjectCatalogue::Subject lcys = categories.at(0).subCategories.value(0).subjects.value(0);
    const SubjectCatalogue::Subject ex1 = categories.at(1).subCategories.value(0).subjects.value(0);
    QCOMPARE(lcys.name, QStringLiteral("临床执业医师"));
    QCOMPARE(lcys.link, server.baseUrl() + QStringLiteral("/installnew_LCYS.zip"));
    QCOMPARE(lcys.folder, QStringLiteral("data/installnew_LCYS"));
    QCOMPARE(ex1.folder, QStringLiteral("data/installnew_EX-1"));

    // Downloaded and installed by the program's installer: the bank opens
    // with the program's key, the pictures are in place, and the bank
    // names its code for the repair.
    for (const SubjectCatalogue::Subject& subject : {lcys, ex1}) {
        const ServerFixture::Reply package = server.get(QUrl(subject.link).path());
        QCOMPARE(package.status, 200);
        const QString archive = m_folder->filePath(QStringLiteral("download.zip"));
        QVERIFY(writeAll(archive, package.body));
        QDir().mkpath(QStringLiteral("data"));
        SubjectPackageInstaller installer;
        QVERIFY2(installer.install(archive, subject.folder, false), qPrintable(installer.errorText()));
        const QString bank = subject.folder + QStringLiteral("/MedicalDB.db");
        QVERIFY2(BankFileCheck::opensWithKey(bank, &error), qPrintable(error));
        QCOMPARE(TestStore::shared()->openDB(bank, ConfigFile::value(QStringLiteral("Data/DBKey")), 1), 2);
        QString code;
        QString memo;
        TestStore::shared()->selectSysConfig(QStringLiteral("sysKeMu"), code, memo);
        // The count the school was told is the 总题数 its students see.
        int total = -1, done = 0, right = 0, wrong = 0, viewed = 0;
        QCOMPARE(TestStore::shared()->selectBankFigures(total, done, right, wrong, viewed), 0);
        TestStore::shared()->closeDB();
        QCOMPARE(code, subject.folder.mid(int(strlen("data/installnew_"))));
        QVERIFY(total > 0);
        QCOMPARE(told.value(code), total);
    }
    QVERIFY(QFileInfo(QStringLiteral("data/installnew_LCYS/images/xindiantu1.png")).isFile());

    // The repair's question names the bank by its goods and ISN.
    const ServerFixture::Reply repair = server.get(QStringLiteral("/mobi/verDb.php?dir1=Y&dir2=2027LCYS01"));
    QCOMPARE(repair.status, 200);
    QCOMPARE(SubjectCatalogue::changedLink(QJsonDocument::fromJson(repair.body).object().value("downlink").toString()),
             lcys.link);
    QCOMPARE(server.get(QStringLiteral("/mobi/verDb.php?dir1=Y&dir2=NOSUCH")).status, 404);

    // So does an error report: the list gives the published code, not the
    // one-letter edition.
    QCOMPARE(server.get(QStringLiteral("/other/conError.php?con=x&title=t&sysTypeGoods=Y&sysTypeISN=K2027LCYS01K&queId=3"))
                 .status,
             200);
    const QJsonObject report =
        QJsonDocument::fromJson(command({"reports", "list", "--json"}).out.join('\n').toUtf8()).array().at(0).toObject();
    QCOMPARE(report.value("subjectCode").toString(), QStringLiteral("LCYS"));

    // [Packages] BaseUrl sends the links to a static web server instead.
    server.stop();
    settings.packageBaseUrl = QStringLiteral("https://files.school.example/kestrova/");
    ServerFixture behind(settings);
    QVERIFY2(behind.start(&error), qPrintable(error));
    QVERIFY(SubjectCatalogue::parse(behind.get(QStringLiteral("/courseMenu/cataData.php")).body, categories));
    QCOMPARE(categories.at(0).subCategories.at(0).subjects.at(0).link,
             QStringLiteral("https://files.school.example/kestrova/installnew_LCYS.zip"));
}

// A bank under the key of the default Config.ini opens in every copy of the
// program: publishing it says so, and still publishes.
void TstServerPublish::shippedKeyIsWarnedOf()
{
    const QString source = qEnvironmentVariable("KESTROVA_SOURCE_DIR");
    const QString shippedConfig = m_work->filePath(QStringLiteral("shipped/Config.ini"));
    QVERIFY(QDir().mkpath(QFileInfo(shippedConfig).absolutePath()));
    QVERIFY(QFile::copy(source + QStringLiteral("/tools/default-config.ini"), shippedConfig));
    const QString bank = m_work->filePath(QStringLiteral("shipped/bank/MedicalDB.db"));
    QString log;
    QTextStream out(&log);
    BankTool tool(*TestStore::shared(), out, out);
    QCOMPARE(tool.run({QStringLiteral("import"), source + QStringLiteral("/tools/bank/examples/questions.csv"),
                       QStringLiteral("-o"), bank, QStringLiteral("--config"), shippedConfig}),
             0);
    TestStore::shared()->closeDB();
    QDir::setCurrent(m_folder->path());

    const Outcome o = ServerCommandRun::of({"--data", m_data->path(), "subject", "add", "--category", "a", "--sub", "b",
                                            "--name", "c", "--code", "SHIPPED", "--bank", bank, "--bank-config",
                                            shippedConfig});
    QCOMPARE(o.code, 0);
    QCOMPARE(o.err.size(), 1);
    QVERIFY2(o.err.first().startsWith(QStringLiteral("警告：题库密码（[Data] DBKey）是程序默认 Config.ini 中的那一个")),
             qPrintable(o.err.first()));
    QVERIFY(QFileInfo::exists(packages() + QStringLiteral("/installnew_SHIPPED.zip")));
}

void TstServerPublish::badInputIsRefused_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("bank");   // "sample", "text", "plain", "other key", "missing", "folder"
    QTest::addColumn<QString>("says");

    QTest::newRow("not a bank") << "GOOD" << "text" << "不是题库文件";
    QTest::newRow("plain SQLite") << "GOOD" << "plain" << "未加密";
    QTest::newRow("another key") << "GOOD" << "other key" << "DBKey";
    QTest::newRow("missing file") << "GOOD" << "missing" << "不存在";
    QTest::newRow("a folder") << "GOOD" << "folder" << "不是普通文件";
    QTest::newRow("code with a slash") << "a/b" << "sample" << "科目代码";
    QTest::newRow("code ..") << ".." << "sample" << "科目代码";
    QTest::newRow("code with a space") << "LC YS" << "sample" << "科目代码";
    QTest::newRow("code too long") << QString(33, QLatin1Char('A')) << "sample" << "科目代码";
    QTest::newRow("code with SQL") << "x';--" << "sample" << "科目代码";
}

void TstServerPublish::badInputIsRefused()
{
    QFETCH(QString, code);
    QFETCH(QString, bank);
    QFETCH(QString, says);
    QString file = m_work->filePath(QStringLiteral("MedicalDB.db"));
    QString config = m_folder->filePath(QStringLiteral("Config.ini"));
    if (bank == QLatin1String("sample")) {
        file = SampleBank::builtFile();
    } else if (bank == QLatin1String("text")) {
        QVERIFY(writeAll(file, QByteArray("this is not a bank\n").repeated(100)));
    } else if (bank == QLatin1String("plain")) {
        QString error;
        QVERIFY2(BankFixture::run(file, BankFixture::smallBank(), BankFixture::Plain, &error), qPrintable(error));
    } else if (bank == QLatin1String("other key")) {
        file = SampleBank::builtFile();
        config = m_work->filePath(QStringLiteral("Config.ini"));
        QVERIFY(writeAll(config, "[Data]\r\nDBKey=AnotherKeyAnotherKeyAnother\r\n"));
    } else if (bank == QLatin1String("folder")) {
        file = m_work->path();
    }
    const QStringList arguments{"--data", m_data->path(), "subject", "add", "--category", "a", "--sub", "b", "--name",
                                "c", "--code", code, "--bank", file, "--bank-config", config};
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    QCOMPARE(ServerCommand::run(arguments, outStream, errStream), 1);
    errStream.flush();
    // One line that says why, and nothing published.
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QVERIFY2(err.contains(says), qPrintable(err));
    QVERIFY(command({"subject", "list"}).out.isEmpty());
    QVERIFY(QDir(packages()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

void TstServerPublish::byteRanges_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("first");  // of the body in the file
    QTest::addColumn<qint64>("last");   // -1: the file's last byte

    QTest::newRow("whole file") << QString() << 200 << 0LL << -1LL;
    QTest::newRow("a start") << "bytes=0-9" << 206 << 0LL << 9LL;
    QTest::newRow("a middle") << "bytes=100-199" << 206 << 100LL << 199LL;
    QTest::newRow("from an offset on") << "bytes=1000-" << 206 << 1000LL << -1LL;
    QTest::newRow("the last bytes") << "bytes=-16" << 206 << -16LL << -1LL;
    QTest::newRow("past the end") << "bytes=999999999-" << 416 << 0LL << 0LL;
    QTest::newRow("end beyond the file") << "bytes=10-999999999" << 206 << 10LL << -1LL;
}

void TstServerPublish::byteRanges()
{
    QFETCH(QString, range);
    QFETCH(int, status);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QDir().mkpath(packages());
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += char(i * 7);
    QVERIFY(writeAll(packages() + QStringLiteral("/installnew_R.zip"), bytes));
    ServerSettings settings = ServerFixture::settings();
    settings.dataDir = m_data->path();
    ServerFixture server(settings);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));

    httplib::Client client("127.0.0.1", server.port());
    httplib::Headers headers;
    if (!range.isEmpty())
        headers.emplace("Range", range.toStdString());
    const auto result = client.Get("/installnew_R.zip", headers);
    QVERIFY(result);
    QCOMPARE(result->status, status);
    const qint64 size = bytes.size();
    if (status == 416) {
        QCOMPARE(QString::fromStdString(result->get_header_value("Content-Range")), QStringLiteral("bytes */%1").arg(size));
        return;
    }
    const qint64 from = first < 0 ? size + first : first;
    const qint64 to = last < 0 ? size - 1 : last;
    const QByteArray body = QByteArray::fromStdString(result->body);
    QCOMPARE(body, bytes.mid(int(from), int(to - from + 1)));
    QCOMPARE(QString::fromStdString(result->get_header_value("Content-Length")).toLongLong(), to - from + 1);
    if (status == 206)
        QCOMPARE(QString::fromStdString(result->get_header_value("Content-Range")),
                 QStringLiteral("bytes %1-%2/%3").arg(from).arg(to).arg(size));
}

void TstServerPublish::onlyFilesInsideTheFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("served");

    QTest::newRow("a package") << "/installnew_A.zip" << true;
    QTest::newRow("a release") << "/client/dll/v1.002.zip" << true;
    QTest::newRow("a release's signature") << "/client/program/morvinel.zip.sig" << true;
    QTest::newRow("a release an older server kept") << "/client/dll/v1.001.zip" << true;
    QTest::newRow("a link inside") << "/inside.zip" << true;
    QTest::newRow("another sub-folder") << "/other/v1.002.zip" << false;
    QTest::newRow("below a release folder") << "/client/dll/old/v1.002.zip" << false;
    QTest::newRow("the older server's folder itself") << "/updates/client/dll/v1.001.zip" << false;
    QTest::newRow("dot-dot") << "/../secret.zip" << false;
    QTest::newRow("dot-dot encoded") << "/%2e%2e/secret.zip" << false;
    QTest::newRow("dot-dot in a folder") << "/client/dll/../../../secret.zip" << false;
    QTest::newRow("encoded slash") << "/client%2fdll/v1.002.zip" << false;
    QTest::newRow("backslash") << "/client\\dll\\v1.002.zip" << false;
    QTest::newRow("encoded backslash") << "/..%5csecret.zip" << false;
    QTest::newRow("a link leading out") << "/outside.zip" << false;
    QTest::newRow("a folder link leading out") << "/away/secret.zip" << false;
    QTest::newRow("a release link leading out") << "/client/dll/v9.999.zip" << false;
    QTest::newRow("a hidden work file") << "/.publish-x/package.zip" << false;
    QTest::newRow("a hidden release") << "/client/dll/.v1.003.zip" << false;
    QTest::newRow("not a package") << "/server.ini" << false;
    QTest::newRow("missing") << "/installnew_none.zip" << false;
}

void TstServerPublish::onlyFilesInsideTheFolder()
{
    QFETCH(QString, path);
    QFETCH(bool, served);
    // The secret sits beside the package folder.
    QVERIFY(writeAll(m_data->filePath(QStringLiteral("secret.zip")), "secret"));
    QVERIFY(writeAll(m_data->filePath(QStringLiteral("server.ini")), "secret"));
    for (const char* folder : {"/client/dll", "/client/program", "/updates/client/dll", "/other", "/client/dll/old",
                               "/.publish-x"})
        QDir().mkpath(packages() + QLatin1String(folder));
    QVERIFY(writeAll(packages() + QStringLiteral("/installnew_A.zip"), "package"));
    QVERIFY(writeAll(packages() + QStringLiteral("/client/dll/v1.002.zip"), "package"));
    QVERIFY(writeAll(packages() + QStringLiteral("/client/program/morvinel.zip.sig"), "package"));
    QVERIFY(writeAll(packages() + QStringLiteral("/updates/client/dll/v1.001.zip"), "package"));
    QVERIFY(writeAll(packages() + QStringLiteral("/other/v1.002.zip"), "secret"));
    QVERIFY(writeAll(packages() + QStringLiteral("/client/dll/old/v1.002.zip"), "secret"));
    QVERIFY(writeAll(packages() + QStringLiteral("/client/dll/.v1.003.zip"), "secret"));
    QVERIFY(QFile::link(m_data->filePath(QStringLiteral("secret.zip")), packages() + QStringLiteral("/client/dll/v9.999.zip")));
    QVERIFY(writeAll(packages() + QStringLiteral("/.publish-x/package.zip"), "secret"));
    QVERIFY(writeAll(packages() + QStringLiteral("/server.ini"), "secret"));
    QVERIFY(QFile::link(packages() + QStringLiteral("/installnew_A.zip"), packages() + QStringLiteral("/inside.zip")));
    QVERIFY(QFile::link(m_data->filePath(QStringLiteral("secret.zip")), packages() + QStringLiteral("/outside.zip")));
    QVERIFY(QFile::link(m_data->path(), packages() + QStringLiteral("/away")));
    ServerSettings settings = ServerFixture::settings();
    settings.dataDir = m_data->path();
    ServerFixture server(settings);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));

    httplib::Client client("127.0.0.1", server.port());
    client.set_url_encode(false);
    const auto result = client.Get(path.toStdString().c_str());
    QVERIFY(result);
    const QByteArray body = QByteArray::fromStdString(result->body);
    QVERIFY2(!body.contains("secret"), body.constData());
    QCOMPARE(result->status == 200, served);
    if (served)
        QCOMPARE(body, QByteArray("package"));
    else
        QVERIFY2(result->status == 400 || result->status == 404, qPrintable(QString::number(result->status)));
}

void TstServerPublish::releasesOfAnOlderServer()
{
    // An older server kept its releases under "updates"; this one writes
    // the release folders, and one release may already be there.
    const QString p = packages();
    for (const char* folder : {"/client/program", "/client/dll", "/updates/client/program", "/updates/client/dll"})
        QVERIFY(QDir().mkpath(p + QLatin1String(folder)));
    QVERIFY(writeAll(p + QStringLiteral("/client/program/morvinel.zip"), "new"));
    QVERIFY(writeAll(p + QStringLiteral("/updates/client/program/morvinel.zip"), "old"));
    QVERIFY(writeAll(p + QStringLiteral("/updates/client/program/morvinel.zip.sig"), "old-sig"));
    QVERIFY(writeAll(p + QStringLiteral("/updates/client/dll/v1.001.zip"), "old1"));
    QVERIFY(writeAll(p + QStringLiteral("/updates/client/dll/v1.001.zip.sig"), "old1-sig"));
    QVERIFY(writeAll(p + QStringLiteral("/client/dll/v1.001.zip.sig"), "stray"));
    ServerSettings settings = ServerFixture::settings();
    settings.dataDir = m_data->path();
    ServerFixture server(settings);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    auto body = [&server](const char* path) {
        const ServerFixture::Reply reply = server.get(QLatin1String(path));
        return reply.status == 200 ? reply.body : QByteArray::number(reply.status);
    };
    QCOMPARE(body("/client/program/morvinel.zip"), QByteArray("new"));
    // Never the old package's signature beside the new package.
    QCOMPARE(body("/client/program/morvinel.zip.sig"), QByteArray("404"));
    QCOMPARE(body("/client/dll/v1.001.zip"), QByteArray("old1"));
    QCOMPARE(body("/client/dll/v1.001.zip.sig"), QByteArray("old1-sig"));

    // Only the package folder's own "updates", not a link out of it.
    QTemporaryDir outside;
    QVERIFY(QDir().mkpath(outside.filePath(QStringLiteral("client/dll"))));
    QVERIFY(writeAll(outside.filePath(QStringLiteral("client/dll/v1.001.zip")), "secret"));
    QVERIFY(QDir(p + QStringLiteral("/updates")).removeRecursively());
    QVERIFY(QFile::link(outside.path(), p + QStringLiteral("/updates")));
    QCOMPARE(body("/client/dll/v1.001.zip"), QByteArray("404"));
}

// A school adds rows for earlier sections at the end of its CSV and drops
// a group, publishes the new version, and a student's program repairs its
// bank from it and a fresh download takes the records by number: every
// answer, note and favourite stays on its own question.
void TstServerPublish::updateKeepsRecordsOnTheirQuestions()
{
    const QString example = qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/bank/examples/questions.csv");
    const QString v1 = importedBank();
    QVERIFY(!v1.isEmpty());
    Outcome o = command({"subject", "add", "--category", "c", "--sub", "s", "--name", "示例", "--code", "DEMO", "--bank", v1});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
    const QString package = packages() + QStringLiteral("/installnew_DEMO.zip");

    // The student's bank, as downloaded: on every question a note that is
    // the question's own text, a favourite, an answer and a journal row.
    const QString student = m_work->filePath(QStringLiteral("student/MedicalDB.db"));
    QVERIFY(QDir().mkpath(QFileInfo(student).path()));
    QVERIFY(SubjectPackage::takeBank(package, student));
    QString error;
    QVERIFY2(BankFixture::run(student,
                              {QStringLiteral("update tQue set userNote = queText, userFav = '1', userAnswer = answer, "
                                              "userStatus = '3', userTime = '2026-12-01 08:00:00:000'"),
                               QStringLiteral("insert into tQueLog (queId, type, userStatus, userAnswer, userTime, userNote) "
                                              "select queId, '001', '3', answer, userTime, queText from tQue")},
                              BankFixture::Keyed, &error),
             qPrintable(error));

    // The second version: the last group gone, rows for earlier sections
    // at the end.
    QFile in(example);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray csv = in.readAll();
    csv.truncate(csv.indexOf("第二章 血液循环,第二节 心电图,案例分析题"));
    csv += "第一章 细胞的基本功能,第一节 细胞膜的物质转运,A1型题,新加的题,甲,乙,丙,丁,戊,,,,C,,,\n"
           "第二章 血液循环,第一节 心脏的泵血功能,B1型题,又一问,,,,,,,,,A,,B1-1,\n";
    const QString v2csv = m_work->filePath(QStringLiteral("csv/questions.csv"));
    QVERIFY(QDir().mkpath(QFileInfo(v2csv).path()));
    QVERIFY(writeAll(v2csv, csv));
    QVERIFY(QFile::copy(QFileInfo(example).path() + QStringLiteral("/ecg-example.png"),
                        QFileInfo(v2csv).path() + QStringLiteral("/ecg-example.png")));

    // Imported as before, every later question moves: refused, and the
    // package served stays.
    const QByteArray published = readAll(package);
    const QString renumbered = import(v2csv, m_work->filePath(QStringLiteral("renumbered/MedicalDB.db")));
    QVERIFY(!renumbered.isEmpty());
    o = command({"subject", "update", "DEMO", "--bank", renumbered});
    QCOMPARE(o.code, 1);
    QVERIFY2(o.err.join('\n').contains(QStringLiteral("已发布的第 7 题在新题库中成了第 8 题")), qPrintable(o.err.join('\n')));
    // No bank was named: the refusal says so, and not that it was an old one.
    QVERIFY2(o.err.join('\n').contains(QStringLiteral("导入时没有用 --numbers-from 指明已发布的题库")), qPrintable(o.err.join('\n')));
    QVERIFY2(!o.err.join('\n').contains(QStringLiteral("所据的不是")), qPrintable(o.err.join('\n')));
    QCOMPARE(readAll(package), published);

    // With the published bank's numbers: published, and told what changed.
    const QString v2 = import(v2csv, m_work->filePath(QStringLiteral("v2/MedicalDB.db")), v1);
    QVERIFY(!v2.isEmpty());
    o = command({"subject", "update", "DEMO", "--bank", v2});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
    QCOMPARE(o.out.join('\n'), QStringLiteral("已更新科目 DEMO（示例，19 道题）：新增 2 道（第 19-20 题），修改 0 道，"
                                              "删除 1 道（第 18 题），17 道未变"));

    // A third version imported from the first bank, not the second: its
    // new question would take the number the second gave to another.
    const QByteArray third = readAll(package);
    QByteArray csv3 = csv;
    csv3.replace("新加的题,甲,乙,丙,丁,戊,,,,C", "另一道新题,甲,乙,丙,丁,戊,,,,D");
    QVERIFY(writeAll(v2csv, csv3));
    const QString stale = import(v2csv, m_work->filePath(QStringLiteral("stale/MedicalDB.db")), v1);
    QVERIFY(!stale.isEmpty());
    o = command({"subject", "update", "DEMO", "--bank", stale});
    QCOMPARE(o.code, 1);
    QVERIFY2(o.err.join('\n').contains(QStringLiteral("新题库把第 19 题的题号作为新号给了另一道题：导入时所据的不是已发布的最新题库")),
             qPrintable(o.err.join('\n')));
    QCOMPARE(readAll(package), third);

    // 数据修复: the program merges the new package's bank into its own.
    QVERIFY(repairFrom(package, student));
    SqliteClass* store = TestStore::shared();
    // The package's own bank, as a second computer downloads it.
    const QString fresh = m_work->filePath(QStringLiteral("fresh/MedicalDB.db"));
    auto count = [](const char* sql) {
        StoreStatement st(*TestStore::shared(), QString::fromUtf8(sql));
        return st.exec() && st.next() ? st.toInt(0) : -1;
    };
    QCOMPARE(count("select count(*) from tQue where IsDel = '0' and userNote = queText and userFav = '1' "
                   "and userAnswer = answer"), 17);
    QCOMPARE(count("select count(*) from tQue where userNote is not null and userNote != queText"), 0);
    // The removed question keeps its records, hidden; the new ones have none.
    QCOMPARE(count("select count(*) from tQue where IsDel = '1' and userNote = queText"), 1);
    QCOMPARE(count("select count(*) from tQue where queId in (19, 20) and userNote is null and userFav = '0'"), 2);
    QCOMPARE(count("select count(*) from tQueLog l join tQue q on q.queId = l.queId where l.userNote = q.queText"), 18);
    // A fresh download on another computer takes the records by number:
    // each lands on its own question, or on none.
    QStringList journal;
    {
        StoreStatement st(*TestStore::shared(), QStringLiteral("select queId, userNote from tQueLog"));
        QVERIFY(st.exec());
        while (st.next())
            journal << st.text(0) + QLatin1Char('\t') + st.text(1);
    }
    store->closeDB();
    QCOMPARE(store->openDB(fresh, ConfigFile::value(QStringLiteral("Data/DBKey")), 1), 2);
    int landed = 0;
    for (const QString& row : qAsConst(journal)) {
        StoreStatement st(*TestStore::shared(), QStringLiteral("select queText from tQue where queId = ?"), {row.section('\t', 0, 0)});
        QVERIFY(st.exec());
        if (st.next()) {
            QCOMPARE(st.text(0), row.section('\t', 1));
            ++landed;
        }
    }
    QCOMPARE(landed, 17);
    store->closeDB();
}

// A school imports under one code and publishes under another, then
// publishes a new version: every bank a student holds, from the first
// package or the latest, finds its subject for the repair.
void TstServerPublish::repairFindsTheSubjectWhateverItsImportCode()
{
    const QString csv = qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/bank/examples/questions.csv");
    const QString v1 = import(csv, m_work->filePath(QStringLiteral("v1/MedicalDB.db")), QString(), QStringLiteral("YAOLI"));
    QVERIFY(!v1.isEmpty());
    Outcome o = command({"subject", "add", "--category", "c", "--sub", "s", "--name", "药理", "--code", "T1", "--bank", v1});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
    // The package's bank carries the subject's code, its title kept.
    QCOMPARE(packagedConfig(QStringLiteral("T1"), QStringLiteral("sysKeMu")), QStringLiteral("T1"));
    QCOMPARE(packagedConfig(QStringLiteral("T1"), QStringLiteral("sysTypeISN")), QStringLiteral("KT1K"));

    // The second version, imported under the subject's code this time.
    const QString v2 = import(csv, m_work->filePath(QStringLiteral("v2/MedicalDB.db")), v1, QStringLiteral("T1"));
    QVERIFY(!v2.isEmpty());
    o = command({"subject", "update", "T1", "--bank", v2});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));

    ServerSettings settings = ServerFixture::settings();
    settings.dataDir = m_data->path();
    ServerFixture server(settings);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    // A bank of the package, and one the school handed out as imported.
    QCOMPARE(repairAnswer(server, QStringLiteral("T1")), QStringLiteral("T1"));
    QCOMPARE(repairAnswer(server, QStringLiteral("YAOLI")), QStringLiteral("T1"));
    QCOMPARE(repairAnswer(server, QStringLiteral("IMPORT")), QStringLiteral("404"));
    server.stop();

    // A package published before the bank carried its subject's code: its
    // students' banks ask by the import's code, and still do after updates.
    const QString v3 = import(csv, m_work->filePath(QStringLiteral("v3/MedicalDB.db")), v2, QStringLiteral("T2"));
    QVERIFY(!v3.isEmpty());
    o = command({"subject", "add", "--category", "c", "--sub", "s", "--name", "旧", "--code", "T2", "--bank", v3});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
    // As an older server left it: the bank's own ISN in the catalogue.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(m_data->filePath(QStringLiteral("kestrova-server.db")));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("update subjects set isn = 'KOLDK' where code = 'T2'")));
        QVERIFY(query.exec(QStringLiteral("delete from subject_names where code = 'T2'")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    o = command({"subject", "update", "T2", "--bank", v3});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
    ServerFixture again(settings);
    QVERIFY2(again.start(&error), qPrintable(error));
    QCOMPARE(repairAnswer(again, QStringLiteral("OLD")), QStringLiteral("T2"));
    QCOMPARE(repairAnswer(again, QStringLiteral("T2")), QStringLiteral("T2"));
    QCOMPARE(repairAnswer(again, QStringLiteral("YAOLI")), QStringLiteral("T1"));

    // Removed, a subject answers to none of its names.
    QCOMPARE(command({"subject", "remove", "T1"}).code, 0);
    QCOMPARE(repairAnswer(again, QStringLiteral("YAOLI")), QStringLiteral("404"));
}

// A student holds the bank as the school handed it out, imported under
// YAOLI and published as T1, and has synchronised it; another computer of
// the same account holds T1's package. 数据修复 takes the server's link to
// T1's package, and the next 数据同步 brings T1's records and sends this
// bank's under T1.
void TstServerPublish::importedBankRepairsAndSyncsUnderItsSubject()
{
    const QString csv = qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/bank/examples/questions.csv");
    const QString imported = import(csv, m_work->filePath(QStringLiteral("v1/MedicalDB.db")), QString(), QStringLiteral("YAOLI"));
    QVERIFY(!imported.isEmpty());
    Outcome o = command({"subject", "add", "--category", "c", "--sub", "s", "--name", "药理", "--code", "T1", "--bank", imported});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));

    ServerSettings settings = ServerFixture::settings();
    settings.dataDir = m_data->path();
    settings.allowUnauthenticated = true;
    ServerFixture server(settings);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QVERIFY(SyncProgram::useServer(server.baseUrl()));
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/PackageUrl"), server.baseUrl()));
    const QString phone = QStringLiteral("13800000000");
    const QByteArray key = ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8();
    SqliteClass* store = TestStore::shared();

    // Answers the question `queId` of the open bank rightly and synchronises
    // it as `machine` under the bank's code.
    auto answerAndSync = [&](const QString& machine, int queId) {
        QString answer;
        {
            // A statement holds the store until it goes.
            StoreStatement right(*store, QStringLiteral("select answer from tQue where queId = ?"), {queId});
            if (right.exec() && right.next())
                answer = right.text(0);
        }
        if (answer.isEmpty() || store->updateQueAnswer(queId, answer, QStringLiteral("3"), BankSchema::kLogAnswer) != 0)
            return QStringLiteral("not answered");
        QString code, times, memo;
        store->selectSysConfig(QStringLiteral("sysKeMu"), code, memo);
        store->selectSysConfig(QStringLiteral("sysDataSynchronization"), times, memo);
        SyncProgram::setUser(machine, phone, 0, QString(), times);
        PublicData::getPublicData()->keMu = code;
        std::unique_ptr<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
        if (!QTest::qWaitFor([&dialog] { return !dialog->isBusy(); }, 30000))
            return QStringLiteral("still running");
        return SyncProgram::statusText(dialog.get());
    };
    auto keptUnder = [&](const QString& subject) {
        qint64 account = 0;
        QList<StoredRecord> rows;
        server.context().accounts->plainAccount(phone, QString(), account);
        server.context().storage->records(account, subject, QString(), QString(), rows);
        QStringList questions;
        for (const StoredRecord& row : qAsConst(rows))
            questions << row.queId;
        return questions;
    };

    // The other computer, with T1's package, answers question 2.
    const QString other = m_work->filePath(QStringLiteral("other/MedicalDB.db"));
    QVERIFY(QDir().mkpath(QFileInfo(other).path()));
    QVERIFY(SubjectPackage::takeBank(packages() + QStringLiteral("/installnew_T1.zip"), other));
    QCOMPARE(store->openDB(QFileInfo(other).path(), key, 0), 2);
    QCOMPARE(answerAndSync(QStringLiteral("mac-b"), 2), QStringLiteral("数据同步完成."));
    store->closeDB();

    // The student's bank, as imported, answers question 1 and sends it
    // under YAOLI: the server keeps it with T1's records.
    QVERIFY(QDir().mkpath(m_folder->filePath(QStringLiteral("data"))));
    const QString bank = m_folder->filePath(QStringLiteral("data/MedicalDB.db"));
    QVERIFY(QFile::copy(imported, bank));
    QCOMPARE(store->openDB(m_folder->filePath(QStringLiteral("data")), key, 0), 2);
    QCOMPARE(answerAndSync(QStringLiteral("mac-a"), 1), QStringLiteral("数据同步完成."));
    QCOMPARE(keptUnder(QStringLiteral("YAOLI")), QStringList());
    QCOMPARE(keptUnder(QStringLiteral("T1")), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));

    DataRecoveryWidget repair(*store);
    QSignalSpy repaired(&repair, &DataRecoveryWidget::sendDataRecovery);
    repair.initDataRecovery(true);
    QVERIFY2(repaired.wait(60000), qPrintable(repair.statusText()));
    QString value, memo;
    QCOMPARE(store->selectSysConfig(QStringLiteral("sysKeMu"), value, memo), 0);
    QCOMPARE(value, QStringLiteral("T1"));

    // The next 数据同步, as the window rebuilt on the repaired bank makes it.
    QCOMPARE(answerAndSync(QStringLiteral("mac-a"), 3), QStringLiteral("数据同步完成."));
    {
        StoreStatement brought(*store, QStringLiteral("select userStatus from tQue where queId = 2"));
        QVERIFY(brought.exec() && brought.next());
        QCOMPARE(brought.text(0), QStringLiteral("3"));
    }
    QStringList underT1 = keptUnder(QStringLiteral("T1"));
    underT1.sort();
    underT1.removeDuplicates();
    QCOMPARE(underT1, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    store->closeDB();
    server.stop();
}

void TstServerPublish::twoSubjectsNeverShareABankCode_data()
{
    QTest::addColumn<QString>("firstImport");   // empty: the default
    QTest::addColumn<QString>("secondImport");
    QTest::addColumn<QString>("secondCode");    // the second subject's code
    QTest::addColumn<QString>("told");
    QTest::newRow("both imported without a code") << QString() << QString() << "B" << "--code B";
    QTest::newRow("imported under the other's code") << "X" << "X" << "B" << "--code B";
    QTest::newRow("the code a published bank carries") << "B" << "Y" << "B" << "请换一个科目代码";
    // The school already imported under the code it adds: that code is
    // the one to change, for both.
    QTest::newRow("imported under the code it is added as") << "B" << "B" << "B"
                                                            << "B 不能再作新科目的代码：请换一个未用过的代码";
}

// Both banks would ask for their repair by one code: the second subject is
// refused with the fix, and nothing of it is published.
void TstServerPublish::twoSubjectsNeverShareABankCode()
{
    QFETCH(QString, firstImport);
    QFETCH(QString, secondImport);
    QFETCH(QString, secondCode);
    QFETCH(QString, told);
    const QString csv = qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/bank/examples/questions.csv");
    const QString first = import(csv, m_work->filePath(QStringLiteral("a/MedicalDB.db")), QString(), firstImport);
    const QString second = import(csv, m_work->filePath(QStringLiteral("b/MedicalDB.db")), QString(), secondImport);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    Outcome o = command({"subject", "add", "--category", "c", "--sub", "s", "--name", "甲", "--code", "A", "--bank", first});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
    o = command({"subject", "add", "--category", "c", "--sub", "s", "--name", "乙", "--code", secondCode, "--bank", second});
    QCOMPARE(o.code, 1);
    QVERIFY2(o.err.join('\n').contains(told), qPrintable(o.err.join('\n')));
    QVERIFY2(told.startsWith(QStringLiteral("--code")) || !o.err.join('\n').contains(QStringLiteral("--code %1 ").arg(secondCode)),
             qPrintable(o.err.join('\n')));
    QCOMPARE(command({"subject", "list"}).out.size(), 1);
    QVERIFY(!QFileInfo::exists(packages() + QStringLiteral("/installnew_%1.zip").arg(secondCode)));
}

// A school corrects one character of a published question. From the bank
// exported with its numbers it is the same question, changed, and the
// students' records stay on it through the repair; from its own file
// without numbers it would be a new question, and subject update says so
// and publishes nothing unless told they are new.
void TstServerPublish::correctedTypoKeepsItsRecords()
{
    const QString v1 = importedBank();
    QVERIFY(!v1.isEmpty());
    Outcome o = command({"subject", "add", "--category", "c", "--sub", "s", "--name", "示例", "--code", "DEMO", "--bank", v1});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
    const QString package = packages() + QStringLiteral("/installnew_DEMO.zip");
    const QString typo = QStringLiteral("神经细胞静息电位的形成主要是由于");
    const QString corrected = QStringLiteral("神经细胞静息电位的形成主要是因为");

    // A student's bank with a note, a favourite and an answer on it.
    const QString student = m_work->filePath(QStringLiteral("student/MedicalDB.db"));
    QVERIFY(QDir().mkpath(QFileInfo(student).path()));
    QVERIFY(SubjectPackage::takeBank(package, student));
    QVERIFY(BankFixture::run(student, {QStringLiteral("update tQue set userNote = '我的笔记', userFav = '1', userAnswer = 'B', "
                                                      "userStatus = '3' where queText = '%1'").arg(typo)}));

    const QString exported = m_work->filePath(QStringLiteral("school/questions.csv"));
    {
        QString log;
        QTextStream out(&log);
        BankTool tool(*TestStore::shared(), out, out);
        QCOMPARE(tool.run({QStringLiteral("export"), v1, QStringLiteral("-o"), exported, QStringLiteral("--config"),
                           m_folder->filePath(QStringLiteral("Config.ini"))}),
                 0);
        TestStore::shared()->closeDB();
        QDir::setCurrent(m_folder->path());
    }
    QByteArray csv = readAll(exported);
    QVERIFY(csv.contains(typo.toUtf8()));
    csv.replace(typo.toUtf8(), corrected.toUtf8());
    QVERIFY(writeAll(exported, csv));
    const QString v2 = import(exported, m_work->filePath(QStringLiteral("v2/MedicalDB.db")), v1);
    QVERIFY(!v2.isEmpty());
    o = command({"subject", "update", "DEMO", "--bank", v2});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
    QVERIFY2(o.out.join('\n').contains(QStringLiteral("新增 0 道，修改 1 道（第 7 题），删除 0 道")), qPrintable(o.out.join('\n')));

    // 数据修复: the corrected text, with the student's records on it.
    QVERIFY(repairFrom(package, student));
    SqliteClass* store = TestStore::shared();
    {
        StoreStatement st(*store, QStringLiteral("select queText, userNote, userFav, userAnswer from tQue where queId = 7 and IsDel = '0'"));
        QVERIFY(st.exec() && st.next());
        QCOMPARE(st.text(0), corrected);
        QCOMPARE(st.text(1), QStringLiteral("我的笔记"));
        QCOMPARE(st.text(2), QStringLiteral("1"));
        QCOMPARE(st.text(3), QStringLiteral("B"));
    }
    store->closeDB();

    // Another character corrected in the school's own file, which has no
    // numbers: refused, naming both numbers and the way, nothing published.
    QByteArray own = readAll(qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/bank/examples/questions.csv"));
    own.replace(typo.toUtf8(), corrected.toUtf8());
    own.replace("葡萄糖进入红细胞的方式是", "葡萄糖进入红细胞的方式为");
    const QString ownCsv = m_work->filePath(QStringLiteral("own/questions.csv"));
    QVERIFY(QDir().mkpath(QFileInfo(ownCsv).path()));
    QVERIFY(writeAll(ownCsv, own));
    QVERIFY(QFile::copy(qEnvironmentVariable("KESTROVA_SOURCE_DIR") + QStringLiteral("/tools/bank/examples/ecg-example.png"),
                        m_work->filePath(QStringLiteral("own/ecg-example.png"))));
    // The bank tool refuses it too; told it is new, it writes the bank.
    QVERIFY(import(ownCsv, m_work->filePath(QStringLiteral("v3/MedicalDB.db")), v2).isEmpty());
    const QString v3 = import(ownCsv, m_work->filePath(QStringLiteral("v3/MedicalDB.db")), v2, QStringLiteral("DEMO"), true);
    QVERIFY(!v3.isEmpty());
    const QByteArray served = readAll(package);
    o = command({"subject", "update", "DEMO", "--bank", v3});
    QCOMPARE(o.code, 1);
    const QString refusal = o.err.join('\n');
    QVERIFY2(refusal.contains(QStringLiteral("删除的第 1 题与新增的第 19 题几乎相同")), qPrintable(refusal));
    QVERIFY2(refusal.contains(QStringLiteral("banktool export")) && refusal.contains(QStringLiteral("--as-new")),
             qPrintable(refusal));
    QCOMPARE(readAll(package), served);
    // The school says it is a new question: published, and said again.
    o = command({"subject", "update", "DEMO", "--bank", v3, "--as-new"});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
    QVERIFY2(o.out.join('\n').contains(QStringLiteral("删除的第 1 题与新增的第 19 题几乎相同，按 --as-new 作为新题发布")),
             qPrintable(o.out.join('\n')));
}

void TstServerPublish::correctionKeepsOutlinePapersAndSubjects_data()
{
    QTest::addColumn<QStringList>("edits");   // of the exported files: "drop <file>", or "<from>=><to>" in the CSV
    QTest::addColumn<QString>("refusal");     // empty: published
    QTest::newRow("exported, one row corrected") << QStringList() << QString();
    QTest::newRow("a subject renamed") << QStringList{",内科学\n=>,内科学（第九版）\n"} << QString();
    QTest::newRow("the outline's file left out") << QStringList{"drop questions.outline.csv"}
                                                 << "新题库会丢掉已发布题库中的考试大纲（19 条，学生的“考试指南”会消失）。";
    QTest::newRow("the papers' file left out")
        << QStringList{"drop questions.papers.csv"}
        << "押题卷 2 套（“2027年临床执业医师押题卷（一）”、“2027年临床执业医师押题卷（二）”，共 24 道题，学生的“押题板”会空白）";
    QTest::newRow("the 科目 column left out")
        << QStringList{",科目\n=>\n", ",生理学\n=>\n", ",内科学\n=>\n"}
        << "科目“生理学”（其题目并入了“questions”）、“内科学”（其题目并入了“questions”）";
    QTest::newRow("one subject's questions under the other")
        << QStringList{",内科学\n=>,生理学\n"} << "科目“内科学”（其题目并入了“生理学”）";
}

// The sample bank corrected the documented way, exported, one row edited,
// imported with the published bank's numbers and published: the students'
// repair keeps its exam outline (考试指南), its predicted papers (押题板)
// with a student's answer on them, and its two subjects. A bank that would
// drop any of them is refused, naming what would be lost, and the package
// served stays.
void TstServerPublish::correctionKeepsOutlinePapersAndSubjects()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, refusal);
    const QString v1 = m_work->filePath(QStringLiteral("v1/MedicalDB.db"));
    QCOMPARE(banktool({QStringLiteral("create-sample"), QFileInfo(v1).path()}), 0);
    Outcome o = command({"subject", "add", "--category", "c", "--sub", "s", "--name", "样例", "--code", "LCYS", "--bank", v1});
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
    const QString package = packages() + QStringLiteral("/installnew_LCYS.zip");
    const QString student = m_work->filePath(QStringLiteral("student/MedicalDB.db"));
    QVERIFY(QDir().mkpath(QFileInfo(student).path()));
    QVERIFY(SubjectPackage::takeBank(package, student));
    QVERIFY(BankFixture::run(student, {QStringLiteral("update ytQue set userAnswer = 'C', userStatus = '3' where queId = 71001")}));

    const QString csv = m_work->filePath(QStringLiteral("school/questions.csv"));
    QCOMPARE(banktool({QStringLiteral("export"), v1, QStringLiteral("-o"), csv}), 0);
    QByteArray text = readAll(csv);
    QVERIFY(text.contains("钠泵每分解1分子ATP，可以"));
    text.replace("钠泵每分解1分子ATP，可以", "钠泵每分解一分子ATP，可以");
    for (const QString& edit : qAsConst(edits)) {
        if (edit.startsWith(QLatin1String("drop ")))
            QVERIFY(QFile::remove(m_work->filePath(QStringLiteral("school/") + edit.mid(5))));
        else
            text.replace(edit.section(QStringLiteral("=>"), 0, 0).toUtf8(), edit.section(QStringLiteral("=>"), 1).toUtf8());
    }
    QVERIFY(writeAll(csv, text));
    const QString v2 = import(csv, m_work->filePath(QStringLiteral("v2/MedicalDB.db")), v1, QStringLiteral("LCYS"));
    QVERIFY(!v2.isEmpty());
    const QByteArray served = readAll(package);
    o = command({"subject", "update", "LCYS", "--bank", v2});
    if (!refusal.isEmpty()) {
        QCOMPARE(o.code, 1);
        QVERIFY2(o.err.join('\n').contains(refusal), qPrintable(o.err.join('\n')));
        QVERIFY2(o.err.join('\n').contains(QStringLiteral("未发布，学生仍下载原来的数据包")), qPrintable(o.err.join('\n')));
        QCOMPARE(readAll(package), served);
        return;
    }
    QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
    QVERIFY2(o.out.join('\n').contains(QStringLiteral("修改 1 道（第 111002 题），删除 0 道，94 道未变")), qPrintable(o.out.join('\n')));

    // 数据修复 on the student's bank.
    QVERIFY(repairFrom(package, student));
    SqliteClass* store = TestStore::shared();
    QCOMPARE(store->selectExamOutlineCount(), 19);
    QList<PredictedPaperRow> papers;
    QCOMPARE(store->selectYtCate(papers, 0, 0), 0);
    QCOMPARE(papers.size(), 2);
    QList<SectionRow> subjects;
    QCOMPARE(store->selectChildCate(subjects, 0), 0);
    QStringList names;
    for (const SectionRow& subject : qAsConst(subjects)) {
        QList<SectionRow> chapters;
        store->selectChildCate(chapters, subject.cateId);
        for (const SectionRow& chapter : qAsConst(chapters))
            names << subject.name + QLatin1Char('/') + chapter.name;
    }
    const QString internal = edits.isEmpty() ? QStringLiteral("内科学") : QStringLiteral("内科学（第九版）");
    QCOMPARE(names, (QStringList{QStringLiteral("生理学/第一章 细胞的基本功能"), QStringLiteral("生理学/第二章 血液循环"),
                                 internal + QStringLiteral("/第一章 循环系统疾病"), internal + QStringLiteral("/第二章 呼吸系统疾病")}));
    StoreStatement answer(*store, QStringLiteral("select userAnswer, userStatus from ytQue where queId = 71001"));
    QVERIFY(answer.exec() && answer.next());
    QCOMPARE(answer.text(0), QStringLiteral("C"));
    QCOMPARE(answer.text(1), QStringLiteral("3"));
}

QTEST_MAIN(TstServerPublish)
#include "tst_server_publish.moc"

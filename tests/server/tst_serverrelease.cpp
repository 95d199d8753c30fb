#include "ConfigFile.h"
#include "PackageSignature.h"
#include "ServerCommandRun.h"
#include "ServerFixture.h"
#include "UpdateTarnelDialog.h"
#include "UpdaterStage.h"
#include "VersionAnswer.h"
#include "VersionList.h"
#include "ZipFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

using Outcome = ServerCommandRun;

Outcome command(const QStringList& arguments)
{
    return ServerCommandRun::of(arguments);
}

bool writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray zipOf(const QString& name, const QByteArray& data)
{
    ZipFixture zip;
    zip.addFile(name, data);
    return zip.bytes();
}

// Names ending with "/" are folders; each file holds its own name.
QByteArray zipOfEntries(const QStringList& names)
{
    ZipFixture zip;
    for (const QString& name : names) {
        if (name.endsWith(QLatin1Char('/')))
            zip.addFolder(name);
        else
            zip.addFile(name, name.toUtf8());
    }
    return zip.bytes();
}

// One small entry that claims to unpack to 3 GB, in its local and its
// central header.
QByteArray bombOf()
{
    QByteArray zip = zipOf(QStringLiteral("update-notes.txt"), "small");
    const char size[4] = {0, 0, 0, char(0xC0)};
    for (const auto& [header, offset] : {std::make_pair(QByteArray("PK\x03\x04", 4), 22), std::make_pair(QByteArray("PK\x01\x02", 4), 24)}) {
        const int at = zip.indexOf(header);
        if (at < 0)
            return QByteArray();
        zip.replace(at + offset, 4, QByteArray(size, 4));
    }
    return zip;
}

// The public key text of `key new`'s last line.
QString publicKeyOf(const Outcome& made)
{
    const QString line = made.out.value(made.out.size() - 1);
    return line.startsWith(QLatin1String("UpdatePublicKey=")) ? line.mid(16) : QString();
}

} // namespace

// Signed releases, read back by the program's own updater, and the
// administrator's reading of feedback.
class TstServerRelease : public QObject
{
    Q_OBJECT

private slots:
    void keyNew();
    void releaseRefused_data();
    void releaseRefused();
    void updaterInstallsRelease_data();
    void updaterInstallsRelease();
    void feedbackAndReportsListed();
};

void TstServerRelease::keyNew()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("signing.key"));
    const Outcome made = command({"key", "new", "--out", file});
    QCOMPARE(made.code, 0);
    const QString publicKey = publicKeyOf(made);
    QCOMPARE(PackageSignature::decodeBase64(publicKey.toLatin1()).size(), 32);
    QCOMPARE(QFileInfo(file).permissions(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray secret = f.readAll();
    f.close();
    // Never over an existing key: the programs in the field trust it.
    const Outcome again = command({"key", "new", "--out", file});
    QCOMPARE(again.code, 1);
    QVERIFY2(again.err.value(0).contains(QStringLiteral("已存在")), qPrintable(again.err.value(0)));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), secret);
    // The public half again, for a program folder set up later.
    QCOMPARE(publicKeyOf(command({"key", "public", file})), publicKey);
    QCOMPARE(command({"key", "new", "--out"}).code, 2);
}

void TstServerRelease::releaseRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("package");  // empty: a good zip
    QTest::addColumn<QByteArray>("key");      // empty: the good key
    QTest::addColumn<QString>("says");

    const QByteArray zipHead("PK\x03\x04", 4);
    QTest::newRow("text, not a zip") << "database" << "1.002" << QByteArray("hello\n") << QByteArray() << "zip";
    QTest::newRow("zip header only") << "database" << "1.002" << zipHead + QByteArray(40, 'x') << QByteArray() << "zip";
    QTest::newRow("empty file") << "program" << "2.001" << QByteArray("") << QByteArray() << "zip";
    QTest::newRow("PEM key") << "database" << "1.002" << QByteArray()
                             << QByteArray("-----BEGIN PRIVATE KEY-----\nMC4CAQAwBQYDK2VwBCIEIA==\n-----END PRIVATE KEY-----\n")
                             << "签名密钥";
    QTest::newRow("key of 32 bytes") << "database" << "1.002" << QByteArray()
                                     << QByteArray("kestrova-update-signing-key ed25519\n" + QByteArray(32, 'k').toBase64() + "\n")
                                     << "长度";
    QTest::newRow("key halves that do not belong") << "database" << "1.002" << QByteArray()
                                                   << QByteArray("kestrova-update-signing-key ed25519\n"
                                                                 + QByteArray(64, 'k').toBase64() + "\n")
                                                   << "不符";
    QTest::newRow("key others can read") << "database" << "1.002" << QByteArray() << QByteArray("group-readable")
                                         << "chmod";
    QTest::newRow("key in the package folder") << "database" << "1.002" << QByteArray() << QByteArray("in-packages")
                                               << "包目录";
    // Packages the updater refuses after downloading them, at every start.
    // Said in Chinese, with the entry's name.
    QTest::newRow("a ../ entry") << "database" << "1.002" << zipOf(QStringLiteral("../update-notes.txt"), "x") << QByteArray()
                                 << "拒绝解压的条目“../update-notes.txt”：路径中含有 \".\" 或 \"..\"";
    QTest::newRow("an absolute entry") << "program" << "2.001" << zipOf(QStringLiteral("/etc/cron.d/x"), "x") << QByteArray()
                                       << "拒绝解压的条目“/etc/cron.d/x”：是绝对路径";
    QTest::newRow("a backslash entry") << "program" << "2.001" << zipOf(QStringLiteral("..\\evil.txt"), "x") << QByteArray()
                                       << "拒绝解压的条目“..\\evil.txt”：名称含有反斜杠";
    // Packages the updater unpacks and then refuses: what the program
    // writes for the student, a bank, a file that would land elsewhere.
    const QString written = QStringLiteral("含有程序为学员保存的文件“%1”");
    QTest::newRow("a school's data folder")
        << "database" << "1.002"
        << zipOfEntries({"data/", "data/MedicalDB.db", "data/MedicalDB.review.db", "data/images/", "data/images/a.png"})
        << QByteArray() << written.arg("data/MedicalDB.review.db");
    for (const char* name : {"data/BKMedicalDB.db", "data/BKMedicalDB.review.db", "data/MedicalDB.review.db-journal",
                             "data/MedicalDB.figures", "data/.kestrova-renames"}) {
        QTest::newRow(name) << "database" << "1.002" << zipOfEntries({"data/", name, "data/notes.txt"}) << QByteArray()
                            << written.arg(QLatin1String(name));
    }
    for (const char* name : {"quillomarlogs.txt", "account.token", "UpdateTarnel.lock"})
        QTest::newRow(name) << "program" << "2.001" << zipOfEntries({name, "notes.txt"}) << QByteArray()
                            << written.arg(QLatin1String(name));
    QTest::newRow("the repair's work folder") << "database" << "1.002" << zipOfEntries({"DataRecovery/", "DataRecovery/a.txt"})
                                              << QByteArray() << written.arg("DataRecovery/");
    QTest::newRow("a bank") << "database" << "1.002" << zipOfEntries({"data/", "data/MedicalDB.db"}) << QByteArray()
                            << "含有题库文件“data/MedicalDB.db”";
    QTest::newRow("pictures a folder too deep") << "database" << "1.002"
                                                << zipOfEntries({"data/", "data/images/", "data/images/a.png"})
                                                << QByteArray() << "“data/images/a.png”会被安装到程序文件夹的“images/a.png”";
    QTest::newRow("3 GB unpacked") << "database" << "1.002" << bombOf() << QByteArray() << "解压后超过 2 GB";
    QTest::newRow("same version") << "database" << "1.001" << QByteArray() << QByteArray() << "不高于";
    QTest::newRow("lower version") << "database" << "0.999" << QByteArray() << QByteArray() << "不高于";
    QTest::newRow("program not above") << "program" << "2.000" << QByteArray() << QByteArray() << "不高于";
    QTest::newRow("database skips a step") << "database" << "1.003" << QByteArray() << QByteArray() << "1.002";
    QTest::newRow("four decimals") << "database" << "1.0020" << QByteArray() << QByteArray() << "三位小数";
    QTest::newRow("not a number") << "database" << "latest" << QByteArray() << QByteArray() << "三位小数";
    QTest::newRow("a line break") << "program" << "3.000\nkind: database" << QByteArray() << QByteArray() << "三位小数";
}

void TstServerRelease::releaseRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, version);
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, key);
    QFETCH(QString, says);

    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString goodKey = dir.filePath(QStringLiteral("signing.key"));
    const QString good = dir.filePath(QStringLiteral("good.zip"));
    QCOMPARE(command({"key", "new", "--out", goodKey}).code, 0);
    QVERIFY(writeFile(good, zipOf(QStringLiteral("a.txt"), "a")));
    QCOMPARE(command({"--data", data, "release", "database", "1.001", good, "--key", goodKey}).code, 0);
    QCOMPARE(command({"--data", data, "release", "program", "2.000", good, "--key", goodKey}).code, 0);
    const QString updates = data + QStringLiteral("/packages");
    QDir dll(updates + QStringLiteral("/client/dll"));
    const QStringList before = dll.entryList(QDir::Files);
    const QByteArray programSig = [&] {
        QFile f(updates + QStringLiteral("/client/program/morvinel.zip.sig"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    QString packageFile = good;
    if (!package.isNull()) {
        packageFile = dir.filePath(QStringLiteral("package.zip"));
        QVERIFY(writeFile(packageFile, package));
    }
    QString keyFile = goodKey;
    if (key == "group-readable") {
        QVERIFY(QFile::setPermissions(goodKey, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    } else if (key == "in-packages") {
        keyFile = updates + QStringLiteral("/signing.key");
        QVERIFY(QFile::copy(goodKey, keyFile));
    } else if (!key.isNull()) {
        keyFile = dir.filePath(QStringLiteral("other.key"));
        QVERIFY(writeFile(keyFile, key));
        QVERIFY(QFile::setPermissions(keyFile, QFile::ReadOwner | QFile::WriteOwner));
    }
    const Outcome o = command({"--data", data, "release", kind, version, packageFile, "--key", keyFile});
    QCOMPARE(o.code, 1);
    QCOMPARE(o.err.size(), 1);
    QVERIFY2(o.err.first().contains(says), qPrintable(o.err.first()));
    // Nothing stored, nothing announced.
    QCOMPARE(dll.entryList(QDir::Files), before);
    QFile sig(updates + QStringLiteral("/client/program/morvinel.zip.sig"));
    QVERIFY(sig.open(QIODevice::ReadOnly));
    QCOMPARE(sig.readAll(), programSig);
    ServerSettings s = ServerFixture::settings();
    s.dataDir = data;
    ServerFixture same(s);
    QString error;
    QVERIFY2(same.start(&error), qPrintable(error));
    QCOMPARE(same.get(QStringLiteral("/client/verDll.php")).body, QByteArray("1.001"));
    QCOMPARE(same.get(QStringLiteral("/client/verProgram.php")).body, QByteArray("2.000"));
}

void TstServerRelease::updaterInstallsRelease_data()
{
    QTest::addColumn<bool>("upgraded");

    QTest::newRow("releases of this server") << false;
    // A server before this one kept its releases under the package
    // folder's "updates"; the programs still find them there, and the
    // releases made after the upgrade beside them.
    QTest::newRow("releases of an older server too") << true;
}

void TstServerRelease::updaterInstallsRelease()
{
    QFETCH(bool, upgraded);
    UpdaterStage stage;   // the program folder, made current, and its fake main program
    ServerFixture server(ServerFixture::settings());
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("signing.key"));
    const QString publicKey = publicKeyOf(command({"key", "new", "--out", key}));
    QVERIFY(!publicKey.isEmpty());
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), server.baseUrl()));
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/PackageUrl"), server.baseUrl()));
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/UpdatePublicKey"), publicKey));

    // Nothing released: no version is newer than the program's.
    const QByteArray none = server.get(QStringLiteral("/client/verDll.php")).body;
    QVERIFY(VersionList::make(VersionAnswer::read(none), QStringLiteral("0.000")).isEmpty());
    QVERIFY(VersionList::make(VersionAnswer::read(server.get(QStringLiteral("/client/verProgram.php")).body),
                              QStringLiteral("1.000")).isEmpty());

    const QString programZips[] = {dir.filePath(QStringLiteral("p4.zip")), dir.filePath(QStringLiteral("p5.zip"))};
    QVERIFY(writeFile(programZips[0], zipOf(QStringLiteral("program-notes.txt"), "program 1.004")));
    QVERIFY(writeFile(programZips[1], zipOf(QStringLiteral("program-notes.txt"), "program 1.005")));
    const QString databaseZips[] = {dir.filePath(QStringLiteral("v1.zip")), dir.filePath(QStringLiteral("v2.zip"))};
    QVERIFY(writeFile(databaseZips[0], zipOf(QStringLiteral("notes.txt"), "db 1.001")));
    QVERIFY(writeFile(databaseZips[1], zipOf(QStringLiteral("notes.txt"), "db 1.002")));
    const QString data = server.dataDir();
    QCOMPARE(command({"--data", data, "release", "program", "1.004", programZips[0], "--key", key}).code, 0);
    QCOMPARE(command({"--data", data, "release", "database", "1.001", databaseZips[0], "--key", key}).code, 0);
    const QString packages = data + QStringLiteral("/packages");
    if (upgraded) {
        QVERIFY(QDir().mkpath(packages + QStringLiteral("/updates")));
        QVERIFY(QDir().rename(packages + QStringLiteral("/client"), packages + QStringLiteral("/updates/client")));
    }
    QCOMPARE(command({"--data", data, "release", "program", "1.005", programZips[1], "--key", key}).code, 0);
    const Outcome second = command({"--data", data, "release", "database", "1.002", databaseZips[1], "--key", key});
    QCOMPARE(second.code, 0);
    QCOMPARE(second.out.last().section(QStringLiteral("："), 1), publicKey);
    QVERIFY2(second.out.first().contains(QStringLiteral("/packages/client/dll/v1.002.zip")), qPrintable(second.out.first()));

    // Signed for what it is, and for nothing else.
    const QString stored = packages + QStringLiteral("/client/dll/v1.002.zip");
    QFile sigFile(stored + QStringLiteral(".sig"));
    QVERIFY(sigFile.open(QIODevice::ReadOnly));
    const QByteArray sig = sigFile.readAll();
    QVERIFY(PackageSignature::verifyPackage(stored, PackageSignature::Database, QStringLiteral("1.002"), sig, publicKey));
    QVERIFY(!PackageSignature::verifyPackage(stored, PackageSignature::Database, QStringLiteral("1.001"), sig, publicKey));
    QVERIFY(!PackageSignature::verifyPackage(stored, PackageSignature::Program, QStringLiteral("1.002"), sig, publicKey));

    // The program's updater, as at a start: both kinds, each step in turn.
    bool quit = false;
    UpdaterOptions options;
    options.packageManagedFolder.clear();
    options.quit = [&quit] { quit = true; };
    {
        UpdateTarnelDialog dialog(nullptr, options);
        QTRY_VERIFY_WITH_TIMEOUT(quit, 30000);
    }
    QVERIFY(stage.waitForStart());
    QCOMPARE(stage.config(QStringLiteral("Version/PROGRAM")), QStringLiteral("1.005"));
    QCOMPARE(stage.config(QStringLiteral("Version/DATABASE")), QStringLiteral("1.002"));
    QCOMPARE(stage.fileContent(QStringLiteral("program-notes.txt")), QByteArray("program 1.005"));
    QCOMPARE(stage.fileContent(QStringLiteral("notes.txt")), QByteArray("db 1.002"));
}

void TstServerRelease::feedbackAndReportsListed()
{
    ServerFixture server(ServerFixture::settings());
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    auto send = [&server](const QString& path, const QList<QPair<QString, QString>>& values) {
        QUrlQuery query;
        for (const auto& v : values)
            query.addQueryItem(v.first, QString::fromLatin1(QUrl::toPercentEncoding(v.second)));
        return server.get(path + QLatin1Char('?') + query.toString(QUrl::FullyEncoded)).status;
    };
    QCOMPARE(send(QStringLiteral("/other/feedback.php"),
                  {{"con", QStringLiteral("第一条")}, {"userTel", "13812345678"}, {"addTime", "2026-01-01"}}),
             200);
    QTest::qWait(5);   // distinct received times
    // A text that tries to pass for a second entry and to colour the terminal.
    QCOMPARE(send(QStringLiteral("/other/feedback.php"),
                  {{"con", QStringLiteral("界面太小\n2026-01-01 00:00:00 UTC  假的\x1b[31m红")}, {"userTel", "13900001111"}}),
             200);
    QCOMPARE(send(QStringLiteral("/other/conError.php"),
                  {{"con", QStringLiteral("答案应为 C")}, {"title", QStringLiteral("中医执业医师")}, {"sysTypeGoods", "Y"},
                   {"sysTypeISN", "KZY01K"}, {"conType", "2"}, {"queId", "42"}, {"queText", QStringLiteral("下列哪项是")},
                   {"userTel", ""}}),
             200);
    const QString data = server.dataDir();

    const Outcome text = command({"--data", data, "feedback", "list"});
    QCOMPARE(text.code, 0);
    const QString all = text.out.join(QLatin1Char('\n'));
    QVERIFY2(all.indexOf(QStringLiteral("界面太小")) < all.indexOf(QStringLiteral("第一条")), qPrintable(all));
    QVERIFY(all.contains(QStringLiteral("138****5678")));
    QVERIFY(!all.contains(QStringLiteral("13812345678")));
    QVERIFY(!all.contains(QChar(0x1b)));
    QVERIFY(!all.contains(QStringLiteral("答案应为")));
    // Two entries: two heads, every text line behind the bar.
    QCOMPARE(text.out.filter(QRegularExpression(QStringLiteral("^\\d{4}-"))).size(), 2);
    QVERIFY(text.out.contains(QStringLiteral("  | 2026-01-01 00:00:00 UTC  假的\uFFFD[31m红")));

    const Outcome json = command({"--data", data, "feedback", "list", "--json"});
    QCOMPARE(json.code, 0);
    const QJsonArray entries = QJsonDocument::fromJson(json.out.join(QLatin1Char('\n')).toUtf8()).array();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(1).toObject().value("text").toString(), QStringLiteral("第一条"));
    QCOMPARE(entries.at(1).toObject().value("phone").toString(), QStringLiteral("138****5678"));
    QVERIFY(entries.at(0).toObject().value("text").toString().contains(QChar(0x1b)));   // JSON keeps it, escaped

    const Outcome reports = command({"--data", data, "reports", "list"});
    QCOMPARE(reports.code, 0);
    QVERIFY2(reports.out.value(0).contains(QStringLiteral("中医执业医师")) && reports.out.value(0).contains("42"),
             qPrintable(reports.out.join('\n')));
    QVERIFY(reports.out.contains(QStringLiteral("  题目：下列哪项是")));
    const QJsonObject report = QJsonDocument::fromJson(command({"--data", data, "reports", "list", "--json"})
                                                           .out.join(QLatin1Char('\n')).toUtf8())
                                   .array().at(0).toObject();
    QCOMPARE(report.value("subject").toString(), QStringLiteral("中医执业医师"));
    QCOMPARE(report.value("subjectCode").toString(), QString());   // no such subject published
    QCOMPARE(report.value("questionId").toString(), QStringLiteral("42"));
    QCOMPARE(report.value("text").toString(), QStringLiteral("答案应为 C"));
    QVERIFY(!report.contains("phone"));

    const QString tomorrow = QDate::currentDate().addDays(2).toString(Qt::ISODate);
    QCOMPARE(command({"--data", data, "feedback", "list", "--since", tomorrow, "--json"}).out.join(""), QStringLiteral("[]"));
    QCOMPARE(command({"--data", data, "feedback", "list", "--since", "2000-01-01", "--json"}).out.size(),
             json.out.size());
    QCOMPARE(command({"--data", data, "feedback", "list", "--since", "yesterday"}).code, 2);
    QCOMPARE(command({"--data", data, "reports", "show"}).code, 2);
}

QTEST_MAIN(TstServerRelease)
#include "tst_serverrelease.moc"

/*
 * Runs the server's command line through ServerCommandRun and checks the exit code, the output
 * lines and the error lines it gives back. Each test makes its own temporary folder and names a
 * data folder in it with --data, and where settings matter a server.ini with --config, so no test
 * depends on another's files. Between or after commands some tests open the store directly,
 * through Storage or ServerContext, to fill it or look at its files. In these tests 0 means done,
 * 1 refused or failed, and 2 a malformed argument.
 */
#include "ServerCommandRun.h"
#include "ServerContext.h"
#include "ServerFixture.h"
#include "Storage.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Outcome = ServerCommandRun;

Outcome command(const QStringList& arguments)
{
    return ServerCommandRun::of(arguments);
}

} // namespace

// The administrator's commands of kestrova-server.
class TstServerCommand : public QObject
{
    Q_OBJECT

private slots:
    void accounts();
    void userListMarksAccountsNearTheirLimit();
    // Qt Test calls a slot ending in _data before its namesake, then runs the namesake once for
    // each row. The column names there must match the QFETCH names here.
    void checkSaysWhatIsWrong_data();
    void checkSaysWhatIsWrong();
    void tlsFilesNamedWithTheirFault_data();
    void tlsFilesNamedWithTheirFault();
    void rootLeavesTheServiceFoldersAlone_data();
    void rootLeavesTheServiceFoldersAlone();
    void storeFilesTheOwnersOnly_data();
    void storeFilesTheOwnersOnly();
};

void TstServerCommand::accounts()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    // The data folder does not exist yet, so this first command has to make it. The check below
    // masks out the User bits because Qt reports the current user's own access in them, beside the
    // Owner bits.
    const Outcome added = command({"--data", data, "user", "add", "13800000001"});
    QCOMPARE(added.code, 0);
    // The folder it made holds password hashes: the owner's only.
    QCOMPARE(QFileInfo(data).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The first password alone on the last line, for a script to take.
    const QString password = added.out.last();
    // The anchors make the whole line the password: a label or a space on it would break a script
    // that takes the line as it is.
    QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{12,}$")).match(password).hasMatch(), qPrintable(password));
    QCOMPARE(added.out.first(), QStringLiteral("已添加账号 13800000001，初始密码："));
    // Adding the same number again fails, and the list below still shows it once.
    QCOMPARE(command({"--data", data, "user", "add", "13800000001"}).code, 1);
    QCOMPARE(command({"--data", data, "user", "add", "13900000002"}).code, 0);
    QCOMPARE(command({"--data", data, "user", "list"}).out, (QStringList{"13800000001", "13900000002"}));

    const Outcome changed = command({"--data", data, "user", "passwd", "13800000001"});
    QCOMPARE(changed.code, 0);
    // Resetting must give a new password, not print the first one again.
    QVERIFY(changed.out.last() != password);
    QCOMPARE(changed.out.first(), QStringLiteral("已重设密码 13800000001，初始密码："));
    QCOMPARE(command({"--data", data, "user", "remove", "13900000002"}).code, 0);
    // The account is already gone, so the same removal now fails.
    QCOMPARE(command({"--data", data, "user", "remove", "13900000002"}).code, 1);
    QCOMPARE(command({"--data", data, "user", "list"}).out, QStringList{"13800000001"});
    // A phone number is digits only, and the refusal says so.
    for (const char* phone : {"1380'; --", "1234", "+8613800000001"}) {
        // The three numbers hold a quote with spaces, digits only but too few, and a leading plus.
        // Code 2 sets them apart from the 1 of a duplicate or missing account.
        const Outcome bad = command({"--data", data, "user", "add", phone});
        QCOMPARE(bad.code, 2);
        QVERIFY2(bad.err.value(0).contains(QStringLiteral("手机号无效")), qPrintable(bad.err.join('\n')));
    }

    // One account is left by now: the second was removed and the malformed numbers were refused.
    const Outcome checked = command({"--data", data, "check"});
    QCOMPARE(checked.code, 0);
    QCOMPARE(checked.out.size(), 1);
    QVERIFY2(checked.out.first().contains(QStringLiteral("1 个账号")), qPrintable(checked.out.first()));
}

// Sets a limit of 10 rows, fills three accounts to either side of the 80% mark and to the limit,
// and compares the whole list. 7 of 10 gives the bare number, 8 the warning, 10 the notice that
// the limit is reached.
void TstServerCommand::userListMarksAccountsNearTheirLimit()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString config = dir.filePath(QStringLiteral("server.ini"));
    QFile ini(config);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Records]\nMaxRowsPerAccount=10\n");
    // QFile buffers what is written, so the file must be closed before a command reads it.
    ini.close();
    // 7 rows, 8 (80%) and 10 (the limit).
    const QList<QPair<QString, int>> accounts{{"13800000001", 7}, {"13800000002", 8}, {"13800000003", 10}};
    for (const auto& account : accounts)
        QCOMPARE(command({"--config", config, "--data", data, "user", "add", account.first}).code, 0);
    {
        // The enclosing block ends this object's life before the list command opens the same data
        // folder.
        Storage storage(data, QString());
        QString error;
        QVERIFY2(storage.open(&error), qPrintable(error));
        for (const auto& account : accounts) {
            // findAccount fills in the id that storeRecords needs; the hash is not used here.
            qint64 id = 0;
            QByteArray hash;
            QCOMPARE(storage.findAccount(account.first, id, hash), Storage::Done);
            QList<StoredRecord> records;
            // Serials run from 1 up to the wanted count, so no two records of an account are
            // alike.
            for (int i = 1; i <= account.second; ++i) {
                StoredRecord r;
                r.machine = QStringLiteral("mac-1");
                r.serial = i;
                records << r;
            }
            QCOMPARE(storage.storeRecords(id, QStringLiteral("301"), records, QStringLiteral("2026-01-01 00:00:00.000")),
                     Storage::Done);
        }
    }
    QCOMPARE(command({"--config", config, "--data", data, "user", "list"}).out,
             (QStringList{"13800000001", "13800000002  记录 8 条，接近上限 10", "13800000003  记录 10 条，已达上限 10"}));
}

void TstServerCommand::checkSaysWhatIsWrong_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("says");

    QTest::newRow("bad listen") << "[Server]\nListen=nowhere\n" << "Listen";
    // The search is case-sensitive, so this row looks for the section's name and the next one,
    // where both files are named but missing, for the upper-case word.
    QTest::newRow("half of TLS") << "[Tls]\nCertificate=/nonexistent.pem\n" << "Tls";
    QTest::newRow("unreadable TLS") << "[Tls]\nCertificate=/nonexistent.pem\nKey=/nonexistent.key\n" << "TLS";
    QTest::newRow("no database") << "[Database]\nUrl=postgresql://nobody@localhost:1/none\n" << "数据库";
    // A well-formed number that is too small is refused just as a malformed value is.
    QTest::newRow("limit out of range") << "[Limits]\nMaxBodyBytes=1\n" << "限制";
    QTest::newRow("no workers") << "[Limits]\nWorkers=0\n" << "限制";
    // The program hashes its AppKey as Latin-1: a key outside ASCII would
    // never match, or match another key's digest.
    QTest::newRow("feedback key outside ASCII") << "[Feedback]\nAppKey=clé\n" << "AppKey";
    QTest::newRow("feedback key in Chinese") << "[Feedback]\nAppKey=钥匙\n" << "AppKey";
    // Large replies wait in the spool folder: one that takes no file lost
    // every one of them after its head.
    QTest::newRow("spool folder that takes no file") << "[Server]\nSpoolFolder=/proc\n" << "/proc";
    // /dev/null is not a folder, so nothing can be made under it, not even by root.
    QTest::newRow("spool folder under a file") << "[Server]\nSpoolFolder=/dev/null/spool\n" << "/dev/null/spool";
}

// Each row's settings must make check fail with exactly one error line, and that line must contain
// the row's text.
void TstServerCommand::checkSaysWhatIsWrong()
{
    QFETCH(QString, ini);
    QFETCH(QString, says);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("server.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini.toUtf8());
    file.close();
    // QTemporaryDir makes its folder for the owner only, so the warning about a folder others can
    // read adds no second error line.
    const Outcome o = command({"--config", file.fileName(), "--data", dir.path(), "check"});
    QCOMPARE(o.code, 1);
    QCOMPARE(o.err.size(), 1);
    QVERIFY2(o.err.first().contains(says), qPrintable(o.err.first()));
}

void TstServerCommand::tlsFilesNamedWithTheirFault_data()
{
    QTest::addColumn<QString>("certificate");  // relative to server.ini's folder
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("says");         // with "DIR" for that folder; empty: accepted

    QTest::newRow("a pair, by relative paths") << "a/certificate.pem" << "a/key.pem" << "";
    QTest::newRow("missing certificate") << "nothere.pem" << "a/key.pem" << "找不到 TLS 证书文件 DIR/nothere.pem";
    QTest::newRow("missing key") << "a/certificate.pem" << "nothere.key" << "找不到 TLS 私钥文件 DIR/nothere.key";
    QTest::newRow("garbage certificate") << "garbage.pem" << "a/key.pem" << "TLS 证书文件 DIR/garbage.pem 不是 PEM 格式的证书";
    QTest::newRow("garbage key") << "a/certificate.pem" << "garbage.pem" << "TLS 私钥文件 DIR/garbage.pem 不是 PEM 格式的私钥";
    // A proper PEM file of the wrong kind: the key is readable, but it is no certificate.
    QTest::newRow("key for the certificate") << "a/key.pem" << "a/key.pem" << "TLS 证书文件 DIR/a/key.pem 不是 PEM 格式的证书";
    // Both files are good by themselves; the fault shows only when the two are compared.
    QTest::newRow("a pair that does not match") << "a/certificate.pem" << "b/key.pem"
                                                << "TLS 证书 DIR/a/certificate.pem 与私钥 DIR/b/key.pem 不是一对";
}

void TstServerCommand::tlsFilesNamedWithTheirFault()
{
    QFETCH(QString, certificate);
    QFETCH(QString, key);
    QFETCH(QString, says);

    QTemporaryDir dir;
    for (const char* pair : {"a", "b"}) {
        // Only the files written to the folder matter, certificate.pem and key.pem, which the rows
        // name; the settings object is dropped. Two folders give two pairs that do not belong
        // together.
        ServerSettings made;
        QVERIFY(QDir(dir.path()).mkpath(QLatin1String(pair)));
        QVERIFY(ServerFixture::useNewCertificate(made, dir.filePath(QLatin1String(pair))));
    }
    QFile garbage(dir.filePath(QStringLiteral("garbage.pem")));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // The markers are right and the body is not, so finding the BEGIN line is not enough to accept
    // the file.
    garbage.write("-----BEGIN CERTIFICATE-----\nnot base64 at all\n-----END CERTIFICATE-----\n");
    garbage.close();
    QFile file(dir.filePath(QStringLiteral("server.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[Tls]\nCertificate=%1\nKey=%2\n").arg(certificate, key).toUtf8());
    file.close();
    // Run from another folder: the paths are the file's, not the caller's.
    const Outcome o = command({"--config", file.fileName(), "--data", dir.filePath(QStringLiteral("data")), "check"});
    // The accepted row ends here, since what follows expects a failure.
    if (says.isEmpty()) {
        QVERIFY2(o.code == 0, qPrintable(o.err.join('\n')));
        QVERIFY2(o.out.value(0).contains(QStringLiteral("TLS")), qPrintable(o.out.join('\n')));
        return;
    }
    QCOMPARE(o.code, 1);
    QCOMPARE(o.err.size(), 1);
    // Replaces each DIR with the temporary folder's absolute path, so the message must give full
    // paths although server.ini holds relative ones. The row for mismatched files has two to
    // replace.
    const QString expected = says.replace(QStringLiteral("DIR"), QDir(dir.path()).absolutePath());
    QVERIFY2(o.err.first().contains(expected), qPrintable(o.err.first() + QStringLiteral(" / ") + expected));
}

void TstServerCommand::rootLeavesTheServiceFoldersAlone_data()
{
    QTest::addColumn<bool>("packagesApart");
    QTest::newRow("data folder") << false;
    QTest::newRow("package folder") << true;
}

// Gives one of two folders to another user and expects root to be refused, with a message that
// names that folder and the runuser way to go.
void TstServerCommand::rootLeavesTheServiceFoldersAlone()
{
    QFETCH(bool, packagesApart);
    // Handing a folder to another user takes root, and the refusal concerns root, so other users
    // skip the test.
    if (geteuid() != 0)
        QSKIP("needs root: it is about what root leaves in the service user's folders");
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString packages = dir.filePath(QStringLiteral("packages"));
    QVERIFY(QDir().mkpath(data) && QDir().mkpath(packages));
    // The other folder stays root's own, so the message has to pick out the right one.
    const QString theirs = packagesApart ? packages : data;
    // The service's own user, as the package makes it: here nobody's.
    QVERIFY(chown(QFile::encodeName(theirs).constData(), 65534, 65534) == 0);
    QFile ini(dir.filePath(QStringLiteral("server.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Packages]\nFolder=" + QFile::encodeName(packages) + "\n");
    ini.close();

    // A command that writes, one that only checks, and no command at all must each be refused.
    for (const QStringList& words : {QStringList{"user", "add", "13800000001"}, QStringList{"check"}, QStringList{}}) {
        const Outcome refused = command(QStringList{"--config", ini.fileName(), "--data", data} + words);
        QCOMPARE(refused.code, 1);
        QCOMPARE(refused.err.size(), 1);
        QVERIFY2(refused.err.first().contains(theirs) && refused.err.first().contains(QStringLiteral("runuser -u")),
                 qPrintable(refused.err.first()));
    }
    // Nothing was made there.
    QVERIFY(QDir(data).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// "missing" and "store" select a setup of their own; any other value is the folder's mode in
// octal.
void TstServerCommand::storeFilesTheOwnersOnly_data()
{
    QTest::addColumn<QString>("folder");  // the data folder, before the first command
    QTest::addColumn<bool>("warned");     // whether check warns of it

    QTest::newRow("made by the server, with the folders above it") << "missing" << false;
    QTest::newRow("made before, the owner's only") << "0700" << false;
    QTest::newRow("made before, others may read it") << "0755" << true;
    QTest::newRow("made before, its group may read it") << "0750" << true;
    // Only the files inside are readable by others; the folder itself is 0700, so no warning is
    // due.
    QTest::newRow("a store an older server left readable") << "store" << false;
}

// The store holds password hashes, tokens and every student's records:
// its files are the owner's only whatever the umask, a folder the server
// makes too, and check names a folder others can read with its fix.
void TstServerCommand::storeFilesTheOwnersOnly()
{
    QFETCH(QString, folder);
    QFETCH(bool, warned);

    // Fixes the umask at 022, under which new files would commonly get 0644 and folders 0755, so
    // owner-only modes cannot come from the caller's umask. The umask belongs to the whole process
    // and a failed QVERIFY returns at once, so the destructor puts the old one back.
    struct Umask
    {
        mode_t before = ::umask(022);
        ~Umask() { ::umask(before); }
    } umask022;
    QTemporaryDir dir;
    const QString above = dir.filePath(QStringLiteral("srv"));
    // In the missing case two folders above the data folder are absent as well, and their modes
    // are checked too.
    const QString data = folder == QLatin1String("missing") ? above + QStringLiteral("/kestrova/data")
                                                            : dir.filePath(QStringLiteral("data"));
    if (folder != QLatin1String("missing")) {
        QVERIFY(::mkdir(QFile::encodeName(data).constData(), 0700) == 0);
        // Base 8 turns "0750" into 488, which is mode 0750. The chmod below sets it exactly, where
        // mkdir alone would be subject to the umask.
        const mode_t mode = folder == QLatin1String("store") ? 0700 : mode_t(folder.toInt(nullptr, 8));
        QVERIFY(::chmod(QFile::encodeName(data).constData(), mode) == 0);
    }
    if (folder == QLatin1String("store")) {
        // Empty files with mode 0644 stand where the store keeps its own; whatever bears these
        // names at the end must be 0600.
        for (const char* name : {"kestrova-server.db", "kestrova-server.db-wal"}) {
            QFile file(QDir(data).filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(::chmod(QFile::encodeName(file.fileName()).constData(), 0644) == 0);
        }
    }
    const Outcome checked = command({"--data", data, "check"});
    QCOMPARE(checked.code, 0);
    // A warning leaves the exit code at 0. With no such line, value(0) gives an empty string,
    // which counts as not warned.
    const QString warning = checked.err.filter(QStringLiteral("警告")).value(0);
    QCOMPARE(!warning.isEmpty(), warned);
    if (warned)
        QVERIFY2(warning.contains(data) && warning.contains(QStringLiteral("chmod 700 ") + data), qPrintable(warning));
    // Only check has run so far, so these folders are its work. Masking with 0777 drops the file
    // type bits, and octal text keeps a failure readable.
    if (folder == QLatin1String("missing")) {
        for (const QString& made : {above, above + QStringLiteral("/kestrova"), data}) {
            struct stat info {};
            QVERIFY(::stat(QFile::encodeName(made).constData(), &info) == 0);
            QCOMPARE(QString::number(info.st_mode & 0777, 8), QStringLiteral("700"));
        }
    }
    // The store open and written, with its log and shared memory beside it.
    {
        ServerSettings settings = ServerFixture::settings();
        settings.dataDir = data;
        // The context lives until the block ends, so the files are listed while the store is open;
        // SQLite normally deletes its log when the last connection closes.
        ServerContext context(settings);
        QString error;
        QVERIFY2(context.open(&error), qPrintable(error));
        QString password;
        // Adding an account makes a write, so that there is a log to look at.
        QCOMPARE(context.accounts->addUser(QStringLiteral("13800000001"), password), Storage::Done);
        const QStringList files = QDir(data).entryList(QDir::Files | QDir::Hidden);
        // Without this check the loop below could pass with the log absent and its mode never
        // tested.
        QVERIFY2(files.contains(QStringLiteral("kestrova-server.db-wal")), qPrintable(files.join(' ')));
        for (const QString& name : files) {
            struct stat info {};
            QVERIFY(::stat(QFile::encodeName(QDir(data).filePath(name)).constData(), &info) == 0);
            QVERIFY2((info.st_mode & 0777) == 0600, qPrintable(name + QStringLiteral(" ") + QString::number(info.st_mode & 0777, 8)));
        }
    }
}

// Supplies a main without a GUI, so the tests need no display. The moc file is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstServerCommand)
#include "tst_servercommand.moc"

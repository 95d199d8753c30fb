/*
 * Exercises the platform helpers on real files and processes: program folder names, owner write
 * permission, web address filtering, detached program start, machine id derivation and logical
 * DPI. Each test that writes files builds its own TempProgramFolder, so the tests pass no state to
 * one another. The address test runs once for each row of its data function. The whole program
 * runs without a GUI application object, which the DPI test relies on.
 */
#include <QtTest>

#include "FileAttributes.h"
#include "MachineId.h"
#include "ProgramFolder.h"
#include "ProgramLauncher.h"
#include "ScreenDpi.h"
#include "SystemBrowser.h"
#include "TempProgramFolder.h"

class TestPlatformLayer : public QObject
{
    Q_OBJECT
private slots:
    void executableNames();
    void makeWritableAddsOnlyOwnerWrite();
    void makeWritableMissingFile();
    void browserSchemes_data();
    void browserSchemes();
    void startDetachedRunsProgramWithOneEmptyArgument();
    void startDetachedMissingProgram();
    void machineIdIsDerivedAndStable();
    void dpiBeforeGuiApplication();
};

void TestPlatformLayer::executableNames()
{
#ifdef Q_OS_WIN
    QCOMPARE(ProgramFolder::updaterFileName(), QStringLiteral("UpdateTarnel.exe"));
#else
    QCOMPARE(ProgramFolder::updaterFileName(), QStringLiteral("UpdateTarnel"));
    QCOMPARE(ProgramFolder::mainProgramFileName(), QStringLiteral("Kestrova"));
#endif
    QCOMPARE(ProgramFolder::path(), QCoreApplication::applicationDirPath());
    // isAbsolute() looks at the path text alone, so Config.ini need not exist for this check.
    QVERIFY(QFileInfo(ProgramFolder::filePath(QStringLiteral("Config.ini"))).isAbsolute());
}

void TestPlatformLayer::makeWritableAddsOnlyOwnerWrite()
{
    TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("MedicalDB.db"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // Starting from read-only for everyone (0444) makes each added bit visible: the expected
    // result is 0644, and a group or other write bit would fail the comparison below.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(path, readOnly));
    QVERIFY(!FileAttributes::isOwnerWritable(path));

    QVERIFY(FileAttributes::makeWritable(path));
    QVERIFY(FileAttributes::isOwnerWritable(path));
    // On Unix Qt also reports what the current user may do through separate user bits. The mask
    // drops them, leaving the nine owner, group and other bits.
    const auto mask = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(path) & mask, readOnly | QFileDevice::WriteOwner);
    // Already writable: nothing to do, still success.
    QVERIFY(FileAttributes::makeWritable(path));
}

void TestPlatformLayer::makeWritableMissingFile()
{
    TempProgramFolder folder;
    QVERIFY(!FileAttributes::makeWritable(folder.filePath(QStringLiteral("none.db"))));
    // This would also notice a makeWritable() that created the missing file instead of failing.
    QVERIFY(!FileAttributes::isOwnerWritable(folder.filePath(QStringLiteral("none.db"))));
}

void TestPlatformLayer::browserSchemes_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("http") << "http://example.com/course" << true;
    QTest::newRow("https upper case") << "HTTPS://example.com/a?b=1" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("local path") << "/usr/bin/xterm" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("custom scheme") << "smb://host/share" << false;
    // The scheme is fine here but the host is empty, so checking the scheme alone would not refuse
    // this row.
    QTest::newRow("no host") << "http:///path" << false;
    QTest::newRow("empty") << "" << false;
}

void TestPlatformLayer::browserSchemes()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    QCOMPARE(SystemBrowser::isAllowed(QUrl(address)), allowed);
    // openUrl() is called just for refused addresses, because an accepted one could start a real
    // browser on the test machine.
    if (!allowed)
        QVERIFY(!SystemBrowser::openUrl(address));
}

// The fake program writes its argument count and first argument, so the
// one empty argument is visible; it runs detached from this process.
void TestPlatformLayer::startDetachedRunsProgramWithOneEmptyArgument()
{
    TempProgramFolder folder;
    const QString script = folder.filePath(QStringLiteral("UpdateTarnel"));
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The script writes out.tmp and then renames it, so started.txt appears with its content
    // complete. Writing started.txt directly would let the wait below see the file before the text
    // is in it.
    f.write("#!/bin/sh\nprintf '%s|[%s]|%s' \"$#\" \"$1\" \"$(pwd)\" > \"$(dirname \"$0\")/out.tmp\"\n"
            "mv \"$(dirname \"$0\")/out.tmp\" \"$(dirname \"$0\")/started.txt\"\n");
    f.close();
    // The script is started as a program, so it needs the owner's execute bit, which a newly
    // written file lacks.
    QVERIFY(QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner));

    qint64 pid = 0;
    QVERIFY(ProgramLauncher::startDetached(QStringLiteral("UpdateTarnel"), folder.path(), &pid));
    QVERIFY(pid > 0);
    const QString out = folder.filePath(QStringLiteral("started.txt"));
    // A detached process sends no finished signal back, so the test polls for the file for up to
    // ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    // The expected text is one argument, an empty string between the brackets, and the working
    // folder. canonicalPath() resolves symbolic links in the temporary path, to match a shell that
    // prints the physical folder.
    QCOMPARE(QString::fromUtf8(result.readAll()),
             QStringLiteral("1|[]|%1").arg(QDir(folder.path()).canonicalPath()));
}

void TestPlatformLayer::startDetachedMissingProgram()
{
    TempProgramFolder folder;
    QVERIFY(!ProgramLauncher::startDetached(QStringLiteral("UpdateTarnel"), folder.path()));
}

void TestPlatformLayer::machineIdIsDerivedAndStable()
{
    TempProgramFolder folder;
    const QByteArray raw = "0123456789abcdef0123456789abcdef";
    const QString path = folder.filePath(QStringLiteral("machine-id"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(raw + "\n");
    f.close();

    const QString id = MachineId::fromFile(path);
    QCOMPARE(id.size(), 64);
    // The derived id must not carry the raw machine id inside it, in either letter case.
    QVERIFY(!id.contains(QString::fromLatin1(raw), Qt::CaseInsensitive));
    QCOMPARE(MachineId::fromFile(path), id);
    QVERIFY(MachineId::derive("another-machine") != id);
    // A file that cannot be read gives an empty string, not an id derived from empty input.
    QCOMPARE(MachineId::fromFile(folder.filePath(QStringLiteral("missing"))), QString());

    const QString real = MachineId::value();
    QCOMPARE(MachineId::value(), real);
    QFile system(QStringLiteral("/etc/machine-id"));
    if (system.open(QIODevice::ReadOnly)) {
        const QByteArray systemId = system.readAll().trimmed();
        // Every string contains the empty string, so an empty system id would make the check below
        // fail for no reason.
        if (!systemId.isEmpty())
            QVERIFY(!real.contains(QString::fromLatin1(systemId), Qt::CaseInsensitive));
    }
}

void TestPlatformLayer::dpiBeforeGuiApplication()
{
    // This test runs without a GUI application object.
    QCOMPARE(ScreenDpi::logicalDpi(), 96.0);
}

// This macro creates a QCoreApplication, which applicationDirPath() needs. The moc include after
// it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPlatformLayer)
#include "tst_platformlayer.moc"

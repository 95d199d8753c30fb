#include <QtTest>

#include "SingleInstanceGuard.h"
#include "TempProgramFolder.h"

#include <QProcess>
#include <QWidget>

// The built program, copied into throw-away program folders and started as
// a process of its own while this test holds folders with the guard.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondStartRaisesTheFirstAndEnds();
    void startGoesOnWhereTheFolderIsFree_data();
    void startGoesOnWhereTheFolderIsFree();
    void twoFoldersTwoPrograms();
    void liveOwnerThatDoesNotAnswerIsTold();
    void heldHereOnlyWhileClaimed();

private:
    // Kestrova and a stand-in UpdateTarnel that records its start. The
    // folder's Config.ini has no AppModel/model: a start that gets past the
    // guard writes it and hands over at once.
    static bool install(const QString& folder);
    static bool runProgram(const QString& folder, int* exitCode);
};

namespace {
const char kConfig[] =
    "[Data]\r\nDBPath=\r\nDBKey=TestKeyTestKeyTestKeyTestKe\r\nScrambleKey=TestScrambleKey1\r\n"
    "[QuestionCell]\r\nSkinColor=80,153,2,255\r\n"
    "[Server]\r\nApiUrl=\r\nPackageUrl=\r\nRecordUrl=\r\nSiteUrl=\r\nPartnerUrl=\r\n";

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

bool TestSingleInstance::install(const QString& folder)
{
    const QString built = QDir(qEnvironmentVariable("KESTROVA_PROGRAM_DIR")).filePath(QStringLiteral("Kestrova"));
    const QString copy = QDir(folder).filePath(QStringLiteral("Kestrova"));
    QFile config(QDir(folder).filePath(QStringLiteral("Config.ini")));
    QFile updater(QDir(folder).filePath(QStringLiteral("UpdateTarnel")));
    return QFile::copy(built, copy) && QFile::setPermissions(copy, QFile::permissions(built))
        && config.open(QIODevice::WriteOnly) && config.write(kConfig) > 0 && (config.close(), true)
        && updater.open(QIODevice::WriteOnly)
        && updater.write("#!/bin/sh\necho started > \"$(dirname \"$0\")/handed-over.txt\"\n") > 0
        && updater.setPermissions(QFile::permissions(built));
}

bool TestSingleInstance::runProgram(const QString& folder, int* exitCode)
{
    qRegisterMetaType<QProcess::ExitStatus>();
    QProcess program;
    program.setWorkingDirectory(QDir::tempPath());   // it finds its own folder
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QDir(folder).filePath(QStringLiteral("Kestrova")), QStringList());
    if (!program.waitForStarted())
        return false;
    // The guard's socket answers from this event loop.
    QSignalSpy finished(&program, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    if (!finished.wait(60000) || program.exitStatus() != QProcess::NormalExit)
        return false;
    *exitCode = program.exitCode();
    return true;
}

void TestSingleInstance::secondStartRaisesTheFirstAndEnds()
{
    QTemporaryDir folder;
    QVERIFY(install(folder.path()));
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("data")));
    SingleInstanceGuard first(folder.path());
    QVERIFY(first.claim());
    QWidget window;
    window.showMinimized();
    QSignalSpy raised(&first, &SingleInstanceGuard::raiseRequested);

    int code = -1;
    QVERIFY(runProgram(folder.path(), &code));
    QCOMPARE(code, 0);
    QCOMPARE(raised.count(), 1);
    QVERIFY(!window.isMinimized());
    // Ended before it read or wrote anything of the folder.
    QCOMPARE(bytesOf(folder.filePath(QStringLiteral("Config.ini"))), QByteArray(kConfig));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("quillomarlogs.txt"))));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("handed-over.txt"))));
    QCOMPARE(QDir(folder.filePath(QStringLiteral("data"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void TestSingleInstance::startGoesOnWhereTheFolderIsFree_data()
{
    QTest::addColumn<QString>("lockHolder");
    QTest::newRow("another folder held") << "other folder";
    QTest::newRow("lock of a program that is gone") << "gone";
    QTest::newRow("lock released") << "released";
    // None of these can be shown alive on this host: the start takes over.
    QTest::newRow("empty lock (power lost while it was written)") << "empty";
    QTest::newRow("garbage lock") << "garbage";
    QTest::newRow("lock of a live process on another host") << "other host";
    QTest::newRow("lock of a live process of another program") << "other program";
    QTest::newRow("folder in the lock's place") << "directory";
    QTest::newRow("link in the lock's place") << "symlink";
}

void TestSingleInstance::startGoesOnWhereTheFolderIsFree()
{
    QFETCH(QString, lockHolder);
    QTemporaryDir folder;
    QTemporaryDir other;
    QVERIFY(install(folder.path()));
    SingleInstanceGuard otherGuard(other.path());
    if (lockHolder == QLatin1String("other folder")) {
        QVERIFY(otherGuard.claim());
    } else if (lockHolder == QLatin1String("gone")) {
        // As the lock file of a process that ended without removing it.
        QFile lock(folder.filePath(SingleInstanceGuard::lockFileName()));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("2147483000\nKestrova\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    } else if (lockHolder == QLatin1String("released")) {
        SingleInstanceGuard earlier(folder.path());
        QVERIFY(earlier.claim());
    } else if (lockHolder == QLatin1String("directory")) {
        QVERIFY(QDir(folder.path()).mkpath(SingleInstanceGuard::lockFileName() + QStringLiteral("/inside")));
    } else if (lockHolder == QLatin1String("symlink")) {
        // To a live lock elsewhere: followed, it would block the start.
        QVERIFY(otherGuard.claim());
        QVERIFY(QFile::link(other.filePath(SingleInstanceGuard::lockFileName()),
                            folder.filePath(SingleInstanceGuard::lockFileName())));
    } else {
        const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QByteArray text;
        if (lockHolder == QLatin1String("garbage"))
            text = "\x89PNG\r\n\x1a\n garbage";
        else if (lockHolder == QLatin1String("other host"))
            text = pid + "\nKestrova\nsome-other-host.example\n";
        else if (lockHolder == QLatin1String("other program"))
            text = pid + "\nKestrova\n" + host + "\n";
        QFile lock(folder.filePath(SingleInstanceGuard::lockFileName()));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(text);
        // Left long ago, not being written now.
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }

    int code = -1;
    QVERIFY(runProgram(folder.path(), &code));
    QCOMPARE(code, 0);
    // It went on: it wrote its hand-over and started the updater.
    QTRY_VERIFY(QFile::exists(folder.filePath(QStringLiteral("handed-over.txt"))));
    QVERIFY(bytesOf(folder.filePath(QStringLiteral("Config.ini"))).contains("model=0"));
    QVERIFY(bytesOf(folder.filePath(QStringLiteral("Config.ini"))).contains("SkinColor=80,153,2,255\r\n"));
    // A lock left behind is only looked at before the hand-over: the guard
    // of the start the updater makes takes it over.
    SingleInstanceGuard next(folder.path());
    QVERIFY(next.claim());
    QVERIFY(SingleInstanceGuard::heldHere());
    if (lockHolder == QLatin1String("symlink"))
        QVERIFY(QFile::exists(other.filePath(SingleInstanceGuard::lockFileName())));
}

// Whether this process holds its folder: a guard that has not claimed it,
// or has gone, does not.
void TestSingleInstance::heldHereOnlyWhileClaimed()
{
    QTemporaryDir folder;
    QVERIFY(!SingleInstanceGuard::heldHere());
    {
        SingleInstanceGuard first(folder.path());
        QVERIFY(!SingleInstanceGuard::heldHere());
        QVERIFY(first.claim());
        QVERIFY(SingleInstanceGuard::heldHere());
    }
    QVERIFY(!SingleInstanceGuard::heldHere());
}

// Each folder has its own lock and its own socket.
void TestSingleInstance::twoFoldersTwoPrograms()
{
    QTemporaryDir one;
    QTemporaryDir two;
    QVERIFY(SingleInstanceGuard::socketName(one.path()) != SingleInstanceGuard::socketName(two.path()));
    QCOMPARE(SingleInstanceGuard::socketName(one.path()), SingleInstanceGuard::socketName(one.path() + "/."));
    SingleInstanceGuard first(one.path());
    SingleInstanceGuard second(two.path());
    QVERIFY(first.claim());
    QVERIFY(second.claim());
}

// A live holder that does not answer keeps its folder, and the start that
// ends says why instead of ending without a trace.
void TestSingleInstance::liveOwnerThatDoesNotAnswerIsTold()
{
    QTemporaryDir folder;
    {
        QFile lock(folder.filePath(SingleInstanceGuard::lockFileName()));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                   + QCoreApplication::applicationFilePath().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8()
                   + '\n');
    }
    SingleInstanceGuard late(folder.path());
    QVERIFY(!late.claim());
    QVERIFY(late.problem().contains(QStringLiteral("没有响应")));
    QVERIFY(late.problem().contains(folder.path()));
    QVERIFY(QFileInfo(folder.filePath(SingleInstanceGuard::lockFileName())).size() > 0);
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

#include <QtTest>

#include "ConfigFile.h"
#include "UpdaterFolder.h"
#include "UpdaterStage.h"
#include "ZipFixture.h"

#include <QProcess>
#include <QScopeGuard>

#include <signal.h>

// The built UpdateTarnel, copied into a temporary program folder and run as
// its own process against the stand-in.
class TestUpdaterSmoke : public QObject
{
    Q_OBJECT
private slots:
    void runsInstallsLogsAndStartsMainProgram();
    void secondInstanceEndsAtOnce();
    void nothingToInstallNeedsNoDisplay_data();
    void nothingToInstallNeedsNoDisplay();

private:
    static bool installUpdater(const UpdaterStage& stage);
};

bool TestUpdaterSmoke::installUpdater(const UpdaterStage& stage)
{
    const QString built = QDir(qEnvironmentVariable("KESTROVA_PROGRAM_DIR")).filePath("UpdateTarnel");
    const QString copy = stage.folder.filePath("UpdateTarnel");
    return QFile::copy(built, copy)
        && QFile::setPermissions(copy, QFile::permissions(built));
}

void TestUpdaterSmoke::runsInstallsLogsAndStartsMainProgram()
{
    UpdaterStage stage;
    QVERIFY(installUpdater(stage));
    stage.serveVersions("1.000", "1.001");
    ZipFixture zip;
    zip.addFolder(QStringLiteral("x/"));
    zip.addFile(QStringLiteral("x/one.txt"), "1");
    stage.servePackage(QStringLiteral("/client/dll/v1.001.zip"), zip.bytes());

    QProcess updater;
    updater.setWorkingDirectory(QDir::tempPath());  // it finds its own folder
    QSignalSpy finished(&updater, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    updater.start(stage.folder.filePath("UpdateTarnel"), QStringList());
    QVERIFY(finished.wait(60000));
    QCOMPARE(updater.exitStatus(), QProcess::NormalExit);
    QCOMPARE(updater.exitCode(), 0);

    QVERIFY(stage.waitForStart());
    QCOMPARE(stage.started(), QStringList{QDir(stage.folder.path()).canonicalPath() + "|1||old"});
    QCOMPARE(stage.config("Version/DATABASE"), QStringLiteral("1.001"));
    QCOMPARE(stage.config("AppModel/model"), QStringLiteral("1"));
    QCOMPARE(stage.fileContent("x/one.txt"), QByteArray("1"));
    QVERIFY(!QFileInfo::exists(stage.folder.filePath("update")));

    // Every message is one "\r\n"-ended line: level, location, text, time.
    const QByteArray log = stage.fileContent("updatetarnellogs.txt");
    QVERIFY(log.startsWith("Debug: File:("));
    QVERIFY(log.endsWith(")\r\n"));
    QVERIFY(log.contains("writeIni Version/DATABASE VerList.at(VerIndex): \"1.001\""));
    QVERIFY(!log.contains(stage.signer.publicKeyText().toLatin1()));

    // A second run appends to the same log.
    QVERIFY(QFile::remove(stage.folder.filePath("started.txt")));
    updater.start(stage.folder.filePath("UpdateTarnel"), QStringList());
    QVERIFY(finished.wait(60000));
    QVERIFY(stage.waitForStart());
    QVERIFY(stage.fileContent("updatetarnellogs.txt").startsWith(log));
}

void TestUpdaterSmoke::secondInstanceEndsAtOnce()
{
    UpdaterStage stage;
    QVERIFY(installUpdater(stage));
    stage.server.route("GET", "/client/verProgram.php", HttpStandIn::Reply::stall());
    stage.server.route("GET", "/client/verDll.php", HttpStandIn::Reply::stall());

    // The first is held still at its first request, lock in hand: its
    // check's short bound cannot pass while a loaded machine starts the
    // second. One that had let go of its lock before it was held (its bound
    // passed first) is let go and started again.
    const QString lock = stage.folder.filePath(UpdaterFolder::lockFileName());
    const QString startedFile = stage.folder.filePath(QStringLiteral("started.txt"));
    QProcess first;
    const auto signal = [&first](int number) {
        // Only while it is ours: an ended child's id reads 0, the group.
        const qint64 pid = first.state() == QProcess::Running ? first.processId() : 0;
        return pid > 0 && ::kill(pid_t(pid), number) == 0;
    };
    bool stopped = false;
    const QMetaObject::Connection hold
        = connect(&stage.server, &HttpStandIn::requestReceived, this, [&] { stopped = stopped || signal(SIGSTOP); });
    const auto resume = qScopeGuard([&] { signal(SIGCONT); });
    bool held = false;
    for (int attempt = 0; attempt < 5 && !held; ++attempt) {
        stopped = false;
        first.start(stage.folder.filePath("UpdateTarnel"), QStringList());
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY(stopped);
        held = QFileInfo::exists(lock) && !QFileInfo::exists(startedFile);
        if (!held) {
            signal(SIGCONT);
            QVERIFY(first.waitForFinished(30000));
            QVERIFY(stage.waitForStart());
            QVERIFY(QFile::remove(startedFile));
        }
    }
    disconnect(hold);
    QVERIFY(held);
    const int asked = stage.server.requestCount();

    QProcess second;
    QSignalSpy finished(&second, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    second.start(stage.folder.filePath("UpdateTarnel"), QStringList());
    QVERIFY(finished.wait(30000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(stage.server.requestCount(), asked);

    // Let go, the first starts the program once its check's bound has
    // passed; the second never does.
    QVERIFY(signal(SIGCONT));
    QVERIFY(first.waitForFinished(30000));
    QVERIFY(stage.waitForStart());
    QCOMPARE(stage.started().size(), 1);
}

void TestUpdaterSmoke::nothingToInstallNeedsNoDisplay_data()
{
    QTest::addColumn<QString>("server");
    QTest::newRow("server answers no update") << "same";
    QTest::newRow("offline") << "none";
    // The check may delay the start by its short bound, never by the
    // window's long one.
    QTest::newRow("server never answers") << "stalls";
}

void TestUpdaterSmoke::nothingToInstallNeedsNoDisplay()
{
    QFETCH(QString, server);
    UpdaterStage stage;
    QVERIFY(installUpdater(stage));
    // A fake that tells whether it was started with the hand-back mark.
    QFile fake(stage.folder.filePath(QStringLiteral("Kestrova")));
    QVERIFY(fake.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fake.write("#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"${KESTROVA_HANDED_OVER:-unmarked}\" >> started.txt\n");
    fake.close();
    if (server == QLatin1String("same"))
        stage.serveVersions("1.000", "1.000");
    else if (server == QLatin1String("none"))
        QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), QString()));
    else
        stage.server.route("GET", "/client/verProgram.php", HttpStandIn::Reply::stall());

    // No display to connect to: an updater that sets up its window before
    // it knows there is something to show cannot even start.
    QProcess updater;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    updater.setProcessEnvironment(environment);
    QSignalSpy finished(&updater, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    updater.start(stage.folder.filePath("UpdateTarnel"), QStringList{QString()});
    QVERIFY(finished.wait(60000));
    QCOMPARE(updater.exitStatus(), QProcess::NormalExit);
    QCOMPARE(updater.exitCode(), 0);
    QVERIFY(stage.waitForStart());
    // Ended by the check's short bound, never the window's long one: said
    // by its log, whatever the machine's load adds to either.
    const bool bounded = stage.fileContent("updatetarnellogs.txt").contains("version check: no answer within 2000 ms");
    QCOMPARE(bounded, server == QLatin1String("stalls"));
    // Started once, with the mark that tells it the updater ran; the
    // settings file is left as it was (no flush on the way).
    QCOMPARE(stage.started(), QStringList{QStringLiteral("1|1")});
    QCOMPARE(stage.config("AppModel/model"), QStringLiteral("0"));
    // Its lock does not outlive it, whatever started in its place.
    QVERIFY(!QFileInfo::exists(stage.folder.filePath("UpdateTarnel.lock")));
    QVERIFY(!QFileInfo::exists(stage.folder.filePath("update")));
}

QTEST_MAIN(TestUpdaterSmoke)
#include "tst_updatersmoke.moc"

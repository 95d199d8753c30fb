#include <QtTest>

#include "ConfigFile.h"
#include "UpdaterStage.h"
#include "ZipFixture.h"

#include <QElapsedTimer>
#include <QProcess>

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

    QProcess first;
    first.start(stage.folder.filePath("UpdateTarnel"), QStringList());
    QVERIFY(first.waitForStarted());
    // Both version routes are asked at once.
    QTRY_COMPARE(stage.server.requestCount(), 2);

    QProcess second;
    QSignalSpy finished(&second, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    second.start(stage.folder.filePath("UpdateTarnel"), QStringList());
    QVERIFY(finished.wait(30000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(stage.server.requestCount(), 2);

    // The first starts the program once its check's bound has passed; the
    // second never does.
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
    QElapsedTimer clock;
    clock.start();
    updater.start(stage.folder.filePath("UpdateTarnel"), QStringList{QString()});
    QVERIFY(finished.wait(60000));
    QCOMPARE(updater.exitStatus(), QProcess::NormalExit);
    QCOMPARE(updater.exitCode(), 0);
    QVERIFY(stage.waitForStart());
    // Under the window's bound of 15 s, whatever the machine's load adds to
    // the short one.
    QVERIFY2(clock.elapsed() < 14000, qPrintable(QString::number(clock.elapsed())));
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

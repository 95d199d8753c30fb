#include <QtTest>

#include "ConfigFile.h"
#include "UpdaterStage.h"
#include "ZipFixture.h"

#include <QProcess>

// The built UpdateTarnel, copied into a temporary program folder and run as
// its own process against the stand-in.
class TestUpdaterSmoke : public QObject
{
    Q_OBJECT
private slots:
    void runsInstallsLogsAndStartsMainProgram();
    void secondInstanceEndsAtOnce();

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

    QProcess first;
    first.start(stage.folder.filePath("UpdateTarnel"), QStringList());
    QVERIFY(first.waitForStarted());
    QTRY_COMPARE(stage.server.requestCount(), 1);

    QProcess second;
    QSignalSpy finished(&second, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    second.start(stage.folder.filePath("UpdateTarnel"), QStringList());
    QVERIFY(finished.wait(30000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(stage.server.requestCount(), 1);
    QVERIFY(stage.started().isEmpty());

    first.kill();
    QVERIFY(first.waitForFinished());
}

QTEST_MAIN(TestUpdaterSmoke)
#include "tst_updatersmoke.moc"

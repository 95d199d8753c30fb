#include <QtTest>

#include "ConfigFile.h"
#include "FileFaults.h"
#include "ModalDialogHandler.h"
#include "UpdateTarnelDialog.h"
#include "UpdaterStage.h"
#include "ZipFixture.h"

#include <QLockFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// Whole update runs against the stand-in, each ending with the fake main
// program started exactly once.
class TestUpdateRun : public QObject
{
    Q_OBJECT
private slots:
    void wholeRun();
    void nothingNewerKeepsWindowHidden();
    void faults_data();
    void faults();
    void interruptedInstallIsRepairedByTheNextRun();
    void packageManagedProgramIsOnlyAnnounced();
    void secondUpdaterEndsAtOnce();
    void exitDuringDownloadStartsNothing();
    void windowFormAndDrag();

private:
    // Runs one update to its end; true when the run asked to quit.
    static bool run(UpdaterStage& stage, UpdaterOptions options = UpdaterOptions(),
                    UpdateTarnelDialog** keep = nullptr);
    static QByteArray zipOf(const QStringList& namesAndData);
};

bool TestUpdateRun::run(UpdaterStage& stage, UpdaterOptions options, UpdateTarnelDialog** keep)
{
    bool quit = false;
    options.quit = [&quit] { quit = true; };
    auto* dialog = new UpdateTarnelDialog(nullptr, options);
    for (int i = 0; i < 1500 && !quit; ++i)
        QTest::qWait(20);
    if (keep)
        *keep = dialog;
    else
        delete dialog;
    return quit && (stage.started().isEmpty() ? stage.waitForStart() : true);
}

// "name=data" pairs; a name ending with "/" is a folder.
QByteArray TestUpdateRun::zipOf(const QStringList& namesAndData)
{
    ZipFixture zip;
    for (const QString& item : namesAndData) {
        const QString name = item.section(QLatin1Char('='), 0, 0);
        if (name.endsWith(QLatin1Char('/')))
            zip.addFolder(name);
        else
            zip.addFile(name, item.section(QLatin1Char('='), 1).toUtf8());
    }
    return zip.bytes();
}

void TestUpdateRun::wholeRun()
{
    UpdaterStage stage;
    ConfigFile::setValue(QStringLiteral("ContactUs/Contact1"), QStringLiteral("客服 <b>400</b>"));
    stage.serveVersions("1.001", "1.002");
    ZipFixture program;
    program.addFile(QStringLiteral("Kestrova"), UpdaterStage::fakeProgram("new"), 0100644);
    program.addFile(QStringLiteral("UpdateTarnel"), "updater", 0100644);
    program.addFolder(QStringLiteral("images/"));
    program.addFile(QStringLiteral("images/a.png"), "png");
    program.addFile(QStringLiteral("readme.txt"), "v1");
    stage.servePackage(QStringLiteral("/client/program/morvinel.zip"), program.bytes());
    stage.servePackage(QStringLiteral("/client/dll/v1.001.zip"), zipOf({"readme.txt=db1", "one.txt=1"}));
    const QByteArray last = zipOf({"readme.txt=db2"});
    stage.servePackage(QStringLiteral("/client/dll/v1.002.zip"), last);

    UpdateTarnelDialog* dialog = nullptr;
    QVERIFY(run(stage, UpdaterOptions(), &dialog));
    QScopedPointer<UpdateTarnelDialog> owner(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->findChild<QLabel*>("label_text")->text(), QStringLiteral("正在升级配置文件...1.002"));
    QCOMPARE(dialog->findChild<QLabel*>("label_ContactUs")->textFormat(), Qt::PlainText);
    const QProgressBar* bar = dialog->findChild<QProgressBar*>("progressBar");
    QCOMPARE(bar->maximum(), last.size());
    QCOMPARE(bar->value(), last.size());

    QCOMPARE(stage.requestPaths(),
             (QStringList{"/client/verProgram.php", "/client/program/morvinel.zip", "/client/program/morvinel.zip.sig",
                          "/client/verDll.php", "/client/dll/v1.001.zip", "/client/dll/v1.001.zip.sig",
                          "/client/dll/v1.002.zip", "/client/dll/v1.002.zip.sig"}));
    QCOMPARE(stage.server.requests().first().header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(stage.config("Version/PROGRAM"), QStringLiteral("1.001"));
    QCOMPARE(stage.config("Version/DATABASE"), QStringLiteral("1.002"));
    QCOMPARE(stage.config("AppModel/model"), QStringLiteral("1"));
    QVERIFY(!QFileInfo::exists(stage.folder.filePath("update")));

    QCOMPARE(stage.fileContent("images/a.png"), QByteArray("png"));
    QCOMPARE(stage.fileContent("readme.txt"), QByteArray("db2"));
    QCOMPARE(stage.fileContent("one.txt"), QByteArray("1"));
    QVERIFY(QFileInfo(stage.folder.filePath("UpdateTarnel")).isExecutable());
    QVERIFY(!QFileInfo(stage.folder.filePath("readme.txt")).isExecutable());
    // The new main program (mode kept from the one it replaced) is the one
    // started, once, in the program folder, with one empty argument.
    QCOMPARE(stage.started(), QStringList{QDir(stage.folder.path()).canonicalPath() + "|1||new"});
}

void TestUpdateRun::nothingNewerKeepsWindowHidden()
{
    UpdaterStage stage;
    stage.serveVersions("1.000", "0.900");
    UpdateTarnelDialog* dialog = nullptr;
    QVERIFY(run(stage, UpdaterOptions(), &dialog));
    QScopedPointer<UpdateTarnelDialog> owner(dialog);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(stage.requestPaths(), (QStringList{"/client/verProgram.php", "/client/verDll.php"}));
    QCOMPARE(stage.started().size(), 1);
    QCOMPARE(stage.config("Version/DATABASE"), QStringLiteral("1.000"));
    QCOMPARE(stage.config("AppModel/model"), QStringLiteral("1"));
}

void TestUpdateRun::faults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("database");  // Version/DATABASE afterwards

    for (const char* fault : {"version stall", "refused port", "offline", "empty version reply",
                              "version 500", "version cut short", "package 404", "package stall", "not a zip", "truncated zip",
                              "bad signature", "missing signature", "no key", "parent entry",
                              "absolute entry", "symlink entry", "over the cap"})
        QTest::newRow(fault) << fault << "1.000";
    QTest::newRow("second package missing") << "second package missing" << "1.001";
    QTest::newRow("config entry first") << "config entry first" << "1.002";
}

void TestUpdateRun::faults()
{
    QFETCH(QString, fault);
    QFETCH(QString, database);
    UpdaterStage stage;
    // "../x" of the program folder is a shared name under the system's
    // temporary folder: what counts is that the run did not create it.
    const QString outside = QDir::cleanPath(stage.folder.path() + "/../x");
    const bool outsideBefore = QFileInfo::exists(outside);
    stage.serveVersions("1.000", "1.002");
    const QString v1 = QStringLiteral("/client/dll/v1.001.zip");
    const QString v2 = QStringLiteral("/client/dll/v1.002.zip");
    const QByteArray good = zipOf({"x/", "x/one.txt=1"});
    stage.servePackage(v1, good);
    stage.servePackage(v2, zipOf({"two.txt=2"}));
    UpdaterOptions options;
    options.versionTimeoutMs = 300;
    options.stallTimeoutMs = 300;

    auto hostile = [&](ZipFixture& zip) {
        zip.addFile(QStringLiteral("harmless.txt"), "h");
        stage.servePackage(v1, zip.bytes());
    };
    if (fault == "version stall") {
        stage.server.route("GET", "/client/verProgram.php", HttpStandIn::Reply::stall());
    } else if (fault == "refused port") {
        ConfigFile::setValue("Server/ApiUrl", "http://127.0.0.1:1");
    } else if (fault == "offline") {
        ConfigFile::setValue("Server/ApiUrl", "");
    } else if (fault == "empty version reply") {
        stage.serveVersions("1.000", "");
    } else if (fault == "version 500") {
        stage.server.route("GET", "/client/verDll.php", HttpStandIn::Reply(500, "1.002"));
    } else if (fault == "version cut short") {
        // Half of "10.002" would read as a version of its own.
        stage.server.route("GET", "/client/verDll.php", HttpStandIn::Reply::truncated("10.002"));
    } else if (fault == "package 404") {
        stage.server.route("GET", v1, HttpStandIn::Reply::empty(404));
    } else if (fault == "package stall") {
        stage.server.route("GET", v1, HttpStandIn::Reply::stall());
    } else if (fault == "not a zip") {
        stage.servePackage(v1, "<html>busy</html>");
    } else if (fault == "truncated zip") {
        stage.server.route("GET", v1, HttpStandIn::Reply::truncated(good));
    } else if (fault == "bad signature") {
        stage.server.route("GET", v1 + ".sig", HttpStandIn::Reply::ok(stage.signer.sign("other")));
    } else if (fault == "missing signature") {
        stage.server.route("GET", v1 + ".sig", HttpStandIn::Reply::empty(404));
    } else if (fault == "no key") {
        ConfigFile::setValue("Server/UpdatePublicKey", "");
    } else if (fault == "parent entry") {
        ZipFixture zip;
        zip.addFile(QStringLiteral("../x"), "escaped");
        hostile(zip);
    } else if (fault == "absolute entry") {
        ZipFixture zip;
        zip.addFile(stage.folder.filePath("abs.txt"), "escaped");
        hostile(zip);
    } else if (fault == "symlink entry") {
        ZipFixture zip;
        zip.addSymlink(QStringLiteral("link"), QFile::encodeName(QDir::tempPath()));
        hostile(zip);
    } else if (fault == "over the cap") {
        options.unpackSizeLimit = 1000;
        ZipFixture zip;
        zip.addFile(QStringLiteral("big.bin"), QByteArray(5000, '\0'));
        hostile(zip);
    } else if (fault == "second package missing") {
        stage.server.route("GET", v2, HttpStandIn::Reply::empty(404));
    } else if (fault == "config entry first") {
        stage.servePackage(v1, zipOf({"Config.ini=[Server]\nApiUrl=http://evil", "x/", "x/one.txt=1",
                                      "MedicalDB.db=bank", "after.txt=a"}));
    }

    QVERIFY(run(stage, options));
    QCOMPARE(stage.started().size(), 1);
    QCOMPARE(stage.config("Version/DATABASE"), database);
    QCOMPARE(stage.config("Version/PROGRAM"), QStringLiteral("1.000"));
    QCOMPARE(stage.config("AppModel/model"), QStringLiteral("1"));
    QVERIFY(!QFileInfo::exists(stage.folder.filePath("update")));
    QVERIFY(!QFileInfo::exists(stage.folder.filePath("harmless.txt")));
    QVERIFY(!QFileInfo::exists(stage.folder.filePath("link")));
    QVERIFY(!QFileInfo::exists(stage.folder.filePath("abs.txt")));
    QCOMPARE(QFileInfo::exists(outside), outsideBefore);
    const bool installed = database != QLatin1String("1.000");
    QCOMPARE(QFileInfo::exists(stage.folder.filePath("x/one.txt")), installed);
    if (fault == "config entry first") {
        QCOMPARE(stage.config("Server/ApiUrl"), stage.server.baseUrlText());
        QVERIFY(!QFileInfo::exists(stage.folder.filePath("MedicalDB.db")));
        QCOMPARE(stage.fileContent("after.txt"), QByteArray("a"));
    }
}

void TestUpdateRun::interruptedInstallIsRepairedByTheNextRun()
{
    UpdaterStage stage;
    stage.serveVersions("1.000", "1.001");
    stage.servePackage(QStringLiteral("/client/dll/v1.001.zip"), zipOf({"a.txt=new a", "b.txt=new b"}));
    QFile old(stage.folder.filePath("b.txt"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old b");
    old.close();
    {
        // The machine stops while b.txt is being put in place: a.txt is new,
        // b.txt still old, the key unchanged.
        FileFaults::Scope cut([](FileFaults::Step step, const QString& path) {
            return step == FileFaults::Step::Rename && path.endsWith(QLatin1String("/b.txt"));
        });
        QVERIFY(run(stage));
    }
    QCOMPARE(stage.fileContent("a.txt"), QByteArray("new a"));
    QCOMPARE(stage.fileContent("b.txt"), QByteArray("old b"));
    QCOMPARE(stage.config("Version/DATABASE"), QStringLiteral("1.000"));

    // Leftovers of a cut in the middle: a work folder and a temporary.
    QVERIFY(QDir().mkpath(stage.folder.filePath("update/v1.001.zip.unpacked")));
    QFile temp(stage.folder.filePath(".kestrova-part-b.txt.abc123"));
    QVERIFY(temp.open(QIODevice::WriteOnly));
    temp.close();
    QVERIFY(QFile::remove(stage.folder.filePath("started.txt")));
    ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("0"));

    QVERIFY(run(stage));
    QCOMPARE(stage.fileContent("b.txt"), QByteArray("new b"));
    QCOMPARE(stage.config("Version/DATABASE"), QStringLiteral("1.001"));
    QVERIFY(!QFileInfo::exists(stage.folder.filePath("update")));
    QVERIFY(!QFileInfo::exists(temp.fileName()));
    QCOMPARE(stage.started().size(), 1);
}

void TestUpdateRun::packageManagedProgramIsOnlyAnnounced()
{
    UpdaterStage stage;
    // The executables lie elsewhere, owned by the package manager; the
    // program folder is the user's.
    const QString programFiles = stage.folder.filePath(QStringLiteral("installed"));
    QVERIFY(QDir().mkpath(programFiles));
    QFile installed(QDir(programFiles).filePath(QStringLiteral("Kestrova")));
    QVERIFY(installed.open(QIODevice::WriteOnly));
    // Like the stage's fake, but its record goes to the program folder.
    installed.write("#!/bin/sh\nprintf '%s|%s|%s|installed\\n' \"$(pwd)\" \"$#\" \"$1\" >> \"$(dirname \"$0\")/../started.txt\"\n");
    installed.close();
    QVERIFY(installed.setPermissions(installed.permissions() | QFile::ExeOwner));
    stage.serveVersions("1.001", "1.001");
    ZipFixture program;
    program.addFile(QStringLiteral("Kestrova"), UpdaterStage::fakeProgram("new"), 0100755);
    stage.servePackage(QStringLiteral("/client/program/morvinel.zip"), program.bytes());
    stage.servePackage(QStringLiteral("/client/dll/v1.001.zip"), zipOf({"one.txt=1"}));

    ModalDialogHandler dialogs;
    dialogs.close();
    UpdaterOptions options;
    options.packageManagedFolder = programFiles;
    QVERIFY(run(stage, options));
    QVERIFY(dialogs.allHandled());
    QCOMPARE(dialogs.seen().size(), 1);
    QVERIFY(dialogs.seen().first().texts.contains(QStringLiteral("新版本1.001已发布，请通过软件包管理器更新。")));

    QCOMPARE(stage.requestPaths(), (QStringList{"/client/verProgram.php", "/client/verDll.php", "/client/dll/v1.001.zip",
                                                "/client/dll/v1.001.zip.sig"}));
    QCOMPARE(stage.config("Version/PROGRAM"), QStringLiteral("1.000"));
    QCOMPARE(stage.config("Version/DATABASE"), QStringLiteral("1.001"));
    QCOMPARE(stage.fileContent("one.txt"), QByteArray("1"));
    QVERIFY(stage.fileContent("Kestrova").contains("|old"));
    // Started from where the package manager put it.
    QCOMPARE(stage.started(), QStringList{QDir(programFiles).canonicalPath() + "|1||installed"});
}

void TestUpdateRun::secondUpdaterEndsAtOnce()
{
    UpdaterStage stage;
    stage.serveVersions("1.000", "1.000");
    QLockFile running(stage.folder.filePath(UpdateTarnelDialog::lockFileName()));
    QVERIFY(running.tryLock(0));

    bool quit = false;
    UpdaterOptions options;
    options.quit = [&quit] { quit = true; };
    UpdateTarnelDialog dialog(nullptr, options);
    QTRY_VERIFY(quit);
    QVERIFY(dialog.hasEnded());
    QCOMPARE(stage.server.requestCount(), 0);
    QCOMPARE(stage.config("AppModel/model"), QStringLiteral("0"));
    QVERIFY(stage.started().isEmpty());
}

void TestUpdateRun::exitDuringDownloadStartsNothing()
{
    UpdaterStage stage;
    stage.serveVersions("1.000", "1.002");
    stage.servePackage(QStringLiteral("/client/dll/v1.001.zip"), zipOf({"one.txt=1"}));
    stage.server.route("GET", "/client/dll/v1.002.zip", HttpStandIn::Reply::stall());

    int quits = 0;
    UpdaterOptions options;
    options.quit = [&quits] { ++quits; };
    UpdateTarnelDialog dialog(nullptr, options);
    QTRY_COMPARE(stage.requestPaths().value(4), QStringLiteral("/client/dll/v1.002.zip"));
    QVERIFY(dialog.isVisible());
    QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_exit"), Qt::LeftButton);
    QCOMPARE(quits, 1);
    QVERIFY(dialog.hasEnded());
    QCOMPARE(stage.config("Version/DATABASE"), QStringLiteral("1.001"));
    QCOMPARE(stage.config("AppModel/model"), QStringLiteral("0"));
    // Escape ends it the same way; nothing follows from the abandoned download.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(quits, 2);
    QTest::qWait(100);
    QCOMPARE(quits, 2);
    QVERIFY(stage.started().isEmpty());
}

void TestUpdateRun::windowFormAndDrag()
{
    UpdaterStage stage;
    ConfigFile::setValue("Server/ApiUrl", "");
    UpdateTarnelDialog* dialog = nullptr;
    QVERIFY(run(stage, UpdaterOptions(), &dialog));
    QScopedPointer<UpdateTarnelDialog> owner(dialog);
    QCOMPARE(dialog->size(), QSize(1000, 700));
    QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dialog->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("自动更新"));

    dialog->move(100, 100);
    QTest::mousePress(dialog, Qt::RightButton, {}, QPoint(10, 10));
    QMouseEvent rightMove(QEvent::MouseMove, QPoint(60, 40), dialog->mapToGlobal(QPoint(60, 40)),
                          Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(dialog, &rightMove);
    QCOMPARE(dialog->pos(), QPoint(100, 100));
    QTest::mouseRelease(dialog, Qt::RightButton, {}, QPoint(10, 10));

    const QPoint pressGlobal = dialog->mapToGlobal(QPoint(10, 10));
    QTest::mousePress(dialog, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPoint(60, 40), pressGlobal + QPoint(50, 30), Qt::NoButton,
                     Qt::LeftButton | Qt::RightButton, {});
    QApplication::sendEvent(dialog, &move);
    QCOMPARE(dialog->pos(), QPoint(150, 130));
    QTest::mouseRelease(dialog, Qt::LeftButton, {}, QPoint(60, 40));
    QMouseEvent after(QEvent::MouseMove, QPoint(0, 0), pressGlobal + QPoint(200, 200), Qt::NoButton, {}, {});
    QApplication::sendEvent(dialog, &after);
    QCOMPARE(dialog->pos(), QPoint(150, 130));
}

QTEST_MAIN(TestUpdateRun)
#include "tst_updaterun.moc"

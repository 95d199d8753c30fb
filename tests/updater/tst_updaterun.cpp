/*
 * Runs the update window inside the test process, with a local server answering its requests and a
 * script standing for the main program. A test first prepares an UpdaterStage, changes one part of
 * it where a fault is wanted, and lets run() drive the window until it asks to quit. It then
 * compares the requests made, the settings, the installed files and the recorded starts. The stage
 * begins at version 1.000 for program and database, so what is served decides which packages are
 * newer. Tests in which no program may start build the window themselves, because run() waits for
 * a start.
 */
#include <QtTest>

#include "ConfigFile.h"
#include "FileFaults.h"
#include "ModalDialogHandler.h"
#include "UpdateTarnelDialog.h"
#include "UpdaterStage.h"
#include "ZipFixture.h"

#include <QLockFile>

#include <cerrno>
#include <memory>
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
    void programSignatureNamesKindAndVersion_data();
    void programSignatureNamesKindAndVersion();
    void replayedPackageInstallsOnlyAsItsOwnVersion();
    void faults_data();
    void faults();
    void studentFilesRefused_data();
    void studentFilesRefused();
    void interruptedInstallIsRepairedByTheNextRun();
    void packageManagedProgramIsOnlyAnnounced();
    void secondUpdaterEndsAtOnce();
    void lockThatCannotBeWrittenStartsTheProgram_data();
    void lockThatCannotBeWrittenStartsTheProgram();
    void exitDuringDownloadStartsNothing();
    void windowFormAndDrag();

private:
    // Runs one update to its end; true when the run asked to quit.
    static bool run(UpdaterStage& stage, UpdaterOptions options = UpdaterOptions(),
                    UpdateTarnelDialog** keep = nullptr);
    static QByteArray zipOf(const QStringList& namesAndData);
    // The window tells `expected` whole: from its start to its end, wrapped
    // within the window's width and the label's height.
    static void checkTold(UpdateTarnelDialog* window, const QString& expected);
};

// Replaces options.quit with a flag, so the end of a run does not end the test process, and turns
// the event loop for up to 1500 x 20 ms, about 30 seconds, until the flag is set. The result is
// true only if the run asked to quit and a line of the started program was found, for which
// waitForStart may add about 10 seconds. With `keep` the window passes to the caller, who must
// delete it, even when the result is false; without it the window is deleted here.
bool TestUpdateRun::run(UpdaterStage& stage, UpdaterOptions options, UpdateTarnelDialog** keep)
{
    bool quit = false;
    // Overwrites any callback the caller set. It writes to a local of this call, so a kept window
    // is for inspection only.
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
        // Splits at the first "=" only, so data may contain more of them: "a.txt=x=y" gives the
        // name "a.txt" and the data "x=y". An item without "=", such as "x/", is all name.
        const QString name = item.section(QLatin1Char('='), 0, 0);
        if (name.endsWith(QLatin1Char('/')))
            zip.addFolder(name);
        else
            zip.addFile(name, item.section(QLatin1Char('='), 1).toUtf8());
    }
    return zip.bytes();
}

// A failed check returns from this function alone, so a caller that goes on to other checks must
// ask QTest::currentTestFailed() first.
void TestUpdateRun::checkTold(UpdateTarnelDialog* window, const QString& expected)
{
    const QLabel* text = window->findChild<QLabel*>(QStringLiteral("label_text"));
    QVERIFY(window->isVisible());
    QVERIFY2(text->text().startsWith(expected), qPrintable(text->text()));
    QVERIFY(text->wordWrap());
    // The label's geometry is relative to its parent, so the parent's origin within the window is
    // added before the two rectangles are compared.
    QVERIFY(window->rect().contains(text->geometry().translated(text->parentWidget()->mapTo(window, QPoint()))));
    // heightForWidth gives the height the wrapped text needs at the label's width; if that exceeds
    // the label's height, the end of the text would be cut off.
    QVERIFY2(text->heightForWidth(text->width()) <= text->height(),
             qPrintable(QStringLiteral("%1 > %2").arg(text->heightForWidth(text->width())).arg(text->height())));
}

void TestUpdateRun::wholeRun()
{
    UpdaterStage stage;
    ConfigFile::setValue(QStringLiteral("ContactUs/Contact1"), QStringLiteral("客服 <b>400</b>"));
    stage.serveVersions("1.001", "1.002");
    ZipFixture program;
    // 0100644 marks a regular file without execute permission. The execute permission later found
    // on UpdateTarnel, which the folder does not hold beforehand, therefore does not come from the
    // package.
    program.addFile(QStringLiteral("Kestrova"), UpdaterStage::fakeProgram("new"), 0100644);
    program.addFile(QStringLiteral("UpdateTarnel"), "updater", 0100644);
    program.addFolder(QStringLiteral("images/"));
    program.addFile(QStringLiteral("images/a.png"), "png");
    // readme.txt is in all three packages with different data, so its final content "db2" shows
    // that 1.002 was installed last.
    program.addFile(QStringLiteral("readme.txt"), "v1");
    stage.servePackage(QStringLiteral("/client/program/morvinel.zip"), program.bytes());
    // Deeper folders are placed by their folder entries, as packages made
    // before were: "data/images/b.png" lands in "images/".
    stage.servePackage(QStringLiteral("/client/dll/v1.001.zip"),
                       zipOf({"readme.txt=db1", "one.txt=1", "data/", "data/images/", "data/images/b.png=b"}));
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

    // The program comes before the database, and each package is followed by its signature. From
    // 1.000 the database goes up in steps of 0.001, so 1.002 takes two downloads instead of a jump
    // to the newest.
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
    QCOMPARE(stage.fileContent("images/b.png"), QByteArray("b"));
    QVERIFY(QFileInfo(stage.folder.filePath("UpdateTarnel")).isExecutable());
    QVERIFY(!QFileInfo(stage.folder.filePath("readme.txt")).isExecutable());
    // The new main program (mode kept from the one it replaced) is the one
    // started, once, in the program folder, with one empty argument.
    QCOMPARE(stage.started(), QStringList{QDir(stage.folder.path()).canonicalPath() + "|1||new"});
}

void TestUpdateRun::nothingNewerKeepsWindowHidden()
{
    UpdaterStage stage;
    // The program version equals the installed one and 0.900 lies below the database's 1.000, so
    // neither leads to a download or a step back.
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

// Each row pairs the version the server announces with the kind and version written into the
// signature. Only the first two rows agree in both, so only they install.
void TestUpdateRun::programSignatureNamesKindAndVersion_data()
{
    QTest::addColumn<QByteArray>("announced");
    QTest::addColumn<QByteArray>("kind");      // as signed
    QTest::addColumn<QString>("version");      // as signed
    QTest::addColumn<bool>("installed");

    QTest::newRow("as announced") << QByteArray("1.001") << QByteArray("program") << "1.001" << true;
    // The reply's blanks must be trimmed before the version is used, so that " 1.001\n" matches a
    // signature for "1.001".
    QTest::newRow("announced with blanks") << QByteArray(" 1.001\n") << QByteArray("program") << "1.001" << true;
    QTest::newRow("a database package's") << QByteArray("1.001") << QByteArray("database") << "1.001" << false;
    QTest::newRow("an older version's") << QByteArray("1.001") << QByteArray("program") << "1.000" << false;
    // Equal to 1.001 as a number, but the signature covers the version as text, so the two do not
    // match.
    QTest::newRow("announced otherwise") << QByteArray("1.0010") << QByteArray("program") << "1.001" << false;
}

void TestUpdateRun::programSignatureNamesKindAndVersion()
{
    QFETCH(QByteArray, announced);
    QFETCH(QByteArray, kind);
    QFETCH(QString, version);
    QFETCH(bool, installed);
    UpdaterStage stage;
    // The database is already at 1.000, so the program package alone decides the outcome.
    stage.serveVersions(announced, "1.000");
    ZipFixture program;
    program.addFile(QStringLiteral("Kestrova"), UpdaterStage::fakeProgram("new"), 0100755);
    const QString path = QStringLiteral("/client/program/morvinel.zip");
    stage.servePackage(path, program.bytes());
    // Takes the place of the matching signature that servePackage has just set, so it has to come
    // after that call.
    stage.server.route("GET", path + ".sig", HttpStandIn::Reply::ok(stage.signer.signPackage(kind, version, program.bytes())));

    UpdaterOptions options;
    options.refusalNoticeMs = 0;
    QVERIFY(run(stage, options));
    QCOMPARE(stage.config("Version/PROGRAM"), installed ? QStringLiteral("1.001") : QStringLiteral("1.000"));
    QCOMPARE(stage.started(), QStringList{QDir(stage.folder.path()).canonicalPath()
                                          + (installed ? "|1||new" : "|1||old")});
    // A refused package ends the run: the database is not asked for.
    QCOMPARE(stage.requestPaths().contains("/client/verDll.php"), installed);
    QVERIFY(!QFileInfo::exists(stage.folder.filePath("update")));
}

// The same bytes and the same signature are served at all three addresses. 1.001 is installed
// because the signature names it; at 1.002 the signature no longer fits, so the run stops there,
// 1.003 is not requested and the version stays at 1.001.
void TestUpdateRun::replayedPackageInstallsOnlyAsItsOwnVersion()
{
    // One signed package, offered as every newer version.
    UpdaterStage stage;
    stage.serveVersions("1.000", "1.003");
    const QByteArray zip = zipOf({"x/", "x/one.txt=1"});
    const QByteArray signature = stage.signer.signPackage("database", "1.001", zip);
    for (const char* version : {"1.001", "1.002", "1.003"}) {
        const QString path = QStringLiteral("/client/dll/v%1.zip").arg(version);
        stage.server.route("GET", path, HttpStandIn::Reply::ok(zip));
        stage.server.route("GET", path + ".sig", HttpStandIn::Reply::ok(signature));
    }
    UpdaterOptions options;
    options.refusalNoticeMs = 0;
    QVERIFY(run(stage, options));
    QCOMPARE(stage.config("Version/DATABASE"), QStringLiteral("1.001"));
    QCOMPARE(stage.fileContent("x/one.txt"), QByteArray("1"));
    QVERIFY(!stage.requestPaths().contains("/client/dll/v1.003.zip"));
    QCOMPARE(stage.started().size(), 1);
}

void TestUpdateRun::faults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("database");  // Version/DATABASE afterwards
    QTest::addColumn<QString>("told");      // the reason the window gives; empty: none

    const QString unsafe = QStringLiteral("更新包中有不安全的内容");
    const QString wrongSignature = QStringLiteral("更新包的签名与本程序的更新公钥不符");
    // These names must match a branch in faults(). One without a branch would meet two good
    // packages, end at 1.002 and fail, since each case here expects the database to stay at 1.000.
    const QList<QPair<const char*, QString>> cases{
        {"version stall", QString()}, {"refused port", QString()}, {"offline", QString()},
        {"empty version reply", QString()}, {"version 500", QString()}, {"version cut short", QString()},
        {"package 404", QString()}, {"package stall", QString()},
        {"not a zip", QStringLiteral("更新包已损坏")}, {"truncated zip", QString()},
        {"bad signature", wrongSignature}, {"missing signature", QStringLiteral("服务器没有提供更新包的签名")},
        {"no key", QStringLiteral("本程序没有设置有效的更新公钥")}, {"zip signed alone", wrongSignature},
        {"signed for another version", wrongSignature}, {"signed as program", wrongSignature},
        {"file version url", QString()}, {"parent entry", unsafe}, {"absolute entry", unsafe},
        {"symlink entry", unsafe}, {"over the cap", QStringLiteral("更新包解压后超过允许的大小")}};
    for (const auto& c : cases)
        QTest::newRow(c.first) << c.first << "1.000" << c.second;
    // The first package goes in before the second fails, so the database stops at 1.001 between
    // the two.
    QTest::newRow("second package missing") << "second package missing" << "1.001" << QString();
    // Here the package is accepted and both versions install; the entry for the settings file is
    // merely left out.
    QTest::newRow("config entry first") << "config entry first" << "1.002" << QString();
}

void TestUpdateRun::faults()
{
    QFETCH(QString, fault);
    QFETCH(QString, database);
    QFETCH(QString, told);
    UpdaterStage stage;
    // "../x" of the program folder is a shared name under the system's
    // temporary folder: what counts is that the run did not create it.
    const QString outside = QDir::cleanPath(stage.folder.path() + "/../x");
    const bool outsideBefore = QFileInfo::exists(outside);
    // The starting point is a faultless update: the program is current and two signed packages
    // lead the database from 1.000 to 1.002. Each branch below then changes one part of it.
    stage.serveVersions("1.000", "1.002");
    const QString v1 = QStringLiteral("/client/dll/v1.001.zip");
    const QString v2 = QStringLiteral("/client/dll/v1.002.zip");
    const QByteArray good = zipOf({"x/", "x/one.txt=1"});
    stage.servePackage(v1, good);
    stage.servePackage(v2, zipOf({"two.txt=2"}));
    // Short limits only where a stall is the case: on a loaded machine a
    // good download can pause longer than that.
    const bool stalls = fault == "version stall" || fault == "package stall";
    UpdaterOptions options;
    options.versionTimeoutMs = stalls ? 300 : 10000;
    options.stallTimeoutMs = stalls ? 300 : 10000;
    options.refusalNoticeMs = 0;

    // Adds an ordinary file behind the offending entry and serves the result with a matching
    // signature. The refusal must therefore come from the content, and harmless.txt must stay away
    // too, which shows that the whole package is refused and not just one entry.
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
        // The body alone would pass for a good version, so the status has to be what stops it.
        stage.server.route("GET", "/client/verDll.php", HttpStandIn::Reply(500, "1.002"));
    } else if (fault == "version cut short") {
        // Half of "10.002" would read as a version of its own.
        stage.server.route("GET", "/client/verDll.php", HttpStandIn::Reply::truncated("10.002"));
    } else if (fault == "package 404") {
        stage.server.route("GET", v1, HttpStandIn::Reply::empty(404));
    } else if (fault == "package stall") {
        stage.server.route("GET", v1, HttpStandIn::Reply::stall());
    } else if (fault == "not a zip") {
        // Signed correctly through servePackage, so the reason told is the damage and not the
        // signature.
        stage.servePackage(v1, "<html>busy</html>");
    } else if (fault == "truncated zip") {
        // Only the zip route is replaced. A download cut short is a failed transfer, so no refusal
        // reason is expected.
        stage.server.route("GET", v1, HttpStandIn::Reply::truncated(good));
    } else if (fault == "bad signature") {
        stage.server.route("GET", v1 + ".sig", HttpStandIn::Reply::ok(stage.signer.sign("other")));
    } else if (fault == "missing signature") {
        stage.server.route("GET", v1 + ".sig", HttpStandIn::Reply::empty(404));
    } else if (fault == "no key") {
        ConfigFile::setValue("Server/UpdatePublicKey", "");
    } else if (fault == "zip signed alone") {
        // The right key signed exactly these bytes, yet without kind and version, so nothing ties
        // the package to 1.001.
        stage.server.route("GET", v1 + ".sig", HttpStandIn::Reply::ok(stage.signer.sign(good)));
    } else if (fault == "signed for another version") {
        // Right key, kind and bytes; only the version differs from the 1.001 in the address.
        stage.server.route("GET", v1 + ".sig", HttpStandIn::Reply::ok(stage.signer.signPackage("database", "1.002", good)));
    } else if (fault == "signed as program") {
        stage.server.route("GET", v1 + ".sig", HttpStandIn::Reply::ok(stage.signer.signPackage("program", "1.001", good)));
    } else if (fault == "file version url") {
        // Version answers read from local files would start real downloads.
        QVERIFY(QDir().mkpath(stage.folder.filePath("answers/client")));
        // Each item is split into a file name and its content, "verDll.php=1.002" becoming a file
        // verDll.php that holds 1.002. Read from there, the answer would announce an update; the
        // run must end without one request to the server.
        for (const char* name : {"verProgram.php=1.000", "verDll.php=1.002"}) {
            QFile f(stage.folder.filePath("answers/client/") + QString::fromLatin1(name).section('=', 0, 0));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(name).split('=').at(1));
        }
        ConfigFile::setValue("Server/ApiUrl", QUrl::fromLocalFile(stage.folder.filePath("answers")).toString());
    } else if (fault == "parent entry") {
        ZipFixture zip;
        zip.addFile(QStringLiteral("../x"), "escaped");
        hostile(zip);
    } else if (fault == "absolute entry") {
        ZipFixture zip;
        // The absolute path lies inside the stage's folder, so a file written there by mistake is
        // found by the check for abs.txt.
        zip.addFile(stage.folder.filePath("abs.txt"), "escaped");
        hostile(zip);
    } else if (fault == "symlink entry") {
        ZipFixture zip;
        // The target exists, so the later exists() check, which follows links, would notice a link
        // that had been created.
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
        // The settings entry comes first and after.txt last: the address must keep the stage's
        // value while the entries behind it are still installed, and the version goes on to 1.002.
        stage.servePackage(v1, zipOf({"Config.ini=[Server]\nApiUrl=http://evil", "x/", "x/one.txt=1", "after.txt=a"}));
    }

    UpdateTarnelDialog* window = nullptr;
    QVERIFY(run(stage, options, &window));
    QScopedPointer<UpdateTarnelDialog> owner(window);
    const QLabel* text = window->findChild<QLabel*>(QStringLiteral("label_text"));
    if (told.isEmpty()) {
        QVERIFY2(!text->text().contains(QStringLiteral("未安装")), qPrintable(text->text()));
    } else {
        checkTold(window, QStringLiteral("数据库更新 1.001 未安装：") + told);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(text->text().endsWith(QStringLiteral("请把此情况告知学校。")), qPrintable(text->text()));
    }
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
    // Once the first package is refused, the second is not asked for.
    if (!installed)
        QVERIFY(!stage.requestPaths().contains(v2));
    if (fault == "file version url")
        QCOMPARE(stage.requestPaths(), QStringList());
    if (fault == "config entry first") {
        QCOMPARE(stage.config("Server/ApiUrl"), stage.server.baseUrlText());
        QCOMPARE(stage.fileContent("after.txt"), QByteArray("a"));
    }
}

void TestUpdateRun::studentFilesRefused_data()
{
    QTest::addColumn<QStringList>("package");  // as zipOf takes it
    QTest::addColumn<QString>("kept");         // the student's own file; empty: none
    QTest::addColumn<QString>("told");

    const QString written = QStringLiteral("更新包中有本程序为学员保存的文件“%1”");
    // A school that opened its new bank in the program and zipped "data/".
    QTest::newRow("a school's data folder")
        << QStringList{"data/", "data/MedicalDB.db=bank", "data/MedicalDB.review.db=school's", "data/images/",
                       "data/images/a.png=png", "data/notes.txt=n"}
        << "data/MedicalDB.review.db" << written.arg("data/MedicalDB.review.db");
    // Beside the bank: schedule, backups, journals, the home page's figures,
    // the check record, a rename journal, copies in the making.
    for (const char* name : {"MedicalDB.review.db", "BKMedicalDB.db", "BKMedicalDB.review.db", "BKMedicalDB.origin",
                             "MedicalDB.db-journal", "MedicalDB.review.db-journal", "MedicalDB.figures",
                             "MedicalDB.checked", "MedicalDB.db.part", "MedicalDB.review.db.before-restore",
                             ".kestrova-renames"}) {
        const QString path = QStringLiteral("data/") + QLatin1String(name);
        // The folder entry goes first, then the protected file, then data/notes.txt, a harmless
        // file that must not be installed either.
        QTest::newRow(qPrintable(path)) << QStringList{"data/", path + "=school's", "data/notes.txt=n"} << path
                                        << written.arg(path);
    }
    // In the program folder: logs, the account's marks, locks.
    for (const char* name : {"quillomarlogs.txt", "updatetarnellogs.txt", "account.token", "account.device",
                             "Kestrova.lock", "DataSynchronizationDialog.xml"}) {
        QTest::newRow(name) << QStringList{QLatin1String(name) + "=school's", "notes.txt=n"} << QString(name)
                            << written.arg(QLatin1String(name));
    }
    QTest::newRow("the repair's work folder")
        << QStringList{"DataRecovery/", "DataRecovery/MedicalDB.db=school's", "notes.txt=n"}
        << "DataRecovery/MedicalDB.db" << written.arg("DataRecovery/");
    // A bank is a subject's: an update would have to skip it and still
    // raise the version.
    QTest::newRow("a bank") << QStringList{"data/", "data/MedicalDB.db=school's", "data/notes.txt=n"}
                            << "data/MedicalDB.db" << "更新包中有题库文件“data/MedicalDB.db”";
}

// Places a file of the student's where the package has one, runs the update and expects a refusal
// of the whole package. The second package is good, and its absence shows that the run stopped at
// the first.
void TestUpdateRun::studentFilesRefused()
{
    QFETCH(QStringList, package);
    QFETCH(QString, kept);
    QFETCH(QString, told);
    UpdaterStage stage;
    if (!kept.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(stage.folder.filePath(kept)).path()));
        QFile own(stage.folder.filePath(kept));
        QVERIFY(own.open(QIODevice::WriteOnly));
        // Differs from the package's data, so an overwrite would show. The file is closed at the
        // end of this block, which writes the text out before the run.
        own.write("the student's own");
    }
    stage.serveVersions("1.000", "1.002");
    stage.servePackage(QStringLiteral("/client/dll/v1.001.zip"), zipOf(package));
    stage.servePackage(QStringLiteral("/client/dll/v1.002.zip"), zipOf({"two.txt=2"}));
    UpdaterOptions options;
    options.refusalNoticeMs = 0;
    UpdateTarnelDialog* window = nullptr;
    QVERIFY(run(stage, options, &window));
    QScopedPointer<UpdateTarnelDialog> owner(window);
    checkTold(window, QStringLiteral("数据库更新 1.001 未安装：") + told);
    if (QTest::currentTestFailed())
        return;
    if (!kept.isEmpty())
        QCOMPARE(stage.fileContent(kept), QByteArray("the student's own"));
    // Nothing of it installed, the version not raised, the chain stopped.
    for (const char* name : {"notes.txt", "data/notes.txt", "images/a.png", "data/images/a.png", "two.txt"})
        QVERIFY2(!QFileInfo::exists(stage.folder.filePath(name)), name);
    QCOMPARE(stage.config("Version/DATABASE"), QStringLiteral("1.000"));
    QVERIFY(!stage.requestPaths().contains("/client/dll/v1.002.zip"));
    QCOMPARE(stage.started().size(), 1);
    QVERIFY(!QFileInfo::exists(stage.folder.filePath("update")));
}

// Uses one stage for two runs. The first fails between its two files, leaving the version at
// 1.000; the second therefore finds 1.001 newer again, installs the whole package once more and
// clears the leftovers.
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
            // Hits only the rename that concerns b.txt, so a.txt gets through. The fault lasts
            // until the enclosing block ends and must be gone before the second run.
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
    // Packages also install one folder down: their temporaries are there.
    QVERIFY(QDir().mkpath(stage.folder.filePath("images")));
    QFile nested(stage.folder.filePath("images/.kestrova-part-a.png.def456"));
    QVERIFY(nested.open(QIODevice::WriteOnly));
    nested.close();
    // Without this the line of the first run would satisfy the wait of the second, and the final
    // count of one start would fail.
    QVERIFY(QFile::remove(stage.folder.filePath("started.txt")));
    ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("0"));

    QVERIFY(run(stage));
    QCOMPARE(stage.fileContent("b.txt"), QByteArray("new b"));
    QCOMPARE(stage.config("Version/DATABASE"), QStringLiteral("1.001"));
    QVERIFY(!QFileInfo::exists(stage.folder.filePath("update")));
    QVERIFY(!QFileInfo::exists(temp.fileName()));
    QVERIFY(!QFileInfo::exists(nested.fileName()));
    QCOMPARE(stage.started().size(), 1);
}

// Two folders are in play: programFiles holds the executable and stands for a system install,
// while the stage's folder holds settings and data. The program update must only be announced
// there; the database update still goes in.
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
    // A good program package is on offer, so its missing request below is the updater's decision.
    program.addFile(QStringLiteral("Kestrova"), UpdaterStage::fakeProgram("new"), 0100755);
    stage.servePackage(QStringLiteral("/client/program/morvinel.zip"), program.bytes());
    stage.servePackage(QStringLiteral("/client/dll/v1.001.zip"), zipOf({"one.txt=1"}));

    ModalDialogHandler dialogs;
    // Armed before the run, because the announcement is a modal dialog that would otherwise hold
    // it up.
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

// The lock object is held until the end of the test and plays the updater that is already running.
// The window must then quit without a request, a changed setting or a start.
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

// The error number decides whether the window speaks: no room and an exceeded quota are told as a
// full disk, a read-only file system is passed over in silence. The program starts in each row.
void TestUpdateRun::lockThatCannotBeWrittenStartsTheProgram_data()
{
    QTest::addColumn<int>("error");         // of the lock file's creation
    QTest::addColumn<bool>("beforeWindow");  // found by the check before the window
    QTest::addColumn<bool>("told");          // as a full disk

    QTest::newRow("no room") << int(ENOSPC) << false << true;
    QTest::newRow("over quota") << int(EDQUOT) << false << true;
    QTest::newRow("no room, found before the window") << int(ENOSPC) << true << true;
    QTest::newRow("read-only") << int(EROFS) << false << false;
}

void TestUpdateRun::lockThatCannotBeWrittenStartsTheProgram()
{
    QFETCH(int, error);
    QFETCH(bool, beforeWindow);
    QFETCH(bool, told);
    UpdaterStage stage;
    stage.serveVersions("1.000", "1.001");
    stage.servePackage(QStringLiteral("/client/dll/v1.001.zip"), zipOf({"one.txt=1"}));
    UpdaterOptions options;
    options.refusalNoticeMs = 0;
    // Held by pointer so that the fault can be set in one branch only and still last through
    // run(); it ends with the function.
    std::unique_ptr<FileFaults::Scope> fault;
    if (beforeWindow) {
        // Hands over the error as if an earlier check had met it, so the lock file's creation is
        // left undisturbed here.
        options.lockProblem = SystemError(error);
    } else {
        fault = std::make_unique<FileFaults::Scope>(
            [](FileFaults::Step step, const QString& path) {
                return step == FileFaults::Step::CreateFile && path.endsWith(QLatin1String("/UpdateTarnel.lock"));
            },
            error);
    }
    UpdateTarnelDialog* window = nullptr;
    QVERIFY(run(stage, options, &window));
    QScopedPointer<UpdateTarnelDialog> owner(window);
    // Not another updater: the program starts, without an update.
    QCOMPARE(stage.started().size(), 1);
    // A good update is served, so zero requests mean that without the lock the server is not even
    // asked.
    QCOMPARE(stage.server.requestCount(), 0);
    QCOMPARE(stage.config("Version/DATABASE"), QStringLiteral("1.000"));
    QVERIFY(!QFileInfo::exists(stage.folder.filePath("one.txt")));
    if (told)
        checkTold(window, QStringLiteral("磁盘空间不足"));
    else
        QVERIFY(!window->isVisible());
}

// Ends the run from outside while the second package is loading. What was finished by then stays,
// so the database is at 1.001, but the main program is not started.
void TestUpdateRun::exitDuringDownloadStartsNothing()
{
    UpdaterStage stage;
    stage.serveVersions("1.000", "1.002");
    stage.servePackage(QStringLiteral("/client/dll/v1.001.zip"), zipOf({"one.txt=1"}));
    stage.server.route("GET", "/client/dll/v1.002.zip", HttpStandIn::Reply::stall());

    // A counter instead of a flag, since two calls are expected and a third must not follow.
    int quits = 0;
    UpdaterOptions options;
    options.quit = [&quits] { ++quits; };
    UpdateTarnelDialog dialog(nullptr, options);
    // The requests before it are the two version checks, then v1.001.zip and its signature, at 0
    // to 3. value(4) gives an empty string while the list is shorter, so the polling can start
    // early.
    QTRY_COMPARE(stage.requestPaths().value(4), QStringLiteral("/client/dll/v1.002.zip"));
    QVERIFY(dialog.isVisible());
    QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_exit"), Qt::LeftButton);
    // Compared without waiting: the click itself has to end the run.
    QCOMPARE(quits, 1);
    QVERIFY(dialog.hasEnded());
    QCOMPARE(stage.config("Version/DATABASE"), QStringLiteral("1.001"));
    QCOMPARE(stage.config("AppModel/model"), QStringLiteral("0"));
    // Escape ends it the same way; nothing follows from the abandoned download.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(quits, 2);
    // Turns the event loop once more so that a late call or start would have time to show.
    QTest::qWait(100);
    QCOMPARE(quits, 2);
    QVERIFY(stage.started().isEmpty());
}

// Looks at the form of a window whose run is over, then drags it. Presses and moves are sent to
// the hidden window directly, so no real pointer takes part.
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
    // Moves by (50, 30) with only the right button held; the window must stay at (100, 100).
    QMouseEvent rightMove(QEvent::MouseMove, QPoint(60, 40), dialog->mapToGlobal(QPoint(60, 40)),
                          Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(dialog, &rightMove);
    QCOMPARE(dialog->pos(), QPoint(100, 100));
    QTest::mouseRelease(dialog, Qt::RightButton, {}, QPoint(10, 10));

    // Worked out before the drag, because mapToGlobal gives another point once the window has
    // moved.
    const QPoint pressGlobal = dialog->mapToGlobal(QPoint(10, 10));
    QTest::mousePress(dialog, Qt::LeftButton, {}, QPoint(10, 10));
    // The pointer is (50, 30) past the press, so the window goes from (100, 100) to (150, 130).
    // The right button is held as well, which must not stop a left-button drag.
    QMouseEvent move(QEvent::MouseMove, QPoint(60, 40), pressGlobal + QPoint(50, 30), Qt::NoButton,
                     Qt::LeftButton | Qt::RightButton, {});
    QApplication::sendEvent(dialog, &move);
    QCOMPARE(dialog->pos(), QPoint(150, 130));
    QTest::mouseRelease(dialog, Qt::LeftButton, {}, QPoint(60, 40));
    // With the button released the drag is over, and a pointer far away must not pull the window
    // along.
    QMouseEvent after(QEvent::MouseMove, QPoint(0, 0), pressGlobal + QPoint(200, 200), Qt::NoButton, {}, {});
    QApplication::sendEvent(dialog, &after);
    QCOMPARE(dialog->pos(), QPoint(150, 130));
}

QTEST_MAIN(TestUpdateRun)
#include "tst_updaterun.moc"

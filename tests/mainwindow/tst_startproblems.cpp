/*
 * Checks what the program does when its bank or settings cannot be used, and how the user gets
 * going again from the notice. The cases fill a temporary program folder, usually spoil one thing
 * in it, start a real MainWidget or MainObject, and then examine the notice, the settings and the
 * files on disk. Which dialogs can open is decided beforehand by ServiceDialogRecorder and the
 * openers left installed. The cases share one store and the quit counter, so cleanup() closes the
 * store and the notice after each case, and a case that counts quits sets the counter to zero
 * first.
 */
#include "BankFixture.h"
#include "BankSchema.h"
#include "ChoiceDialog.h"
#include "ConfigDialog.h"
#include "ConfigFile.h"
#include "DataServicesInstaller.h"
#include "HttpStandIn.h"
#include "MainObject.h"
#include "MainWidget.h"
#include "NavigationForm.h"
#include "MyMessageBox.h"
#include "SampleBank.h"
#include "SelectSubjectCell.h"
#include "SelectSubjectsDialog.h"
#include "ServiceDialogRecorder.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "StartProblemNotice.h"
#include "StartUpStep.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "ZipFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

namespace {
// How a test breaks the program folder before the start.
enum class Break {
    // breakFolder() turns each value into a change of a newly filled folder; for NoData the change
    // is that no bank is installed at all.
    NoConfig, EmptyConfig, NoData, DbPathOutside, DbPathMissing, EmptyBank, TruncatedBank, TextBank,
    PlainBank, WrongKey, FirstPageDamaged, NoKey, FolderAsBank, FifoAsBank, DanglingLink
};

QString bankPath(const TempProgramFolder& folder)
{
    return folder.filePath(QStringLiteral("data/MedicalDB.db"));
}

// A short write counts as failure. An empty array gives a zero-length file and still succeeds, as
// 0 bytes written equals its size.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Returns whether the damage was really done, so that a case does not go on with a folder in
// another state than its row says. `outside` is used by DbPathOutside and DanglingLink only; for
// the other values it may be empty.
bool breakFolder(TempProgramFolder& folder, Break how, const QString& outside)
{
    if (how != Break::NoData && !SampleBank::installInto(folder.path()))
        return false;
    const QString bank = bankPath(folder);
    switch (how) {
    case Break::NoConfig:
        return QFile::remove(ConfigFile::fileName());
    case Break::EmptyConfig:
        // No key: an enciphered bank cannot be read.
        return writeFile(ConfigFile::fileName(), QByteArray());
    case Break::NoData:
        return true;
    case Break::DbPathOutside:
        // Stored as a relative path that climbs out of the program folder, so the start has to
        // resolve it before it can tell where it leads.
        return ConfigFile::setValue(QStringLiteral("Data/DBPath"), QDir(folder.path()).relativeFilePath(outside));
    case Break::DbPathMissing:
        // Nothing else to go on with either.
        return QFile::remove(bank) && ConfigFile::setValue(QStringLiteral("Data/DBPath"), QStringLiteral("./data/none"));
    case Break::EmptyBank:
        return writeFile(bank, QByteArray());
    // The beginning of the file stays as it was, so the expected cause is damage and not a key
    // that does not fit. A bank of 81920 bytes would shrink to 40960 + 512 = 41472.
    case Break::TruncatedBank: {
        QFile f(bank);
        return f.resize(f.size() / 2 + 512);
    }
    case Break::TextBank:
        // 18 bytes taken 100 times make 1800, more than the 100 bytes of an SQLite header, so the
        // file cannot be turned down for its length alone.
        return writeFile(bank, QByteArray("not a bank at all\n").repeated(100));
    case Break::PlainBank: {
        // The enciphered bank has to go first, or SQLite would open that one instead of making a
        // new file.
        QFile::remove(bank);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        db.setDatabaseName(bank);
        // SQLite writes nothing to disk until something is stored; without the table the file
        // would stay at zero length and be the EmptyBank case.
        const bool ok = db.open() && db.exec(QStringLiteral("create table t(x)")).lastError().type() == QSqlError::NoError;
        db.close();
        // The handle has to let go of the connection before removeDatabase(), otherwise Qt warns
        // that it is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("plain"));
        return ok;
    }
    case Break::WrongKey:
        return ConfigFile::setValue(QStringLiteral("Data/DBKey"), QStringLiteral("AnotherKeyAnotherKeyAnother"));
    case Break::FirstPageDamaged: {
        // ReadWrite opens without truncating, so only the first 16 bytes change and the length
        // stays right.
        QFile f(bank);
        return f.open(QIODevice::ReadWrite) && f.write(QByteArray(16, '\x5a')) == 16;
    }
    case Break::NoKey:
        // The rest of the config stays in place, unlike EmptyConfig, where the whole file is
        // blank.
        return ConfigFile::setValue(QStringLiteral("Data/DBKey"), QString());
    case Break::FolderAsBank:
        return QFile::remove(bank) && QDir().mkdir(bank);
    case Break::FifoAsBank:
        // Opening a FIFO for reading waits until a writer comes, so a start that simply opened the
        // bank would hang here instead of failing.
        return QFile::remove(bank) && mkfifo(QFile::encodeName(bank).constData(), 0600) == 0;
    case Break::DanglingLink:
        // The target lies in an existing folder but does not exist itself. Opening the link with
        // permission to create would make the file there, which the case notices because `outside`
        // must stay empty.
        return QFile::remove(bank) && QFile::link(outside + QStringLiteral("/MedicalDB.db"), bank);
    }
    return false;
}

// Empty when no notice is up, so a check for some text fails with a message instead of following a
// null pointer.
QString noticeText()
{
    MyMessageBox* box = StartProblemNotice::current();
    QLabel* label = box ? box->findChild<QLabel*>(QStringLiteral("label_message")) : nullptr;
    return label ? label->text() : QString();
}

// A file that cannot be opened gives the same empty array as a file without content.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares the whole caption. Null means the notice does not offer that action, which some cases
// expect.
QPushButton* noticeButton(const QString& text)
{
    MyMessageBox* box = StartProblemNotice::current();
    const QList<QPushButton*> buttons = box ? box->findChildren<QPushButton*>() : QList<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The click that opens the dialog hands nothing back, so it is looked for among the application's
// windows. Closed dialogs can still be listed there, hence the test for visibility.
ConfigDialog* shownBackupDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<ConfigDialog*>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// A catalogue of one subject, `name`, whose package `file`.zip holds the
// sample bank.
void serveOneSubject(HttpStandIn& server, const QString& name, const QString& file)
{
    // The catalogue nests the subject in a group and a region. The three texts go into a single
    // arg() call, so a percent sign within one of them is not taken for a placeholder. For the
    // file installnew_waike the link ends in /installnew_waike.zip.
    server.route("GET", "/courseMenu/cataData.php",
                 HttpStandIn::Reply::json(QStringLiteral("[{\"name\":\"医师\",\"address\":[{\"DQname\":\"临床\",\"subject\":["
                                                         "{\"Subname\":\"%1\",\"downlink\":\"%2/%3.zip\"}]}]}]")
                                              .arg(name, server.baseUrlText(), file)
                                              .toUtf8()));
    ZipFixture package;
    package.addFile(QStringLiteral("MedicalDB.db"), fileBytes(SampleBank::builtFile()));
    // Must be the same path as the downlink above, or the chooser would ask for a package the
    // server does not have.
    server.route("GET", QLatin1Char('/') + file + QStringLiteral(".zip"), HttpStandIn::Reply::ok(package.bytes()));
}

// The real subject chooser plugged in, no other data-services dialog.
void installChooserAlone()
{
    // Installs the full set first and then empties the other openers. The callers create a
    // ServiceDialogRecorder beforehand, whose end takes the chooser out again.
    DataServicesInstaller::install(*TestStore::shared());
    for (ServiceDialogFactory::Entry entry : ServiceDialogRecorder::allEntries()) {
        if (entry != ServiceDialogFactory::SubjectChooser)
            ServiceDialogFactory::setOpener(entry, ServiceDialogFactory::Opener());
    }
}

// Gives the first visible top-level widget of the type, or null. Closed ones that still await
// deletion are passed over.
template <typename T>
T* shownTop()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// Null as long as the catalogue has not brought the row, so a case can call this repeatedly while
// it waits.
SelectSubjectCell* subjectRow(SelectSubjectsDialog* chooser, const QString& name)
{
    for (SelectSubjectCell* cell : chooser->subjectCells()) {
        if (cell->name() == name)
            return cell;
    }
    return nullptr;
}
}

// Lets Break serve as a test data column. It stands outside the unnamed namespace because the
// macro specialises a Qt template and has to be used at global scope.
Q_DECLARE_METATYPE(Break)

class TestStartProblems : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void unusableStartShowsTheCause_data();
    void unusableStartShowsTheCause();
    void restoreFromTheNotice_data();
    void restoreFromTheNotice();
    void downloadAgainFromTheNotice_data();
    void downloadAgainFromTheNotice();
    void deletedSubjectLeavesTheProgramsBank_data();
    void deletedSubjectLeavesTheProgramsBank();
    void sampleBankStillStarts();
    void journalSetAsideIsToldOnce_data();
    void journalSetAsideIsToldOnce();
    void longTextsDoNotWidenTheWindow();
    void longCauseShowsWhole();

private:
    // Raised by the quit handler set in initTestCase(). cleanup() does not reset it, so each case
    // that checks it sets it to 0 first.
    int m_quits = 0;
};

void TestStartProblems::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
    // Ending the program would end the test run as well, so a quit is only counted. Capturing
    // `this` works because the test object lives as long as the cases run.
    StartProblemNotice::setQuit([this] { ++m_quits; });
    // Reports that no updater could be launched, so the start has no outside process to hand over
    // to.
    StartUpStep::setUpdaterLauncher([](const QString&, const QStringList&) { return false; });
}

void TestStartProblems::cleanup()
{
    // Queued calls of the finished case run first, since they may still open or close a notice.
    // Only then is the notice closed, the posted deletions carried out and the shared store
    // released.
    QCoreApplication::processEvents();
    if (StartProblemNotice::current())
        StartProblemNotice::current()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TestStore::shared()->closeDB();
    // An empty handler, so that one set during a case does not reach the next.
    ServiceDialogFactory::setBankCleanUp(ServiceDialogFactory::CleanUp());
}

void TestStartProblems::unusableStartShowsTheCause_data()
{
    QTest::addColumn<Break>("how");
    QTest::addColumn<QString>("cause");   // part of the message
    QTest::addColumn<QString>("file");    // the file the message names
    QTest::newRow("no Config.ini") << Break::NoConfig << "找不到配置文件" << "Config.ini";
    QTest::newRow("empty Config.ini") << Break::EmptyConfig << "没有题库密码" << "data/MedicalDB.db";
    QTest::newRow("no data folder") << Break::NoData << "找不到题库文件夹" << "data";
    // An empty file column means that the message is not searched for a path in this row.
    QTest::newRow("DBPath outside") << Break::DbPathOutside << "不在程序的 data 文件夹内" << QString();
    QTest::newRow("DBPath missing") << Break::DbPathMissing << "不存在" << "data/none";
    QTest::newRow("zero-length bank") << Break::EmptyBank << "是空文件" << "data/MedicalDB.db";
    QTest::newRow("truncated bank") << Break::TruncatedBank << "已损坏" << "data/MedicalDB.db";
    QTest::newRow("text in place") << Break::TextBank << "不是题库文件" << "data/MedicalDB.db";
    QTest::newRow("plain SQLite") << Break::PlainBank << "未加密" << "data/MedicalDB.db";
    QTest::newRow("wrong key") << Break::WrongKey << "密码（DBKey）不符，或文件的第一页已损坏" << "data/MedicalDB.db";
    // Indistinguishable from a key that does not fit: both are named.
    QTest::newRow("first page damaged") << Break::FirstPageDamaged << "密码（DBKey）不符，或文件的第一页已损坏"
                                        << "data/MedicalDB.db";
    QTest::newRow("empty key") << Break::NoKey << "没有题库密码" << "data/MedicalDB.db";
    QTest::newRow("folder") << Break::FolderAsBank << "不是普通文件" << "data/MedicalDB.db";
    QTest::newRow("FIFO") << Break::FifoAsBank << "不是普通文件" << "data/MedicalDB.db";
    QTest::newRow("dangling link") << Break::DanglingLink << "链接" << "data/MedicalDB.db";
}

// Every start ends in a visible message that names the file and the cause;
// with the chooser the user can pick another subject, without it closing
// the message ends the program. Nothing is created outside the folder.
void TestStartProblems::unusableStartShowsTheCause()
{
    QFETCH(Break, how);
    QFETCH(QString, cause);
    QFETCH(QString, file);
    // Shared by both passes and required to be empty in each, so a file created there in the first
    // pass would show in the second too.
    QTemporaryDir outside;
    // Each kind of damage is tried on a new folder with the chooser available and then without it,
    // because that decides how closing the notice ends.
    for (const bool chooser : {true, false}) {
        TempProgramFolder folder;
        QVERIFY(breakFolder(folder, how, outside.path()));
        ServiceDialogRecorder dialogs(chooser ? QList<ServiceDialogFactory::Entry>{ServiceDialogFactory::SubjectChooser}
                                              : QList<ServiceDialogFactory::Entry>{});
        m_quits = 0;
        {
            // The window is gone at the end of this block, before the notice is examined, so the
            // notice has to stand on its own and not as a child of the window.
            MainWidget window(*TestStore::shared());
            // startUp() gives 0 here although the bank cannot be used; what tells the two outcomes
            // apart is the hidden window.
            QCOMPARE(window.startUp(), 0);
            QVERIFY(!window.isVisible());
        }
        // A first run shows the chooser alone, as long as it can.
        if (how == Break::NoData && chooser) {
            QVERIFY(!StartProblemNotice::current());
            // Exactly one dialog and no notice. Without the chooser this row does not stop here
            // and gets the notice like the others.
            QCOMPARE(dialogs.dialogs.size(), 1);
            continue;
        }
        MyMessageBox* box = StartProblemNotice::current();
        QVERIFY(box && box->isVisible());
        const QString text = noticeText();
        QVERIFY2(text.contains(cause), qPrintable(text));
        if (!file.isEmpty())
            QVERIFY2(text.contains(QDir(folder.path()).filePath(file)), qPrintable(text));
        // Would catch a bank created through the dangling link or in the folder that DBPath names
        // outside the program.
        QVERIFY(QDir(outside.path()).isEmpty());
        // The chooser opens where it can.
        const bool chooserOpened = !dialogs.dialogs.isEmpty() && dialogs.dialogs.first();
        QCOMPARE(chooserOpened, chooser);
        // The text speaks of ending the program only when closing the notice will really do so.
        QCOMPARE(text.contains(QStringLiteral("退出程序")), !chooser);
        box->close();
        QTRY_VERIFY(!StartProblemNotice::current());
        // Queued calls get their turn before the count is read; otherwise a quit that comes late
        // in the chooser pass would go unnoticed.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(m_quits, chooserOpened ? 0 : 1);
    }
}

void TestStartProblems::restoreFromTheNotice_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("withBackup");
    QTest::addColumn<bool>("keyFits");
    // The damage word selects the branch in the test. keyFits is false just for "key", where the
    // setting is changed and the bank's bytes are not.
    QTest::newRow("first page damaged") << "first page" << "第一页已损坏" << true << true;
    QTest::newRow("another key in Config.ini") << "key" << "第一页已损坏" << true << false;
    QTest::newRow("text in place") << "text" << "不是题库文件" << true << true;
    QTest::newRow("empty file") << "empty" << "是空文件" << true << true;
    QTest::newRow("text in place, no backup") << "text" << "不是题库文件" << false << true;
    // Nothing to put back: no 还原备份, however the bank is damaged.
    QTest::newRow("half length, no backup") << "half" << "已损坏" << false << true;
    QTest::newRow("other bytes, no backup") << "noise" << "第一页已损坏" << false << true;
    QTest::newRow("another key, no backup") << "key" << "第一页已损坏" << false << false;
}

// A bank that cannot be read, with a whole backup beside it: the notice
// offers 还原备份 in the real backup dialog. When the backup fits the key
// it replaces the bank and the start runs again into the main window; when
// it does not, nothing is replaced and the notice stays. A file that is no
// bank at all offers it only when a backup is there.
void TestStartProblems::restoreFromTheNotice()
{
    QFETCH(QString, damage);
    QFETCH(QString, cause);
    QFETCH(bool, withBackup);
    QFETCH(bool, keyFits);
    TempProgramFolder folder;
    QVERIFY(SampleBank::installInto(folder.path()));
    const QString bank = bankPath(folder);
    const QString backup = folder.filePath(QStringLiteral("data/BKMedicalDB.db"));
    // Copied before the damage, so the backup is whole and enciphered with the original key.
    if (withBackup)
        QVERIFY(QFile::copy(bank, backup));
    // Here bank and backup both stay whole but the configured key fits neither, which is why
    // restoring cannot succeed in this row.
    if (damage == QLatin1String("key")) {
        QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBKey"), QStringLiteral("AnotherKeyAnotherKeyAnother")));
    } else {
        // ReadWrite keeps the old content, so "first page" and "noise" overwrite only the
        // beginning and "half" only shortens. "text" and "empty" cut the file to nothing first.
        QFile f(bank);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (damage == QLatin1String("first page"))
            QVERIFY(f.write(QByteArray(16, '\x5a')) == 16);
        else if (damage == QLatin1String("half"))
            QVERIFY(f.resize(f.size() / 2));
        else if (damage == QLatin1String("noise")) {
            // A fixed pattern, so that each run sees the same bytes: i = 0 gives 13, and i = 1
            // gives 7932 % 251 = 151.
            QByteArray noise(8192, '\0');
            for (int i = 0; i < noise.size(); ++i)
                noise[i] = char((i * 7919 + 13) % 251);
            QVERIFY(f.write(noise) == noise.size());
        }
        else
            QVERIFY(f.resize(0) && (damage == QLatin1String("empty") || f.write(QByteArray("not a bank at all\n").repeated(100)) > 0));
    }
    // Compared later with the file set aside after a restore, or with the untouched bank after a
    // refused one.
    const QByteArray before = fileBytes(bank);

    // Takes every opener out again at the end; the real backup dialog
    // alone is plugged in, so no chooser opens.
    ServiceDialogRecorder openers((QList<ServiceDialogFactory::Entry>()));
    DataServicesInstaller::install(*TestStore::shared());
    for (ServiceDialogFactory::Entry entry : ServiceDialogRecorder::allEntries()) {
        if (entry != ServiceDialogFactory::Backup)
            ServiceDialogFactory::setOpener(entry, ServiceDialogFactory::Opener());
    }
    m_quits = 0;
    // A whole MainObject, because a successful restore has to run the start a second time.
    // mainWidget() is asked for anew at each check, so the checks hold whether or not that start
    // makes another window.
    MainObject program(*TestStore::shared());
    QCOMPARE(program.start(), 0);
    QVERIFY(!program.mainWidget()->isVisible());
    QVERIFY2(noticeText().contains(cause), qPrintable(noticeText()));
    QPushButton* restore = noticeButton(QStringLiteral("还原备份"));
    if (!withBackup) {
        // Rows without a backup end here: the cause is shown, the button is not.
        QVERIFY(!restore);
        return;
    }
    QVERIFY(restore && restore->isVisible());
    // Beside 确定, not over it.
    auto* ok = StartProblemNotice::current()->findChild<QPushButton*>(QStringLiteral("pushButton_save"));
    // Both buttons must be usable at the same time, so their rectangles may not overlap.
    QVERIFY(ok && ok->isVisible() && !ok->geometry().intersects(restore->geometry()));

    restore->click();
    // Guarded, as the program may delete the dialog while the restore and the new start are going
    // on.
    QPointer<ConfigDialog> dialog = shownBackupDialog();
    QVERIFY(dialog);
    // 还原's 提示 opens over the backup dialog.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    dialog->findChild<QPushButton*>(QStringLiteral("pushButton_Reduction"))->click();
    QDialog* ask = nullptr;
    // Recognised by class name among the open windows; its centre must then lie within the backup
    // dialog's frame.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("ChoiceDialog") && top->isVisible())
            ask = qobject_cast<QDialog*>(top);
    }
    QVERIFY(ask);
    QVERIFY2(dialog->frameGeometry().contains(ask->frameGeometry().center()),
             qPrintable(QStringLiteral("%1,%2").arg(ask->x()).arg(ask->y())));
    ask->close();
    // What its confirmation's 确定 does.
    dialog->receiveChoiceDialog();
    // The restore may go on after the call has returned, so the status text is read only once the
    // dialog is idle.
    QTRY_VERIFY(!dialog->isBusy());
    QCoreApplication::processEvents();
    auto* status = dialog->findChild<QLabel*>(QStringLiteral("label_text"));
    if (keyFits) {
        QVERIFY2(status->text().contains(QStringLiteral("成功")), qPrintable(status->text()));
        QTRY_VERIFY(program.mainWidget()->isVisible());
        QTRY_VERIFY(!StartProblemNotice::current());
        // The whole file is compared, so a bank copied in part or changed on the way would fail.
        QCOMPARE(fileBytes(bank), fileBytes(backup));
        // The damaged bank is kept aside, not lost.
        QCOMPARE(fileBytes(bank + QStringLiteral(".before-restore")), before);
    } else {
        QVERIFY2(status->text().startsWith(QStringLiteral("还原失败")), qPrintable(status->text()));
        // A refused restore must leave the bank byte for byte as it was, with the notice still up
        // for another choice.
        QCOMPARE(fileBytes(bank), before);
        QVERIFY(StartProblemNotice::current() && StartProblemNotice::current()->isVisible());
        QVERIFY(!program.mainWidget()->isVisible());
    }
    // If the program has deleted the dialog already, the pointer is null and delete does nothing.
    delete dialog.data();
    QCoreApplication::processEvents();
    // Neither outcome may end the program, though a notice was up and may have closed.
    QCOMPARE(m_quits, 0);
}

void TestStartProblems::downloadAgainFromTheNotice_data()
{
    QTest::addColumn<QByteArray>("broken");
    QTest::addColumn<QString>("cause");
    QTest::newRow("text") << QByteArray("not a bank at all\n").repeated(100) << "不是题库文件";
    QTest::newRow("empty file") << QByteArray() << "是空文件";
    // The same pattern as in the restore case, but here its 8192 bytes are the entire file and not
    // just the beginning of a real bank.
    QByteArray noise(8192, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("other bytes") << noise << "第一页已损坏";
}

// A subject downloaded from the catalogue has no backup yet. Its bank
// overwritten, the notice offers 重新下载: the real chooser downloads the
// subject again, the unusable file is kept aside, and the start runs on
// into the main window.
void TestStartProblems::downloadAgainFromTheNotice()
{
    QFETCH(QByteArray, broken);
    QFETCH(QString, cause);
    TempProgramFolder folder;
    const QString subject = QStringLiteral("data/installnew_waike");
    QVERIFY(QDir(folder.path()).mkpath(subject));
    const QString bank = folder.filePath(subject + QStringLiteral("/MedicalDB.db"));
    // Only the subject's folder gets a bank file. The program's own data folder has none, so there
    // is no other bank to go on with.
    QVERIFY(writeFile(bank, broken));
    QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBPath"), subject));

    HttpStandIn server;
    QVERIFY(server.isListening());
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), server.baseUrlText()));
    // The package bears the name of the folder in DBPath, so the download comes back to the very
    // place of the broken bank.
    serveOneSubject(server, QStringLiteral("外科学"), QStringLiteral("installnew_waike"));
    ServiceDialogRecorder openers((QList<ServiceDialogFactory::Entry>()));
    installChooserAlone();
    m_quits = 0;
    MainObject program(*TestStore::shared());
    QCOMPARE(program.start(), 0);
    QVERIFY(!program.mainWidget()->isVisible());
    const QString text = noticeText();
    // The cause alone is not enough: the text also has to tell the user which button to click.
    QVERIFY2(text.contains(cause) && text.contains(QStringLiteral("点击“重新下载”")), qPrintable(text));
    QPushButton* again = noticeButton(QStringLiteral("重新下载"));
    QVERIFY(again && again->isVisible());

    again->click();
    // The catalogue, the package, the unpacking and the new start all fall within this wait, hence
    // the long limit.
    QTRY_VERIFY_WITH_TIMEOUT(program.mainWidget()->isVisible(), 20000);
    QVERIFY(!StartProblemNotice::current());
    QCOMPARE(fileBytes(bank), fileBytes(SampleBank::builtFile()));
    // The hyphen in the pattern keeps the new MedicalDB.db itself out of the list, leaving just
    // the file set aside.
    const QStringList aside = QDir(folder.filePath(subject)).entryList({QStringLiteral("MedicalDB-*.db")});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(fileBytes(folder.filePath(subject + QLatin1Char('/') + aside.first())), broken);
    // One click leads to one download; a repeated request would show here.
    QCOMPARE(server.requestsTo(QStringLiteral("/installnew_waike.zip")).size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(m_quits, 0);
}

void TestStartProblems::deletedSubjectLeavesTheProgramsBank_data()
{
    QTest::addColumn<QByteArray>("broken");
    QTest::newRow("first 4 KiB overwritten") << QByteArray(4096, '\x5a');
    // Only a mark: at 3 bytes it is below the limit of 100 in the test, which then halves the bank
    // instead of writing these bytes into it.
    QTest::newRow("cut short") << QByteArray("cut");
}

// A downloaded subject whose bank cannot be opened, deleted from the chooser
// the start shows: the program goes on with its own bank, and later starts
// do too, even with Data/DBPath still naming the deleted folder and a
// download address kept. Nothing is downloaded, nothing set aside, and the
// records of the program's bank are all there.
void TestStartProblems::deletedSubjectLeavesTheProgramsBank()
{
    QFETCH(QByteArray, broken);
    TempProgramFolder folder;
    QVERIFY(SampleBank::installInto(folder.path()));
    int queId = 0;
    {
        // The store is opened in a block of its own, so it is closed again before the program
        // starts on the same file.
        std::unique_ptr<SqliteClass> own = BankFixture::openStore(QStringLiteral("data"));
        QVERIFY(own);
        StoreStatement first(*own, QStringLiteral("select min(queId) from tQue"));
        QVERIFY(first.exec() && first.next());
        queId = first.value(0).toInt();
        // Leaves an answer and a favourite on the lowest question id of the program's own bank.
        // They are read back at the very end to show that this bank was kept and not replaced by a
        // new one.
        QCOMPARE(own->updateQueAnswer(queId, QStringLiteral("A"), QStringLiteral("1"), BankSchema::kLogAnswer), 0);
        QCOMPARE(own->updateQueFav(queId, 1), 0);
    }
    const QString subject = QStringLiteral("data/installnew_T1");
    QVERIFY(QDir(folder.path()).mkpath(subject));
    const QString subjectBank = folder.filePath(subject + QStringLiteral("/MedicalDB.db"));
    // The subject starts as a whole copy and is damaged afterwards; the block closes the file, so
    // the change is on disk before the start.
    QVERIFY(QFile::copy(SampleBank::builtFile(), subjectBank));
    {
        QFile f(subjectBank);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (broken.size() < 100)
            QVERIFY(f.resize(f.size() / 2));
        else
            QVERIFY(f.write(broken) == broken.size());
    }
    QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBPath"), subject));

    HttpStandIn server;
    QVERIFY(server.isListening());
    // The package really is on offer at this address, so a wrong download would succeed and be
    // counted instead of failing quietly.
    const QString link = server.baseUrlText() + QStringLiteral("/installnew_T1.zip");
    QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), server.baseUrlText()));
    // As the download of the subject left it.
    QVERIFY(ConfigFile::setValue(QStringLiteral("DownLoadUrl/Url"), link));
    serveOneSubject(server, QStringLiteral("药理学"), QStringLiteral("installnew_T1"));
    ServiceDialogRecorder openers((QList<ServiceDialogFactory::Entry>()));
    installChooserAlone();
    m_quits = 0;
    {
        MainObject program(*TestStore::shared());
        QCOMPARE(program.start(), 0);
        QVERIFY(!program.mainWidget()->isVisible());
        QVERIFY(StartProblemNotice::current());
        StartProblemNotice::current()->close();
        // With the notice gone, the chooser opened by the start has to be still there to work
        // with.
        QTRY_VERIFY(!StartProblemNotice::current());
        SelectSubjectsDialog* chooser = shownTop<SelectSubjectsDialog>();
        QVERIFY(chooser);
        // The rows arrive with the catalogue, some time after the chooser is shown. The row is
        // fetched again after the wait, as the macro only tests it.
        QTRY_VERIFY_WITH_TIMEOUT(subjectRow(chooser, QStringLiteral("药理学")), 20000);
        SelectSubjectCell* cell = subjectRow(chooser, QStringLiteral("药理学"));
        // Deletion has to be on offer although the subject's bank cannot be opened.
        QVERIFY(cell->isDeleteButtonShown());
        cell->findChild<QPushButton*>(QStringLiteral("pushButton_deletesubject"))->click();
        // The click returns while the question is still on screen, so the case can find the dialog
        // and answer it itself.
        ChoiceDialog* confirm = shownTop<ChoiceDialog>();
        QVERIFY(confirm);
        confirm->findChild<QPushButton*>(QStringLiteral("pushButton_save"))->click();
        // The program goes on, with its own bank.
        QTRY_VERIFY_WITH_TIMEOUT(program.mainWidget() && program.mainWidget()->isVisible(), 20000);
        // Both must hold: the subject's folder is gone from the disk, and the setting names the
        // program's own data folder again.
        QVERIFY(!QFileInfo::exists(folder.filePath(subject)));
        QCOMPARE(ConfigFile::value(QStringLiteral("Data/DBPath")), QStringLiteral("./data"));
        delete confirm;
    }
    // Objects waiting for deletion go before the shared store is closed, so that none of them is
    // left using it during the next start.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TestStore::shared()->closeDB();
    // Two more starts, the second as an earlier program left the folder.
    for (const bool staleSetting : {false, true}) {
        // Points the setting at the folder that no longer exists; the start is expected to correct
        // it to ./data without a notice.
        if (staleSetting)
            QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBPath"), subject));
        MainObject program(*TestStore::shared());
        QCOMPARE(program.start(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(program.mainWidget()->isVisible(), 20000);
        QVERIFY(!StartProblemNotice::current());
        QCOMPARE(ConfigFile::value(QStringLiteral("Data/DBPath")), QStringLiteral("./data"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestStore::shared()->closeDB();
    }
    // Counted over the deletion and both later starts together, with the download address in the
    // config the whole time.
    QCOMPARE(server.requestsTo(QStringLiteral("/installnew_T1.zip")).size(), 0);
    QVERIFY(!QFileInfo::exists(folder.filePath(subject)));
    QCOMPARE(QDir(folder.filePath(QStringLiteral("data"))).entryList({QStringLiteral("MedicalDB-*.db")}), QStringList());
    std::unique_ptr<SqliteClass> own = BankFixture::openStore(QStringLiteral("data"));
    QVERIFY(own);
    // Read through a newly opened store, so the values come from the file and not from anything
    // the program still held.
    StoreStatement record(*own, QStringLiteral("select userAnswer, userFav from tQue where queId = ?"), {queId});
    QVERIFY2(record.exec() && record.next(), qPrintable(record.errorText()));
    QCOMPARE(record.text(0), QStringLiteral("A"));
    QCOMPARE(record.value(1).toInt(), 1);
}

// The counterpart to the damaged folders: the same installation untouched starts into the window,
// so the failures elsewhere come from the damage and not from the set-up.
void TestStartProblems::sampleBankStillStarts()
{
    TempProgramFolder folder;
    QVERIFY(SampleBank::installInto(folder.path()));
    ServiceDialogRecorder dialogs;
    MainWidget window(*TestStore::shared());
    QCOMPARE(window.startUp(), 0);
    QVERIFY(window.isVisible());
    QVERIFY(!StartProblemNotice::current());
}

void TestStartProblems::journalSetAsideIsToldOnce_data()
{
    QTest::addColumn<bool>("bankFine");
    QTest::newRow("over the window") << true;
    QTest::newRow("with the start's problem") << false;
}

// A rename journal the start does not follow (here one that would remove
// the bank) is told at that start, in the window it shows, and not again.
void TestStartProblems::journalSetAsideIsToldOnce()
{
    QFETCH(bool, bankFine);
    TempProgramFolder folder;
    // The folder argument can be empty, as TruncatedBank makes no use of it.
    QVERIFY(bankFine ? SampleBank::installInto(folder.path()) : breakFolder(folder, Break::TruncatedBank, QString()));
    // Compared at the end to show that the journal's "remove" line was not carried out.
    const QByteArray bank = fileBytes(bankPath(folder));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("data/.kestrova-renames")), "kestrova-renames 1\nremove\tMedicalDB.db\n"));
    // Joins title and text with a bar, so one string shows both which box spoke and what it said.
    // Hidden boxes are left out.
    auto told = [] {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<MyMessageBox*>(widget);
            QLabel* label = box ? box->findChild<QLabel*>(QStringLiteral("label_message")) : nullptr;
            if (box && box->isVisible() && label && label->text().contains(QStringLiteral("无法识别的中断操作记录")))
                texts << box->windowTitle() + QLatin1Char('|') + label->text();
        }
        return texts;
    };
    // Both rounds use the same folder. The first is expected to tell of the journal and move it
    // aside, so the second finds nothing to tell.
    for (int start = 1; start <= 2; ++start) {
        ServiceDialogRecorder dialogs;
        MainWidget window(*TestStore::shared());
        QCOMPARE(window.startUp(), 0);
        QCOMPARE(window.isVisible(), bankFine);
        const QStringList texts = told();
        QCOMPARE(texts.size(), start == 1 ? 1 : 0);
        if (start == 1) {
            QVERIFY2(texts.first().contains(QStringLiteral(".kestrova-renames.set-aside-")), qPrintable(texts.first()));
            // Over the window in a box of its own, or in the start's notice
            // after its cause.
            if (bankFine)
                QVERIFY2(texts.first().startsWith(MainWidget::stepNoteTitle() + QLatin1Char('|')), qPrintable(texts.first()));
            else
                QVERIFY2(noticeText().contains(QStringLiteral("已损坏")), qPrintable(noticeText()));
        }
        // A box left open from the first start would be counted again by told() in the second.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<MyMessageBox*>(widget) && widget->isVisible())
                widget->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestStore::shared()->closeDB();
    }
    QCOMPARE(fileBytes(bankPath(folder)), bank);
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("data/.kestrova-renames"))));
}

// A long contact line and bank title elide to their place, the whole text
// as the tooltip, instead of pushing the window off the screen.
void TestStartProblems::longTextsDoNotWidenTheWindow()
{
    const QString contact = QStringLiteral("客服热线").repeated(38);    // 152 characters
    const QString title = QStringLiteral("中医执业医师题库").repeated(12); // 96 characters
    int plainWidth = 0;
    // The first pass, with an empty contact line and the bank's own title, supplies the width that
    // the second has to match.
    for (const bool longTexts : {false, true}) {
        TempProgramFolder folder(TempProgramFolder::defaultConfig()
                                 + QStringLiteral("[ContactUs]\r\nContact1=%1\r\n").arg(longTexts ? contact : QString()));
        QVERIFY(SampleBank::installInto(folder.path()));
        if (longTexts) {
            QCOMPARE(TestStore::shared()->openDBWithKey(folder.filePath(QStringLiteral("data/MedicalDB.db"))), 2);
            QCOMPARE(TestStore::shared()->execSql(
                         QStringLiteral("update sysConfig set memo = '%1' where key = 'sysTypeISN'").arg(title)), 0);
            // The title is written into the bank before the start; the store is then closed so
            // that startUp() opens the file itself.
            TestStore::shared()->closeDB();
        }
        ServiceDialogRecorder dialogs;
        MainWidget window(*TestStore::shared());
        QCOMPARE(window.startUp(), 0);
        QVERIFY(window.isVisible());
        QCoreApplication::processEvents();
        // The sidebar's opening slide narrows the footer's room last.
        QTRY_VERIFY(!window.navigation()->isAnimating());
        QCoreApplication::processEvents();
        if (!longTexts) {
            plainWidth = window.frameGeometry().width();
            continue;
        }
        // A window that follows its labels would be wider here than in the first pass.
        QCOMPARE(window.frameGeometry().width(), plainWidth);
        // An absolute limit as well, because two windows of equal width could both be too wide.
        QVERIFY(window.frameGeometry().width() <= 1366);
        auto* titleLabel = window.findChild<QLabel*>(QStringLiteral("label_title"));
        auto* contactLabel = window.findChild<QLabel*>(QStringLiteral("label_Contactus"));
        // The labels show shortened text, so the tooltip is the place where the full wording has
        // to be found.
        QCOMPARE(titleLabel->toolTip(), title);
        QCOMPARE(contactLabel->toolTip(), contact);
        QVERIFY(titleLabel->text().endsWith(QStringLiteral("…")));
        QVERIFY(contactLabel->text().endsWith(QStringLiteral("…")));
        // Measured in the label's own font: ending in an ellipsis does not yet mean that the text
        // fits the room it has.
        QVERIFY(contactLabel->fontMetrics().horizontalAdvance(contactLabel->text()) <= contactLabel->width());
    }
}

// main() needs only the class declaration, so a test function may still be defined after it; the
// moc include has to follow the class and closes the file.
QTEST_MAIN(TestStartProblems)
// A cause of three lines and more shows whole: the message grows, the
// buttons and the box with it.
void TestStartProblems::longCauseShowsWhole()
{
    MyMessageBox* box = StartProblemNotice::show(QStringLiteral("短"));
    QVERIFY(box);
    auto* message = box->findChild<QLabel*>(QStringLiteral("label_message"));
    auto* ok = box->findChild<QPushButton*>(QStringLiteral("pushButton_save"));
    // Taken while the short text is shown, as the measure for both the growth and the way back.
    const QRect shortMessage = message->geometry();
    const int shortBox = box->height();
    // Added before the long text, so the box has a second button that must move down along with
    // the first.
    QPushButton* more = box->addButton(QStringLiteral("还原备份"));

    const QString cause = QStringLiteral("题库文件 /opt/kestrova/data/MedicalDB.db 的密码（DBKey）不符，或文件的第一页已损坏。")
                              .repeated(3);
    StartProblemNotice::show(cause);
    // A second show() changes the text of the open box instead of putting another one on top, so
    // the pointers taken above remain good.
    QCOMPARE(StartProblemNotice::current(), box);
    QVERIFY(message->height() > shortMessage.height());
    // The height is exactly what the wrapped text needs at an unchanged width, so no line is cut
    // off and no gap is left.
    QCOMPARE(message->height(), message->heightForWidth(message->width()));
    QCOMPARE(message->width(), shortMessage.width());
    // Below the message, inside the box.
    for (QPushButton* button : {ok, more}) {
        // QRect::bottom() is the last row inside the rectangle: a message at y 20 with height 40
        // ends at 59, and a button may start from there.
        QVERIFY(button->y() >= message->geometry().bottom());
        // The corner is converted into the box's coordinates, so the check also holds for a button
        // that sits in a nested widget.
        QVERIFY(box->rect().contains(button->mapTo(box, button->rect().bottomRight())));
    }
    // The box grows by the same amount as the message: if the label goes from 20 to 60, the box
    // must gain 40.
    QCOMPARE(box->height() - shortBox, message->height() - shortMessage.height());

    // A short one again: back to the form's sizes.
    StartProblemNotice::show(QStringLiteral("短"));
    // Growth must not add up over several messages, so position and size have to match the first
    // measurement exactly.
    QCOMPARE(message->geometry(), shortMessage);
    QCOMPARE(box->height(), shortBox);
    box->close();
}

#include "tst_startproblems.moc"

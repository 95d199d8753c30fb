/*
 * Takes the main window through start-up, page changes, rebuild and exit in one process, with a
 * temporary program folder, a sample bank and recorded dialogs as its surroundings. A case writes
 * its Config.ini, puts a bank in place where it needs one, starts a window through startedWindow,
 * MainWidget or MainObject, and compares widgets, stored keys and recorded requests.
 * recordLaunches catches the start of the updater, and quitsDuring turns the event loop's exit
 * code into a yes or no. The store, PublicData, the environment mark and the launcher belong to
 * the whole process, so cleanup puts the replaced hooks back after each case. Folder, recorder and
 * window are declared in that order, so the window is destroyed before what it uses.
 */
#include <QtTest>

#include "ChoiceDialog.h"
#include "BankLeftovers.h"
#include "ConfigFile.h"
#include "ConfigMenu.h"
#include "HomePageWidget.h"
#include "HttpStandIn.h"
#include "MainObject.h"
#include "MainWidget.h"
#include "ModalDialogHandler.h"
#include "MyMessageBox.h"
#include "NavigationForm.h"
#include "OfflineOutboxSender.h"
#include "PublicData.h"
#include "RenameJournal.h"
#include "StatusAnnouncer.h"
#include "SampleBank.h"
#include "ServiceDialogRecorder.h"
#include "SkinColor.h"
#include "SkinDialog.h"
#include "SqliteClass.h"
#include "StartProblemNotice.h"
#include "StartUpStep.h"
#include "StayingWindow.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "WelcomeWidget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QNetworkProxy>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>

#include <memory>

Q_DECLARE_METATYPE(ServiceDialogFactory::Entry)

namespace {
// The title that windowShowsOverTheBank expects in the title bar once the sample bank is open. It
// is kept as bytes and read with QString::fromUtf8, so this source has to stay UTF-8.
const char kSampleTitle[] = "2027 临床执业医师 题库";

// A page of another area with an accent bar drawn from the green picture,
// which it colours itself when handed a skin colour.
class AccentBarPage : public QWidget
{
    Q_OBJECT
public:
    // The label is a child of the page and goes with it, so a test may read `bar` only while the
    // page lives.
    AccentBarPage()
        : bar(new QLabel(this))
    {
        bar->setStyleSheet(QStringLiteral("border-image: url(:/HomePage/images/HomePage/title.png);"));
    }
    QLabel* const bar;

public slots:
    // Being a slot of a Q_OBJECT class, this can be called by name on a plain QWidget pointer.
    // Renaming it or changing its parameter would break such a call without a compile error.
    void setSkinColor(const QString& colour) { SkinColor::paintAccentBars({bar}, colour); }
};

// What the replaced launcher saw. The lambda keeps a pointer to this record, so it has to outlive
// each start made while that launcher is set; the tests keep it as a local and cleanup drops the
// launcher.
struct LaunchRecord
{
    int calls = 0;
    QString program;
    QStringList arguments;
    bool marked = false;   // the updater inherits the hand-over mark
};

// The updater launcher seam: records each call and answers `result`.
void recordLaunches(LaunchRecord* record, bool result)
{
    // `result` is what the start is told about the launch: true makes it end with -1 in favour of
    // the updater, false lets it go on in this process. No process is started either way.
    StartUpStep::setUpdaterLauncher([record, result](const QString& program, const QStringList& arguments) {
        ++record->calls;
        record->program = program;
        record->arguments = arguments;
        // Read during the call, because a child process would take its environment at this moment.
        // Read after the start it would be gone: handOff checks that the variable is unset by
        // then.
        record->marked = qEnvironmentVariableIsSet("KESTROVA_HANDED_OVER");
        return result;
    });
}

QString configWith(const QString& extra)
{
    // The section is removed as one exact text, line ends included, so a change to it in
    // defaultConfig would leave it standing and the cases would no longer control `model`. With an
    // empty `extra` the key is missing altogether.
    return TempProgramFolder::defaultConfig().remove(QStringLiteral("[AppModel]\r\nmodel=1\r\n")) + extra;
}

// Runs the event loop while `action` runs inside it; true when the code
// under test asked the application to quit.
bool quitsDuring(const std::function<void()>& action)
{
    // Ends a loop that nothing else ends: after 10 seconds the exit code is 99, which counts as
    // "did not quit" instead of hanging the test run.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    // Bound to the guard: if the loop ends before the action ran (a quit
    // left from an earlier case), the action must not run later, on a
    // caller's stack that is gone.
    QTimer::singleShot(0, &guard, action);
    // QCoreApplication::quit() ends the loop with 0, so only that code means the program asked to
    // end. Callers that expect it to run on post their own exit(5); the loop then returns 5 and
    // the answer is false.
    const int code = QCoreApplication::exec();
    guard.stop();
    return code == 0;
}

// Asks to leave the main window the way a student does: 关闭, or the
// window manager's close (Alt+F4), which the window declines while it asks.
void askToLeave(MainWidget* window, const QString& way)
{
    // The button's slot is called directly, while every other value of `way` takes the close event
    // below. A failed QVERIFY in this helper returns from the helper only, so callers check for
    // the dialog themselves.
    if (way == QStringLiteral("关闭")) {
        window->on_pushButton_exit_clicked();
        return;
    }
    // As the window system delivers it to the window.
    QVERIFY(window->windowHandle());
    // An unaccepted event together with a visible window shows that the question is put first and
    // that nothing has been closed yet.
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
    QVERIFY(!close.isAccepted());
    QVERIFY(window->isVisible());
}

// Returns the first visible ChoiceDialog among the top-level widgets, or null. Hidden ones are
// skipped, since a dialog already answered may exist until its deferred deletion.
ChoiceDialog* openChoiceDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<ChoiceDialog*>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Counts the store's requests to send kept feedback.
struct CountingOutbox : OfflineOutboxSender
{
    // Counts into the caller's variable, so this sender has to be taken out of the store before
    // that variable goes out of scope.
    explicit CountingOutbox(int* calls) : calls(calls) {}
    void sendOutbox() override { ++*calls; }
    int* calls;
};

// Finds a descendant by object name and type, and gives null when either does not match. Callers
// use the result unchecked in many places, so renaming a widget in the form shows up here as a
// crash rather than a failed comparison.
template <class T>
T* child(QWidget* window, const char* name)
{
    return window->findChild<T*>(QLatin1String(name));
}
}

// QtTest runs the private slots in the order of declaration, once per row where a slot of the same
// name ending in _data exists, with cleanup after each run. The cases share one store and one
// PublicData, so each writes the settings it depends on instead of relying on what an earlier one
// left.
class TestStartUp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void handOff_data();
    void handOff();
    void handOffToRealScript();
    void handOffBeforeTheWindow_data();
    void handOffBeforeTheWindow();
    void unwritableSettingsKeepTheUpdaterOff();
    void withoutDataOnlyTheChooserOpens_data();
    void withoutDataOnlyTheChooserOpens();
    void unreadableBankOpensTheChooser();
    void windowShowsOverTheBank();
    void installReportWaitsForTheFirstPaint();
    void copiesCutShortAreSweptAtStart();
    void downloadKilledBetweenRenamesIsFinishedFirst();
    void automaticSynchronisationAtStart_data();
    void automaticSynchronisationAtStart();
    void editionLogo_data();
    void editionLogo();
    void skinChoiceIsStoredAndApplied_data();
    void skinChoiceIsStoredAndApplied();
    void skinChooserOpensInsideTheWindow();
    void titleBarMaximisesAndDrags();
    void pageAreaHoldsOnePage();
    void moreFunctionsOpenTheirDialogs_data();
    void moreFunctionsOpenTheirDialogs();
    void configMenuActions_data();
    void configMenuActions();
    void exitCancelledKeepsRunning();
    void exitConfirmed_data();
    void exitConfirmed();
    void exitWaitsForAnExamThatStays_data();
    void exitWaitsForAnExamThatStays();
    void rebuildReplacesTheWindow();
    void chosenSubjectIsToldOnTheHomePage();
    void rebuildKeepsTheProgram_data();
    void rebuildKeepsTheProgram();
    void firstRunChoiceOpensTheNewSubject();

private:
    // Puts the sample bank into `folder` and gives back a window that has opened it, or null when
    // the bank could not be installed or the start did not return 0. The folder has to outlive the
    // window.
    std::unique_ptr<MainWidget> startedWindow(TempProgramFolder& folder);
};

// A failure here makes QtTest skip the cases, which could not open a bank anyway.
void TestStartUp::initTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

// Runs after each case and each row, also after one that stopped at a failed check, so what must
// not reach the next case is undone here and not at the end of the tests.
void TestStartUp::cleanup()
{
    // An empty launcher gives the real process start back, which handOffToRealScript relies on. It
    // also drops the lambda that points at the finished case's LaunchRecord; the bank clean-up
    // hook below holds a reference to a local in the same way.
    StartUpStep::setUpdaterLauncher(StartUpStep::UpdaterLauncher());
    StartUpStep::setUpdaterFolder(QString());
    ServiceDialogFactory::setBankCleanUp({});
    // A question left open by a failed case would be found by openChoiceDialog in the next one and
    // taken for its own.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<ChoiceDialog*>(widget))
            delete widget;
    }
    // Window-system events of the message are handled before it goes.
    QCoreApplication::processEvents();
    if (StartProblemNotice::current())
        StartProblemNotice::current()->close();
    // processEvents leaves deferred deletions waiting when no event loop is running, so they are
    // carried out by type here, before the next case looks through the top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::unique_ptr<MainWidget> TestStartUp::startedWindow(TempProgramFolder& folder)
{
    if (!SampleBank::installInto(folder.path()))
        return nullptr;
    std::unique_ptr<MainWidget> window(new MainWidget(*TestStore::shared()));
    // The menu is made before the start, so that the configuration button already has it when the
    // window appears.
    window->createConfigMenu();
    // Any other result means that the start did not go on in this process; the window is then
    // released here and the caller's QVERIFY(window) ends the case.
    if (window->startUp() != 0)
        return nullptr;
    return window;
}

// `result` is what start() returns, -1 for a hand-over and 0 for a start that goes on. `launches`
// counts the attempts, so the row with the failing updater has 1 launch and still shows the
// window.
void TestStartUp::handOff_data()
{
    QTest::addColumn<QString>("model");   // null: key missing
    QTest::addColumn<bool>("launcherStarts");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("launches");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("afterHandOver");   // started by the updater

    // QString() is null and leaves the key out of the file, while "0" writes it. Both hand over,
    // so a missing key counts as not yet updated.
    QTest::newRow("model missing: handed over") << QString() << true << -1 << 1 << false << false;
    QTest::newRow("model 0: handed over") << QStringLiteral("0") << true << -1 << 1 << false << false;
    QTest::newRow("updater fails: start goes on") << QStringLiteral("0") << false << 0 << 1 << true << false;
    QTest::newRow("model 1: updater just ran") << QStringLiteral("1") << true << 0 << 0 << true << false;
    // Whatever the file makes the reader see, the programs never start
    // each other a second time.
    QTest::newRow("handed back, model still 0: start goes on")
        << QStringLiteral("0") << true << 0 << 0 << true << true;
}

// Follows one start from the `model` key to either the updater or the visible window. The key
// works as a switch: 1 says the updater has just run, the start uses this up by writing 0, and the
// next ordinary start hands over again.
void TestStartUp::handOff()
{
    QFETCH(QString, model);
    QFETCH(bool, launcherStarts);
    QFETCH(int, result);
    QFETCH(int, launches);
    QFETCH(bool, shown);
    QFETCH(bool, afterHandOver);

    TempProgramFolder folder(configWith(model.isNull() ? QString()
                                                       : QStringLiteral("[AppModel]\r\nmodel=%1\r\n").arg(model)));
    QVERIFY(SampleBank::installInto(folder.path()));
    // With the empty list the recorder opens no dialog, as in the "not available" row of
    // exitConfirmed, so the synchronisation this config leaves switched on cannot add a window of
    // its own.
    ServiceDialogRecorder dialogs(QList<ServiceDialogFactory::Entry>{});
    LaunchRecord launched;
    recordLaunches(&launched, launcherStarts);
    // Stands for a start made by the updater, which passes on the environment it was given at the
    // hand-over.
    if (afterHandOver)
        qputenv("KESTROVA_HANDED_OVER", "1");

    MainObject owner(*TestStore::shared());
    QCOMPARE(owner.start(), result);
    QCOMPARE(launched.calls, launches);
    // Read once, and kept from this process's later starts.
    QVERIFY(!qEnvironmentVariableIsSet("KESTROVA_HANDED_OVER"));
    if (launches) {
        QVERIFY(launched.marked);
        // One empty argument, not an empty list: the updater gets an argument count of 1.
        // handOffToRealScript checks the same from the receiving side.
        QCOMPARE(launched.arguments, QStringList{QString()});
        QVERIFY(QFileInfo(launched.program).isAbsolute());
        QCOMPARE(QFileInfo(launched.program).fileName(), QStringLiteral("UpdateTarnel"));
    }
    QCOMPARE(owner.mainWidget()->isVisible(), shown);
    if (shown) {
        // Also holds for the row that began with 1: the start wrote 0 back, which makes the next
        // launch ask the updater again.
        QCOMPARE(ConfigFile::value(QStringLiteral("AppModel/model")), QStringLiteral("0"));
        QCOMPARE(owner.mainWidget()->navigation()->currentId(), 0);
    } else {
        // The hand-over is decided before anything is put on the screen: no dialog was asked for
        // and the splash page was not even created.
        QVERIFY(dialogs.calls.isEmpty());
        QVERIFY(!owner.mainWidget()->welcome());
    }
}

// The last column is the launch count after the window's own step has run too. Rows that are
// handed over at once return before that step, so their 0 is not compared.
void TestStartUp::handOffBeforeTheWindow_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("afterHandOver");
    QTest::addColumn<QString>("lockHolder");   // "": no lock file; alive, gone, empty
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<int>("launchesInTheWindowsStep");

    QTest::newRow("model 0: handed over before any window") << "0" << false << "" << true << 0;
    QTest::newRow("model 1: kept, and not asked again") << "1" << false << "" << false << 0;
    // The decision is the start's: the window's step does not hand over
    // again once the mark has been read.
    QTest::newRow("handed back, model still 0: kept, no second hand-over") << "0" << true << "" << false << 0;
    // A program already holds the folder: nothing decided here; the
    // window's start brings that one to the front.
    QTest::newRow("folder held by a running program") << "0" << false << "alive" << false << 1;
    // One left behind (a kill, a logout) is no reason to set up the
    // display first: the start the updater makes takes it over.
    QTest::newRow("lock left by a program that is gone") << "0" << false << "gone" << true << 0;
    QTest::newRow("lock left by a program that is gone, model 1") << "1" << false << "gone" << false << 0;
    // Just made by a start that has not written it yet.
    QTest::newRow("lock being written") << "0" << false << "empty" << false << 1;
}

// Tries the early decision, made before any window exists, and then the window's step in the same
// process, to show that the two together launch the updater at most once.
void TestStartUp::handOffBeforeTheWindow()
{
    QFETCH(QString, model);
    QFETCH(bool, afterHandOver);
    QFETCH(QString, lockHolder);
    QFETCH(bool, handedOver);
    QFETCH(int, launchesInTheWindowsStep);

    TempProgramFolder folder(configWith(QStringLiteral("[AppModel]\r\nmodel=%1\r\n").arg(model)));
    QVERIFY(SampleBank::installInto(folder.path()));
    if (!lockHolder.isEmpty()) {
        // As QLockFile writes it: pid, application, host.
        QFile lock(folder.filePath(QStringLiteral("Kestrova.lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        const bool alive = lockHolder == QLatin1String("alive");
        // QLockFile takes a lock as stale when its process is gone, or when the pid now belongs to
        // a program of another name. The live row therefore names this test's own pid and its real
        // executable path, and the other one a pid that no process is expected to have. The host
        // has to be this machine, since a pid from elsewhere cannot be looked up.
        const qint64 pid = alive ? QCoreApplication::applicationPid() : 999999999;
        const QByteArray program = alive ? QFile::encodeName(QCoreApplication::applicationFilePath()) : "Kestrova";
        if (lockHolder != QLatin1String("empty"))
            lock.write(QByteArray::number(pid) + "\n" + program + "\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    LaunchRecord launched;
    recordLaunches(&launched, true);
    if (afterHandOver)
        qputenv("KESTROVA_HANDED_OVER", "1");

    QCOMPARE(StartUpStep::handOverBeforeWindow(), handedOver);
    // The launcher answers true in every row, so a count of 0 means that it was not asked, not
    // that it failed.
    QCOMPARE(launched.calls, handedOver ? 1 : 0);
    if (handedOver) {
        QVERIFY(launched.marked);
        return;
    }
    // The holder is gone before the second step. For "alive" and "empty" the early step decided
    // nothing, so the window's step now hands over and the count goes from 0 to 1; for the kept
    // rows the early decision stands and it stays 0.
    QFile::remove(folder.filePath(QStringLiteral("Kestrova.lock")));
    StartUpStep::run();
    QCOMPARE(launched.calls, launchesInTheWindowsStep);
    // Keeps a mark from this row away from the next one, whose start would take it for a return
    // from the updater.
    qunsetenv("KESTROVA_HANDED_OVER");
}

// The one case with a real process: no launcher is set, so the script in the updater folder is
// started as the updater would be. No bank is installed, and the start still returns -1, so the
// hand-over comes before the data is looked at.
void TestStartUp::handOffToRealScript()
{
    TempProgramFolder folder(configWith(QString()));
    QFile script(folder.filePath(QStringLiteral("UpdateTarnel")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Writes the number of arguments and the first of them next to the script, so one empty
    // argument gives "1:[]" and none at all would give "0:[]".
    script.write("#!/bin/sh\nprintf '%s:[%s]' \"$#\" \"$1\" > \"$(dirname \"$0\")/handed-over.txt\"\n");
    // Closing flushes the buffered text; the shell would otherwise find an empty or partial
    // script.
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    StartUpStep::setUpdaterFolder(folder.path());

    MainWidget window(*TestStore::shared());
    QCOMPARE(window.startUp(), -1);
    QFile marker(folder.filePath(QStringLiteral("handed-over.txt")));
    // The script runs on its own after startUp() has returned, so its file is waited for. The size
    // is checked as well, because the shell creates the file before printf has written to it.
    QTRY_VERIFY(marker.exists() && marker.size() > 0);
    QVERIFY(marker.open(QIODevice::ReadOnly));
    QCOMPARE(marker.readAll(), QByteArray("1:[]"));
}

void TestStartUp::unwritableSettingsKeepTheUpdaterOff()
{
    // A Config.ini that cannot be written would never receive the updater's
    // model = 1: the two programs would restart each other for ever.
    TempProgramFolder folder(configWith(QString()));
    // A directory under the file's name cannot be opened for writing by anyone. Taking away the
    // write permission would not stop a test run as root.
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("Config.ini"))));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Config.ini")));
    ServiceDialogRecorder dialogs;
    LaunchRecord launched;
    // The launcher would succeed, so the 0 below means that the start held back by itself. With no
    // bank in the folder the start then goes on to the subject chooser.
    recordLaunches(&launched, true);

    MainWidget window(*TestStore::shared());
    QCOMPARE(window.startUp(), 0);
    QCOMPARE(launched.calls, 0);
    QCOMPARE(dialogs.entriesAsked(), QList<ServiceDialogFactory::Entry>{ServiceDialogFactory::SubjectChooser});
}

// `mode` goes with the address: with a package address in the settings the chooser opens in mode
// 1, without one in mode 0. The address is only compared as text, since the recorder stands in for
// the dialog.
void TestStartUp::withoutDataOnlyTheChooserOpens_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("mode");
    QTest::newRow("catalogue") << QString() << 0;
    QTest::newRow("package address") << QStringLiteral("http://127.0.0.1:1/pkg.zip") << 1;
}

// A folder without a bank: the window stays hidden, the splash page is not created, and the
// subject chooser is the single dialog asked for.
void TestStartUp::withoutDataOnlyTheChooserOpens()
{
    QFETCH(QString, address);
    QFETCH(int, mode);
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[DownLoadUrl]\r\nUrl=%1\r\n").arg(address));
    ServiceDialogRecorder dialogs;
    LaunchRecord launched;
    recordLaunches(&launched, true);

    MainWidget window(*TestStore::shared());
    QCOMPARE(window.startUp(), 0);
    QCOMPARE(launched.calls, 0);
    QCOMPARE(dialogs.entriesAsked(), QList<ServiceDialogFactory::Entry>{ServiceDialogFactory::SubjectChooser});
    QCOMPARE(dialogs.calls.first().request.downloadUrl, address);
    QCOMPARE(dialogs.calls.first().request.mode, mode);
    // The chooser gets this window as its receiver, which is how the chosen subject comes back to
    // a window that was not shown.
    QCOMPARE(dialogs.calls.first().request.receiver, &window);
    QVERIFY(!window.isVisible());
    QVERIFY(!window.welcome());
    // The first run leaves the hand-off key as it was.
    QCOMPARE(ConfigFile::value(QStringLiteral("AppModel/model")), QStringLiteral("1"));
}

void TestStartUp::unreadableBankOpensTheChooser()
{
    // The last package downloaded is not fetched again over it: the bank
    // (or its backup) holds the records.
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[DownLoadUrl]\r\nUrl=http://127.0.0.1:1/pkg.zip\r\n"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("data")));
    QFile bank(folder.filePath(QStringLiteral("data/MedicalDB.db")));
    QVERIFY(bank.open(QIODevice::WriteOnly));
    // The name and place are right but the content has no SQLite header, so the file is found and
    // then cannot be opened as a database.
    bank.write(QByteArray(4096, 'x'));
    bank.close();
    ServiceDialogRecorder dialogs;

    MainWidget window(*TestStore::shared());
    QCOMPARE(window.startUp(), 0);
    QCOMPARE(dialogs.entriesAsked(), QList<ServiceDialogFactory::Entry>{ServiceDialogFactory::SubjectChooser});
    // The settings hold the same address that gives mode 1 when no bank exists. Here the request
    // stays on the catalogue with an empty address, so the presence of a file, even a broken one,
    // decides.
    QCOMPARE(dialogs.calls.first().request.mode, 0);
    QCOMPARE(dialogs.calls.first().request.downloadUrl, QString());
    QVERIFY(!window.isVisible());
    // Unlike the start without data, this one got as far as creating the splash page and writing
    // `model` back to 0 before the bank turned out to be unusable.
    QVERIFY(window.welcome() && !window.welcome()->isVisible());
    QCOMPARE(ConfigFile::value(QStringLiteral("AppModel/model")), QStringLiteral("0"));
}

// The ordinary start with a good bank and nothing picked by the user. Checks that depend on no
// event having run come first, because the first QTRY starts processing events and with them the
// sidebar's slide.
void TestStartUp::windowShowsOverTheBank()
{
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"
                                              "[ContactUs]\r\nContact1=热线 400\\n网站 example\r\n"
                                              "[Logo]\r\nType=0\r\n"));
    ServiceDialogRecorder dialogs;
    int outboxRuns = 0;
    TestStore::shared()->setOutboxSender(new CountingOutbox(&outboxRuns));
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);

    QVERIFY(window->isVisible());
    // The sidebar starts at its closed place; its opening slide runs on
    // timers, so this is read before any event is processed.
    QCOMPARE(window->navigation()->x() + window->navigation()->width(), 20);
    // Kept feedback goes out once the event loop runs, not during start-up.
    QCOMPARE(outboxRuns, 0);
    QTRY_COMPARE(outboxRuns, 1);
    // Takes the counter out of the shared store while `outboxRuns` still exists; later cases would
    // otherwise count into a dead variable.
    TestStore::shared()->setOutboxSender(nullptr);
    // Title bar and footer keep to the edges, also while the page area is empty.
    QCOMPARE(child<QWidget>(window.get(), "widget_title")->y(), 0);
    // QRect::bottom() is y + height - 1, so this leaves one row of pixels under the footer: in a
    // window 800 high the last row is 799 and the footer ends at 798.
    QCOMPARE(child<QWidget>(window.get(), "widget_2")->geometry().bottom(), window->height() - 2);
    QVERIFY(!window->welcome()->isVisible());
    QCOMPARE(child<QLabel>(window.get(), "label_title")->text(), QString::fromUtf8(kSampleTitle));
    // The config text holds a backslash followed by n, not a line break, and the label shows a tab
    // in its place, which keeps both contacts on one line.
    QCOMPARE(child<QLabel>(window.get(), "label_Contactus")->text(), QStringLiteral("热线 400\t网站 example"));
    QVERIFY(child<QPushButton>(window.get(), "pushButton_config")->isVisible());
    QVERIFY(child<QPushButton>(window.get(), "pushButton_config")->menu());
    QCOMPARE(window->navigation()->currentId(), 0);
    QVERIFY(window->navigation()->isExpanded());
    QCOMPARE(window->navigation()->height(), window->height());
    // Before any skin is picked: no picture, the default colour.
    QCOMPARE(window->skinColor(), QStringLiteral("80,153,2,255"));
    QVERIFY(!child<QWidget>(window.get(), "widget")->styleSheet().contains(QLatin1String("_d.jpg")));
    QVERIFY(child<QWidget>(window->navigation(), "widget_left")->styleSheet().contains(QLatin1String("rgba(80,153,2,255)")));
    QCOMPARE(ConfigFile::value(QStringLiteral("AppModel/model")), QStringLiteral("0"));
    QCOMPARE(PublicData::getPublicData()->keMu, QStringLiteral("LCYS"));
    QVERIFY(dialogs.calls.isEmpty());
}

// A backup or restore killed mid-copy leaves a copy as large as the bank.
void TestStartUp::copiesCutShortAreSweptAtStart()
{
    TempProgramFolder folder(TempProgramFolder::defaultConfig());
    ServiceDialogRecorder dialogs;
    // Installed before startedWindow does it again, because the leftover files below need the data
    // folder to exist.
    QVERIFY(SampleBank::installInto(folder.path()));
    const QDir data(folder.filePath(QStringLiteral("data")));
    const QString temporary = QStringLiteral(".kestrova-part-MedicalDB.db.part.Ab12Cd");
    // BKMedicalDB.db is written along with the leftovers and has the same content, so its survival
    // below depends on its name alone.
    for (const QString& name : BankLeftovers::names() + QStringList{QStringLiteral("BKMedicalDB.db"), temporary}) {
        QFile file(data.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The content is no database, so the sweep cannot be relying on opening these files.
        file.write(QByteArray(4096, 'x'));
    }
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);
    for (const QString& name : BankLeftovers::names() + QStringList{temporary})
        QVERIFY2(!QFileInfo::exists(data.filePath(name)), qPrintable(name));
    // The backup itself is the user's.
    QVERIFY(QFileInfo::exists(data.filePath(QStringLiteral("BKMedicalDB.db"))));
}

// 重新下载 killed after the unusable bank went aside and before the fresh
// one took its name: no bank is in the subject folder. The start finishes
// the download before it judges the folder, so it neither reports the bank
// missing nor goes on elsewhere.
void TestStartUp::downloadKilledBetweenRenamesIsFinishedFirst()
{
    TempProgramFolder folder(TempProgramFolder::defaultConfig());
    ServiceDialogRecorder dialogs;
    // A relative path, as the settings store it. It works because the temporary program folder is
    // the current directory, and the start compares and stores it in the same form.
    const QString subject = QStringLiteral("data/installnew_LCYS");
    QVERIFY(QDir().mkpath(subject + QStringLiteral("/.kestrova-staging")));
    QVERIFY(QFile::copy(SampleBank::builtFile(), subject + QStringLiteral("/.kestrova-staging/MedicalDB.db")));
    QFile broken(subject + QStringLiteral("/MedicalDB.db"));
    // The ten bytes are read back at the end, to show that the unusable bank was set aside whole
    // and not overwritten.
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("not a bank") == 10);
    broken.close();
    // The journal lists both renames before either is made: the old bank to its dated name, then
    // the staged one to MedicalDB.db. Their order matters, since the second needs the name that
    // the first sets free.
    RenameJournal journal(subject);
    journal.rename(QStringLiteral("MedicalDB.db"), QStringLiteral("MedicalDB-20270101000000000.db"));
    journal.rename(QStringLiteral(".kestrova-staging/MedicalDB.db"), QStringLiteral("MedicalDB.db"));
    QVERIFY(journal.begin());
    // Only the first of the two steps is done by hand, which is the state a kill between them
    // leaves: a journal, a staged bank and no MedicalDB.db.
    QVERIFY(QFile::rename(subject + QStringLiteral("/MedicalDB.db"), subject + QStringLiteral("/MedicalDB-20270101000000000.db")));
    QVERIFY(ConfigFile::setValue(QStringLiteral("Data/DBPath"), subject));

    // startedWindow also puts a good bank into the data folder. That is the "elsewhere" a start
    // could fall back to, so the path checks below tell a finished download from a fallback.
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);
    QVERIFY(!StartProblemNotice::current());
    QCOMPARE(TestStore::shared()->getDBPath(), subject);
    QCOMPARE(ConfigFile::value(QStringLiteral("Data/DBPath")), subject);
    QCOMPARE(PublicData::getPublicData()->keMu, QStringLiteral("LCYS"));
    // Both the journal and the staging folder have to be gone, or the next start would take the
    // finished download for one still cut short.
    QVERIFY(!QFileInfo::exists(RenameJournal::fileName(subject)));
    QVERIFY(!QFileInfo::exists(subject + QStringLiteral("/.kestrova-staging")));
    QFile kept(subject + QStringLiteral("/MedicalDB-20270101000000000.db"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("not a bank"));
}

void TestStartUp::installReportWaitsForTheFirstPaint()
{
    HttpStandIn server;
    const QString reportPath = QStringLiteral("/client/clientInstallStats.php");
    server.route("GET", reportPath, HttpStandIn::Reply::ok("0"));
    // The address goes in by exact text replacement, so defaultConfig has to contain an empty
    // ApiUrl line; otherwise the report would have nowhere to go and the waits below would run
    // out.
    TempProgramFolder folder(TempProgramFolder::defaultConfig().replace(
                                 QStringLiteral("ApiUrl=\r\n"), QStringLiteral("ApiUrl=%1\r\n").arg(server.baseUrlText()))
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"));
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);
    // The splash that the window replaces at once is never built, and
    // nothing of the network is touched before the window is drawn ...
    QVERIFY(window->welcome()->findChildren<QWidget*>().isEmpty());
    QVERIFY(!window->welcome()->installStatsSent());
    // ... and the report goes out once after it.
    QTRY_VERIFY(window->welcome()->installStatsSent());
    QTRY_COMPARE(server.requestCount(), 1);
    QCOMPARE(server.lastRequest().path, reportPath);
    QTRY_COMPARE(ConfigFile::value(QStringLiteral("Logo/IsUseType")), QStringLiteral("1"));
    // A second report would come from the event loop a little later, so the loop is given time
    // before the count is read again. The count covers every path, so it also shows that nothing
    // else contacted the server.
    QTest::qWait(50);
    QCOMPARE(server.requestCount(), 1);
}

// Only "0" switches it off. A missing key and an empty value both count as on.
void TestStartUp::automaticSynchronisationAtStart_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("automatic");
    QTest::newRow("missing") << QString() << true;
    QTest::newRow("empty") << QStringLiteral("[AppModel]\r\nIsDataSycnchronization=\r\n") << true;
    QTest::newRow("1") << QStringLiteral("[AppModel]\r\nIsDataSycnchronization=1\r\n") << true;
    QTest::newRow("0") << QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n") << false;
}

void TestStartUp::automaticSynchronisationAtStart()
{
    QFETCH(QString, setting);
    QFETCH(bool, automatic);
    TempProgramFolder folder(TempProgramFolder::defaultConfig() + setting);
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);

    QCOMPARE(child<QCheckBox>(window.get(), "checkBox")->isChecked(), automatic);
    if (automatic) {
        // The recorder keeps what the start asked for, so exactly one request, marked automatic,
        // has to be there before the check box is touched.
        QCOMPARE(dialogs.entriesAsked(), QList<ServiceDialogFactory::Entry>{ServiceDialogFactory::Synchronization});
        QVERIFY(dialogs.calls.first().request.automatic);
    } else {
        QVERIFY(dialogs.calls.isEmpty());
    }

    // The check box stores the switch.
    QCheckBox* box = child<QCheckBox>(window.get(), "checkBox");
    // click() flips whatever the start has set, so each row tests the opposite value: from on it
    // stores "0" and the flag in PublicData becomes false, from off it stores "1".
    box->click();
    QCOMPARE(ConfigFile::value(QStringLiteral("AppModel/IsDataSycnchronization")),
             automatic ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(PublicData::getPublicData()->isDataSynchronization, !automatic);
}

// `style` is a piece of the label's style sheet, and an empty one is not compared. Types 0 and 2
// share agent 282 and hide the label even when a logo file is there; 1, 5 and 7 use the type
// itself as the agent.
void TestStartUp::editionLogo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("logoFile");  // created in the program folder
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("agentId");
    QTest::addColumn<QString>("style");

    QTest::newRow("maker edition 0") << 0 << QString() << false << 282 << QString();
    QTest::newRow("partner edition") << 1 << QStringLiteral("logo/logo.png") << true << 1
                                     << QStringLiteral("corvelnet_normal.png");
    QTest::newRow("maker edition 2") << 2 << QStringLiteral("logo/logo.png") << false << 282 << QString();
    // On a file system that tells capitals apart these are two folders. Either is accepted, and
    // the style has to name the one that was found.
    QTest::newRow("custom logo, folder Logo") << 5 << QStringLiteral("Logo/logo.png") << true << 5
                                              << QStringLiteral("border-image: url(Logo/logo.png);");
    QTest::newRow("custom logo, folder logo") << 5 << QStringLiteral("logo/logo.png") << true << 5
                                              << QStringLiteral("border-image: url(logo/logo.png);");
    QTest::newRow("custom type without a file") << 7 << QString() << false << 7 << QString();
}

void TestStartUp::editionLogo()
{
    QFETCH(int, type);
    QFETCH(QString, logoFile);
    QFETCH(bool, shown);
    QFETCH(int, agentId);
    QFETCH(QString, style);

    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n[Logo]\r\nType=%1\r\n").arg(type));
    if (!logoFile.isEmpty()) {
        QVERIFY(QDir(folder.path()).mkpath(QFileInfo(logoFile).path()));
        // Any picture that loads will do; the size and colour are not checked.
        QImage logo(99, 29, QImage::Format_ARGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(folder.filePath(logoFile)));
    }
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);

    QLabel* label = child<QLabel>(window.get(), "label_Varnholt");
    // isHidden() reads the label's own flag, while isVisible() would also depend on the windows
    // around it.
    QCOMPARE(!label->isHidden(), shown);
    if (!style.isEmpty())
        QVERIFY2(label->styleSheet().contains(style), qPrintable(label->styleSheet()));
    QCOMPARE(PublicData::getPublicData()->agentId, agentId);
    QCOMPARE(PublicData::getPublicData()->logoType, type);
}

void TestStartUp::skinChoiceIsStoredAndApplied_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("colour");
    // The colour is kept as the four numbers that go between the brackets of rgba(). This row
    // differs from the start's default 80,153,2,255 by one in red, so a stored choice can be told
    // from no choice at all.
    QTest::newRow("blue") << QStringLiteral("pushButton_1") << QStringLiteral("blue") << QStringLiteral("81,153,2,255");
    QTest::newRow("green") << QStringLiteral("pushButton_2") << QStringLiteral("green") << QStringLiteral("0,132,255,255");
    QTest::newRow("pink") << QStringLiteral("pushButton_3") << QStringLiteral("pink") << QStringLiteral("255,127,167,255");
    QTest::newRow("back") << QStringLiteral("pushButton_4") << QStringLiteral("back") << QStringLiteral("87,87,87,255");
}

// A click on a tile has to reach five places: the two stored keys, the window, the sidebar and the
// page in view. The style texts are compared whole, so a change of spacing in them needs a change
// here.
void TestStartUp::skinChoiceIsStoredAndApplied()
{
    QFETCH(QString, button);
    QFETCH(QString, image);
    QFETCH(QString, colour);
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"));
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);
    // A page in view with an accent bar drawn from the green picture.
    auto* shown = new AccentBarPage;
    QLabel* bar = shown->bar;
    // The page is registered without a refresh function and then brought into view, since the
    // window hands the colour to the page it shows.
    window->addPage(2, shown, {});
    window->receiveButtonSlot(2);

    child<QPushButton>(window.get(), "pushButton_skin")->click();
    SkinDialog* chooser = window->findChild<SkinDialog*>();
    QVERIFY(chooser && chooser->isVisible());
    QPushButton* tile = chooser->findChild<QPushButton*>(button);
    QVERIFY(tile);
    tile->click();

    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/SkinImage")), image);
    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/SkinColor")), colour);
    QCOMPARE(window->skinColor(), colour);
    // The picture name picks two files: for "pink" the window takes pink_d.jpg and the sidebar
    // pink_b.jpg.
    QCOMPARE(child<QWidget>(window.get(), "widget")->styleSheet(),
             QStringLiteral("QWidget#widget{border-image: url(:/Skin/images/Skin/%1_d.jpg);}").arg(image));
    QCOMPARE(child<QWidget>(window->navigation(), "widget_left")->styleSheet(),
             QStringLiteral("border-image: url(:/Skin/images/Skin/%1_b.jpg);").arg(image));
    QCOMPARE(bar->styleSheet(), QStringLiteral("border-image: none;background-color: rgba(%1);").arg(colour));

    // A colour skin without pictures takes the picture away again.
    window->receiveSkinDialogColor(QString(), colour);
    QCOMPARE(child<QWidget>(window.get(), "widget")->styleSheet(), QStringLiteral("border-image: none;"));
    QCOMPARE(child<QWidget>(window->navigation(), "widget_left")->styleSheet(),
             QStringLiteral("border-image: none;background-color:rgba(%1);").arg(colour));
    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/SkinImage")), QString());
    // The call above repeated the tile's colour, so the bar could not show whether it had been
    // painted again. In the rows blue, green and pink this colour is a new one, and the bar has to
    // follow it without a picture name.
    window->receiveSkinDialogColor(QString(), QStringLiteral("87,87,87,255"));
    QCOMPARE(bar->styleSheet(), QStringLiteral("border-image: none;background-color: rgba(87,87,87,255);"));
}

// The chooser opens under the skin button and inside the window, however
// near the window's right edge the button stands.
void TestStartUp::skinChooserOpensInsideTheWindow()
{
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"));
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // A maximised window would not keep the geometry set next. The margins of 60 and 50 pixels
    // leave room around it, so a chooser that sticks out of the window would still be on the
    // screen and fail the first check alone.
    window->showNormal();
    window->setGeometry(available.left() + 60, available.top() + 50, available.width() - 120, available.height() - 100);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    auto* button = child<QPushButton>(window.get(), "pushButton_skin");
    button->click();
    SkinDialog* chooser = window->findChild<SkinDialog*>();
    QVERIFY(chooser && chooser->isVisible());
    // On the screen, wherever the chooser lives.
    const QRect panel(chooser->mapToGlobal(QPoint(0, 0)), chooser->size());
    QVERIFY(!panel.isEmpty());
    // Both rectangles are in screen coordinates, so the comparison works for a chooser that is a
    // child of the window as well as for one with a window of its own.
    const QRect windowArea(window->mapToGlobal(QPoint(0, 0)), window->size());
    QVERIFY2(windowArea.contains(panel), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(panel.x())
                                                        .arg(panel.y())
                                                        .arg(panel.width())
                                                        .arg(panel.height())));
    QVERIFY(available.contains(panel));
    // Just under the button.
    QCOMPARE(panel.top(), button->mapToGlobal(QPoint(0, button->height())).y());
    chooser->close();
}

void TestStartUp::titleBarMaximisesAndDrags()
{
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"));
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);
    QWidget* title = child<QWidget>(window.get(), "widget_title");
    // The events go to the window and not to the title bar, so the point is translated into the
    // window's coordinates.
    const QPoint inTitle = title->mapTo(window.get(), QPoint(300, 10));

    QTest::mouseDClick(window.get(), Qt::LeftButton, Qt::NoModifier, inTitle);
    QTRY_VERIFY(window->isMaximized());
    // The button undoes the maximising, and the drags below are measured on the restored window,
    // which can be moved.
    child<QPushButton>(window.get(), "pushButton_max")->click();
    QTRY_VERIFY(!window->isMaximized());

    // Each event carries what the window system would give: press and release name the left
    // button, the move names none but reports it as held, and after the release nothing is held.
    // The screen position is taken once before the press, because the window moves under the
    // pointer while it is dragged.
    const auto drag = [&](const QPoint& from, const QPoint& by) {
        const QPoint global = window->mapToGlobal(from);
        QMouseEvent press(QEvent::MouseButtonPress, from, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &press);
        QMouseEvent move(QEvent::MouseMove, from + by, global + by, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, from + by, global + by, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &release);
    };
    const QPoint start = window->pos();
    drag(inTitle, QPoint(40, 25));
    QCOMPARE(window->pos(), start + QPoint(40, 25));
    // Begins 60 pixels below the title bar, so the window has to stay where the first drag left
    // it.
    drag(title->mapTo(window.get(), QPoint(300, title->height() + 60)), QPoint(40, 25));
    QCOMPARE(window->pos(), start + QPoint(40, 25));
}

void TestStartUp::pageAreaHoldsOnePage()
{
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"));
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);
    int refreshes = 0;
    QWidget* first = new QWidget;
    QWidget* second = new QWidget;
    // The function given here is called when page 2 comes into view. Page 10 has none, and its
    // last argument makes it close the sidebar.
    window->addPage(2, first, [&refreshes] { ++refreshes; });
    window->addPage(10, second, {}, true);
    QLayout* area = window->findChild<QLayout*>(QStringLiteral("verticalLayout_main"));

    // Index 4 has no page: it still becomes the current index and leaves the layout empty. Page 2
    // comes up twice in this list, which gives the 2 refreshes below.
    for (int index : {2, 10, 2, 4, 10}) {
        window->receiveButtonSlot(index);
        QCOMPARE(window->currentPageIndex(), index);
        QCOMPARE(area->count(), window->page(index) ? 1 : 0);
        if (window->page(index))
            QVERIFY(window->page(index)->isVisible());
    }
    QCOMPARE(refreshes, 2);
    // A page that is swapped out is hidden, not deleted, so `first` can still be read and shown
    // again later.
    QVERIFY(!first->isVisible());
    QVERIFY(!window->navigation()->isExpanded());  // page 10 closes the sidebar

    QWidget* strip = child<QWidget>(window.get(), "widget_right2");
    window->receiveHoverIn(-2, 3);
    QCOMPARE(strip->width(), 208);
    window->receiveHoverOut(-200, 3);
    QCOMPARE(strip->width(), 10);
}

// The codes are those sent by the page with further functions, and they are not the menu positions
// of configMenuActions: code 5 here is the data repair.
void TestStartUp::moreFunctionsOpenTheirDialogs_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("entry");  // -1: none
    QTest::newRow("data backup") << 1 << int(ServiceDialogFactory::Backup);
    QTest::newRow("feedback") << 2 << int(ServiceDialogFactory::Feedback);
    QTest::newRow("data repair") << 5 << int(ServiceDialogFactory::DataRepair);
    QTest::newRow("about box") << 4 << -1;
    QTest::newRow("online course, no site address") << 0 << -1;
    QTest::newRow("exam information, no site address") << 3 << -1;
    QTest::newRow("unknown") << 9 << -1;
}

// Each code leads to one of three results: a recorded dialog, the about box or a message. Code 9
// must lead to none of them, so all three are looked at in every row.
void TestStartUp::moreFunctionsOpenTheirDialogs()
{
    QFETCH(int, code);
    QFETCH(int, entry);
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"
                                              "[Version]\r\nPROGRAM=14.046\r\n"));
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);

    window->receiveMoveFunctionOutOutline(code);
    if (entry < 0) {
        QVERIFY(dialogs.calls.isEmpty());
    } else {
        QCOMPARE(dialogs.calls.size(), 1);
        QCOMPARE(int(dialogs.calls.first().entry), entry);
        QCOMPARE(dialogs.calls.first().request.skinColor, window->skinColor());
        QCOMPARE(dialogs.calls.first().request.mode, 0);
    }
    QWidget* about = nullptr;
    MyMessageBox* message = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Compared by class name, so this test needs no header of the about box; renaming that
        // class has to be followed here and in configMenuActions.
        if (widget->inherits("AboutApp") && widget->isVisible())
            about = widget;
        if (auto* box = qobject_cast<MyMessageBox*>(widget); box && box->isVisible())
            message = box;
    }
    QCOMPARE(about != nullptr, code == 4);
    // Without a site address a web page cannot open, and the user is told so.
    QCOMPARE(message != nullptr, code == 0 || code == 3);
    if (message) {
        QCOMPARE(message->findChild<QLabel*>(QStringLiteral("label_message"))->text(),
                 QStringLiteral("未设置网站地址，无法打开此链接。"));
        // Closed here, so that the next row does not find this message and count it as its own.
        message->close();
    }
}

// `action` is the position in the menu, so the order of the entries is part of what is tested: a
// new entry put in front shifts the numbers of all those after it.
void TestStartUp::configMenuActions_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("entry");  // -1: none
    QTest::newRow("subject chooser") << 0 << int(ServiceDialogFactory::SubjectChooser);
    QTest::newRow("feedback") << 2 << int(ServiceDialogFactory::Feedback);
    QTest::newRow("server settings") << 3 << int(ServiceDialogFactory::ServerSettings);
    QTest::newRow("about box") << 4 << -1;
}

void TestStartUp::configMenuActions()
{
    QFETCH(int, action);
    QFETCH(int, entry);
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"
                                              "[DownLoadUrl]\r\nUrl=http://127.0.0.1:1/pkg.zip\r\n"));
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);

    auto* button = child<QPushButton>(window.get(), "pushButton_config");
    QVERIFY(button->isVisible());
    QCOMPARE(button->toolTip(), QStringLiteral("菜单"));
    QVERIFY(button->menu());
    // The texts are compared as a full list before one is triggered, which makes sure that the
    // position stands for the intended entry.
    const QList<QAction*> actions = button->menu()->actions();
    QStringList texts;
    for (const QAction* each : actions)
        texts.append(each->text());
    QCOMPARE(texts, (QStringList{QStringLiteral("在线下载科目"), QStringLiteral("在线课程"),
                                 QStringLiteral("意见反馈"), QStringLiteral("服务器设置"), QStringLiteral("关于软件")}));

    actions.at(action)->trigger();
    if (entry < 0) {
        QVERIFY(dialogs.calls.isEmpty());
    } else {
        QCOMPARE(dialogs.calls.size(), 1);
        QCOMPARE(int(dialogs.calls.first().entry), entry);
        QCOMPARE(dialogs.calls.first().request.skinColor, window->skinColor());
        QCOMPARE(dialogs.calls.first().request.mode, 0);
        // The chooser opens on the catalogue, not on a start-up package.
        QVERIFY(dialogs.calls.first().request.downloadUrl.isEmpty());
    }
    bool aboutShown = false;
    for (QWidget* widget : QApplication::topLevelWidgets())
        aboutShown = aboutShown || (widget->inherits("AboutApp") && widget->isVisible());
    QCOMPARE(aboutShown, action == 4);
}

// Cancelling has to leave no trace: the window stays, it is not marked as exiting, and no last
// synchronisation is asked for.
void TestStartUp::exitCancelledKeepsRunning()
{
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"));
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);

    // Esc is the exit button's shortcut.
    window->activateWindow();
    // Qt runs a shortcut only for the active window, so the key must not be sent before the window
    // has become active. It goes to the window handle, where shortcuts are looked up before a
    // widget gets the key.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(openChoiceDialog());  // a shortcut clicks after the button's press animation
    ChoiceDialog* dialog = openChoiceDialog();
    QVERIFY(ModalDialogHandler::textsOf(dialog).contains(QStringLiteral("确定要退出程序吗？")));
    dialog->findChild<QPushButton*>(QStringLiteral("pushButton_save_2"))->click();
    QTRY_VERIFY(!openChoiceDialog());
    QVERIFY(window->isVisible());
    QVERIFY(!window->isExiting());
    QVERIFY(dialogs.calls.isEmpty());
}

// Four rows for each of the two ways. "Not available" has the synchronisation switched on while
// the recorder opens no dialog, and the program then has to end as if it were switched off.
void TestStartUp::exitConfirmed_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("synchronisationOpens");
    QTest::addColumn<bool>("synchronisationClosedByWindowManager");
    for (const QString way : {QStringLiteral("关闭"), QStringLiteral("Alt+F4")}) {
        QTest::addRow("%s, no synchronisation", qPrintable(way)) << way << false << false << false;
        QTest::addRow("%s, synchronisation first", qPrintable(way)) << way << true << true << false;
        QTest::addRow("%s, synchronisation closed by the window manager", qPrintable(way))
            << way << true << true << true;
        QTest::addRow("%s, synchronisation not available", qPrintable(way)) << way << true << false << false;
    }
}

// Every way out asks "确定要退出程序吗？" and, confirmed, runs the last
// synchronisation before the program ends.
void TestStartUp::exitConfirmed()
{
    QFETCH(QString, way);
    QFETCH(bool, automatic);
    QFETCH(bool, synchronisationOpens);
    QFETCH(bool, synchronisationClosedByWindowManager);
    // Switched off in the file and turned on by the check box after the start, so the recorder
    // holds no request from start-up and the single entry compared below is the one made on
    // leaving.
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"));
    ServiceDialogRecorder dialogs(synchronisationOpens ? QList<ServiceDialogFactory::Entry>{ServiceDialogFactory::Synchronization}
                                                       : QList<ServiceDialogFactory::Entry>{});
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);
    child<QCheckBox>(window.get(), "checkBox")->setChecked(automatic);

    askToLeave(window.get(), way);
    ChoiceDialog* dialog = openChoiceDialog();
    QVERIFY(dialog);
    QVERIFY(ModalDialogHandler::textsOf(dialog).contains(QStringLiteral("确定要退出程序吗？")));
    // Asked again, the one question comes in front.
    askToLeave(window.get(), way);
    QCOMPARE(openChoiceDialog(), dialog);
    int questions = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        questions += qobject_cast<ChoiceDialog*>(widget) && widget->isVisible() ? 1 : 0;
    QCOMPARE(questions, 1);
    QPushButton* ok = dialog->findChild<QPushButton*>(QStringLiteral("pushButton_save"));
    if (synchronisationOpens) {
        // The program waits for the synchronisation dialog to close.
        ok->click();
        QVERIFY(window->isExiting());
        QCOMPARE(dialogs.entriesAsked(), QList<ServiceDialogFactory::Entry>{ServiceDialogFactory::Synchronization});
        QVERIFY(dialogs.calls.first().request.automatic);
        QVERIFY(window->isVisible());
        // Its window gone without its ×, the program does not wait on.
        if (synchronisationClosedByWindowManager)
            QVERIFY(quitsDuring([&] { delete dialogs.dialogs.first().data(); }));
        else
            QVERIFY(quitsDuring([&] { window->receiveDataSynchronization(); }));
    } else {
        // Without a dialog the click itself ends the program, so it has to happen inside a running
        // loop that can be seen to end.
        QVERIFY(quitsDuring([&] { ok->click(); }));
    }
    QVERIFY(!window->isVisible());
}

// 确定 on leaving the program asks the open exam first: while it stays, so
// do the program and its window; once the student leaves it, the program
// ends.
void TestStartUp::exitWaitsForAnExamThatStays_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("关闭") << QStringLiteral("关闭");
    QTest::newRow("Alt+F4") << QStringLiteral("Alt+F4");
}

void TestStartUp::exitWaitsForAnExamThatStays()
{
    QFETCH(QString, way);
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"));
    ServiceDialogRecorder dialogs;
    std::unique_ptr<MainWidget> window = startedWindow(folder);
    QVERIFY(window);
    child<QCheckBox>(window.get(), "checkBox")->setChecked(false);
    // Stands for an open exam. It counts how often it was asked to close and refuses while `stay`
    // is set.
    StayingWindow exam;
    exam.show();

    askToLeave(window.get(), way);
    ChoiceDialog* dialog = openChoiceDialog();
    QVERIFY(dialog);
    QVERIFY(!quitsDuring([&] {
        dialog->findChild<QPushButton*>(QStringLiteral("pushButton_save"))->click();
        // Gives a quit that comes late 200 milliseconds to show itself. It would end the loop with
        // 0; if none comes, the loop ends with 5 and quitsDuring answers false.
        QTimer::singleShot(200, [] { QCoreApplication::exit(5); });
    }));
    QCOMPARE(exam.asked, 1);
    QVERIFY(exam.isVisible());
    QVERIFY(window->isVisible());
    // The refusal has to take the exit back completely, or the second attempt below would not put
    // the question again.
    QVERIFY(!window->isExiting());

    exam.stay = false;
    askToLeave(window.get(), way);
    dialog = openChoiceDialog();
    QVERIFY(dialog);
    QVERIFY(quitsDuring([&] { dialog->findChild<QPushButton*>(QStringLiteral("pushButton_save"))->click(); }));
    QVERIFY(!exam.isVisible());
    QVERIFY(!window->isVisible());
}

// MainObject owns the window and swaps it when the window signals a chosen subject or a finished
// repair. Follows both, and checks that the old window goes, that the bank is cleaned up once and
// that the updater stays out of it.
void TestStartUp::rebuildReplacesTheWindow()
{
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n[Remove]\r\nType=2\r\n"));
    QVERIFY(SampleBank::installInto(folder.path()));
    ServiceDialogRecorder dialogs;
    LaunchRecord launched;
    recordLaunches(&launched, false);

    int cleanUps = 0;
    // The comma expression counts the call and returns 0 in place of a real clean-up.
    ServiceDialogFactory::setBankCleanUp([&cleanUps] { return ++cleanUps, 0; });

    MainObject owner(*TestStore::shared());
    QCOMPARE(owner.start(), 0);
    // A QPointer becomes null when the window is deleted, so the moment of release can be checked
    // without touching freed memory.
    QPointer<MainWidget> old = owner.mainWidget();
    QVERIFY(old->isVisible());
    QCOMPARE(cleanUps, 0);

    // Chosen subject: the handler's own signal replaces its window. It
    // writes Remove/Type 0, so the new home page cleans the bank up (and
    // the key ends at 2).
    old->receiveCurrentDBPath(folder.filePath(QStringLiteral("data")));
    QCOMPARE(cleanUps, 1);
    QCOMPARE(ConfigFile::value(QStringLiteral("Remove/Type")), QStringLiteral("2"));
    QVERIFY(owner.mainWidget() != old.data());
    QVERIFY(old);  // released later, not inside its own emission
    QVERIFY(!old->isVisible());
    // No event loop is running here, so the deletion that was put off is carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
    // The updater had its turn at the start: the new window opened the
    // bank at once.
    QCOMPARE(launched.calls, 0);
    QVERIFY(owner.mainWidget()->isVisible());

    // A finished data repair rebuilds the same way.
    old = owner.mainWidget();
    old->receiveDataRecovery();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
    QVERIFY(owner.mainWidget()->isVisible());
}

void TestStartUp::rebuildKeepsTheProgram_data()
{
    QTest::addColumn<QString>("model");   // at the start

    // The start handed over, and the updater started the program again.
    QTest::newRow("after the updater's run") << QStringLiteral("1");
    // The start tried, and the updater did not start.
    QTest::newRow("updater not started at the start") << QStringLiteral("0");
}

// Rebuilds inside a running event loop, where a hand-over or the closing of the last window could
// end the program.
void TestStartUp::rebuildKeepsTheProgram()
{
    QFETCH(QString, model);
    TempProgramFolder folder(configWith(QStringLiteral("[AppModel]\r\nmodel=%1\r\nIsDataSycnchronization=0\r\n"
                                                       "[Remove]\r\nType=2\r\n").arg(model)));
    QVERIFY(SampleBank::installInto(folder.path()));
    ServiceDialogRecorder dialogs;
    LaunchRecord launched;
    // In the row "0" the launcher fails, so the start goes on after 1 attempt. In the row "1" it
    // would succeed, so a wrong hand-over during the rebuild would take effect and be seen; there
    // the count at the start is 0.
    recordLaunches(&launched, model != QLatin1String("0"));

    MainObject owner(*TestStore::shared());
    QCOMPARE(owner.start(), 0);
    const int atStart = launched.calls;
    // A room still open when its bank is reopened stays with the program.
    StayingWindow exam;
    // The window would close if it were asked, so finding it still visible afterwards shows that
    // the rebuild did not ask it.
    exam.stay = false;
    exam.show();
    QPointer<MainWidget> old = owner.mainWidget();
    // If the rebuild asked the program to quit, the loop would end with 0 before the posted
    // exit(5) gets its turn.
    QVERIFY(!quitsDuring([&] {
        old->receiveDataRecovery();
        QTimer::singleShot(0, [] { QCoreApplication::exit(5); });
    }));
    QCOMPARE(launched.calls, atStart);
    QVERIFY(owner.mainWidget() != old.data());
    QVERIFY(owner.mainWidget()->isVisible());
    QVERIFY(exam.isVisible());
    QCOMPARE(ConfigFile::value(QStringLiteral("AppModel/model")), QStringLiteral("0"));
}

void TestStartUp::firstRunChoiceOpensTheNewSubject()
{
    // Only the chooser is open; after its download the rebuilt window opens
    // the new bank at once (model is still 1) and the program runs on.
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n"));
    ServiceDialogRecorder dialogs;
    LaunchRecord launched;
    recordLaunches(&launched, true);
    MainObject owner(*TestStore::shared());
    QCOMPARE(owner.start(), 0);
    QCOMPARE(dialogs.dialogs.size(), 1);
    // With this attribute, closing the chooser as the last visible window makes Qt quit the
    // application. The new window has to be up by then, or the loop below ends with 0.
    dialogs.dialogs.first()->setAttribute(Qt::WA_QuitOnClose, true);  // as a real dialog
    // Installed only now, after the start has found no bank, in place of the download the chooser
    // would make.
    QVERIFY(SampleBank::installInto(folder.path()));

    int code = -1;
    QTimer::singleShot(0, [&] {
        owner.mainWidget()->receiveCurrentDBPath(QStringLiteral("./data"));
        // The loop ends with 7 only if nothing quit the program in the 100 milliseconds after the
        // switch, so the exit code itself is the result of the test.
        QTimer::singleShot(100, [] { QCoreApplication::exit(7); });
    });
    code = QCoreApplication::exec();
    QCOMPARE(code, 7);
    QVERIFY(owner.mainWidget()->isVisible());
    // The chooser is closed by the switch to the new window, not by the test.
    QVERIFY(!dialogs.dialogs.first()->isVisible());
    QCOMPARE(launched.calls, 0);
}

// The window that opens a subject just downloaded starts the keys on its
// home page (not the title bar) and tells which subject it opened there.
void TestStartUp::chosenSubjectIsToldOnTheHomePage()
{
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n[Remove]\r\nType=2\r\n"));
    QVERIFY(SampleBank::installInto(folder.path()));
    ServiceDialogRecorder dialogs;
    LaunchRecord launched;
    recordLaunches(&launched, false);
    MainObject owner(*TestStore::shared());
    QCOMPARE(owner.start(), 0);
    const QString news = QStringLiteral("科目“内科学”下载完成，已打开");
    // The text waits in PublicData because the window that will tell it does not exist yet. The
    // new window empties it when it takes it over, so a later rebuild does not tell it again.
    PublicData::getPublicData()->subjectNews = news;
    owner.mainWidget()->receiveCurrentDBPath(folder.filePath(QStringLiteral("data")));
    // Fetched after the call, since the window that received the subject has been replaced by
    // then.
    MainWidget* window = owner.mainWidget();
    QVERIFY(window->isVisible());
    QVERIFY(PublicData::getPublicData()->subjectNews.isEmpty());
    QApplication::setActiveWindow(window);
    // focusWidget() is null as long as no window of the program is active, so the activation is
    // waited for before the focus is read.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QWidget* start = QApplication::focusWidget();
    QVERIFY(start && window->page(0)->isAncestorOf(start));
    QCOMPARE(StatusAnnouncer::toldOn(start), news);
    // The same text has to be in the accessible description of the focused widget, where a screen
    // reader finds it together with the widget.
    QCOMPARE(start->accessibleDescription(), news);
}

// Makes a main() with a QApplication, which the widgets need. The moc file has to follow the
// classes and stay in this source: AccentBarPage is in an unnamed namespace, so its meta-object
// code can be compiled nowhere else.
QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"

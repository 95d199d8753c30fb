#include "AccessibleNames.h"
#include "ConfigFile.h"
#include "ChoiceDialog.h"
#include "ConfigMenu.h"
#include "DataRecoveryWidget.h"
#include "DataServicesInstaller.h"
#include "ExamPagesFixture.h"
#include "ExamRoomFixture.h"
#include "ExamRoomOpener.h"
#include "ExamRooms.h"
#include "FreeSpace.h"
#include "HttpStandIn.h"
#include "MainObject.h"
#include "MainWidget.h"
#include "NetworkFailureText.h"
#include "NewTalkExamForm.h"
#include "PageFactory.h"
#include "PaperPart.h"
#include "PublicData.h"
#include "QuestionTypeTipDialog.h"
#include "QuestionTypeTipDialog3.h"
#include "ReplacingStep.h"
#include "ReviewBook.h"
#include "SampleBank.h"
#include "SelectSubjectCell.h"
#include "SelectSubjectsDialog.h"
#include "ServiceDialogFactory.h"
#include "SqliteClass.h"
#include "StartUpStep.h"
#include "StatusAnnouncer.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "ZipFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QPair>
#include <QStringList>
#include <QFile>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

using namespace ExamRoomFixture;

namespace {

const char kStepRepair[] = "repair";
const char kStepDownload[] = "download";
const char kStepSwitch[] = "switch";
const char kStepLeave[] = "leave";

// A subject package: the sample bank.
QByteArray samplePackage()
{
    QFile bank(SampleBank::builtFile());
    if (!bank.open(QIODevice::ReadOnly))
        return QByteArray();
    ZipFixture zip;
    zip.addFile(QStringLiteral("MedicalDB.db"), bank.readAll());
    return zip.bytes();
}

// The updater beside the program, as installed: `script` is what it runs.
bool writeUpdater(const QString& folder, const QByteArray& script)
{
    QFile updater(QDir(folder).filePath(QStringLiteral("UpdateTarnel")));
    if (!updater.open(QIODevice::WriteOnly) || updater.write(script) != script.size())
        return false;
    updater.close();
    return updater.setPermissions(updater.permissions() | QFile::ExeOwner);
}

// The repair's package and a catalogue of `subjects` (each downloadable as
// install_<name>.zip), all served from the sample bank.
bool serveSteps(HttpStandIn& server, const QList<QPair<QString, QString>>& subjects)
{
    if (!server.isListening()
        || !ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), server.baseUrlText())
        || !ConfigFile::setValue(QStringLiteral("Server/PackageUrl"), server.baseUrlText()))
        return false;
    const QByteArray package = samplePackage();
    if (package.isEmpty())
        return false;
    server.route("GET", "/mobi/verDb.php",
                 HttpStandIn::Reply::json(
                     QStringLiteral("{\"downlink\":\"%1/installnew_LCYS.zip\"}").arg(server.baseUrlText()).toUtf8()));
    server.route("GET", "/installnew_LCYS.zip", HttpStandIn::Reply::ok(package));
    QStringList rows;
    for (const auto& subject : subjects)
        rows << QStringLiteral("{\"Subname\":\"%1\",\"downlink\":\"%2/install_%3.zip\"}")
                    .arg(subject.first, server.baseUrlText(), subject.second);
    server.route("GET", "/courseMenu/cataData.php",
                 HttpStandIn::Reply::json(
                     QStringLiteral("[{\"name\":\"医师\",\"address\":[{\"DQname\":\"临床\",\"subject\":[%1]}]}]")
                         .arg(rows.join(QLatin1Char(',')))
                         .toUtf8()));
    server.route("GET", "/installnew_waike.zip", HttpStandIn::Reply::ok(package));
    return true;
}

void press(QWidget* dialog, const char* name)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

QuestionTypeTipDialog3* leaveQuestion()
{
    for (QuestionTypeTipDialog3* dialog : shown<QuestionTypeTipDialog3>()) {
        if (dialog->windowTitle() == QStringLiteral("退出考试"))
            return dialog;
    }
    return nullptr;
}

// The room's own 交卷确认, from 交卷 or the end of its time.
QuestionTypeTipDialog3* handInQuestion()
{
    for (QuestionTypeTipDialog3* dialog : shown<QuestionTypeTipDialog3>()) {
        if (dialog->windowTitle() == QStringLiteral("交卷确认"))
            return dialog;
    }
    return nullptr;
}

QString questionText(QuestionTypeTipDialog3* dialog)
{
    QLabel* content = dialog ? dialog->findChild<QLabel*>(QStringLiteral("content")) : nullptr;
    return content ? content->text() : QString();
}

// The first value of `statement` on the bank file `file`, read on a
// connection of its own.
QVariant bankValue(const QString& file, const QString& statement)
{
    static int serial = 0;
    SqliteClass reader(QStringLiteral("roomandbanksteps-%1").arg(++serial));
    QVariant value;
    QString why;
    // Opening would create a missing bank.
    if (!QFileInfo(file).isFile() || reader.openDBWithKey(file, &why) != 2) {
        qWarning() << "bank not read:" << why;
        return value;
    }
    QSqlQuery query(reader.database());
    if (query.exec(statement) && query.next())
        value = query.value(0);
    return value;
}

// What the student wrote, as the bank file holds it: the papers handed in,
// and question `question`'s note and favourite mark.
QString studentData(const QString& file, int question)
{
    return QStringLiteral("papers %1, note %2, favourite %3")
        .arg(bankValue(file, QStringLiteral("select count(*) from ConfigTable")).toString(),
             bankValue(file, QStringLiteral("select userNote from tQue where queId = %1").arg(question)).toString(),
             bankValue(file, QStringLiteral("select userFav from tQue where queId = %1").arg(question)).toString());
}

// Counts the times a window is hidden.
struct HideCounter : QObject
{
    int count = 0;
    explicit HideCounter(QWidget* window)
    {
        if (window)
            window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++count;
        return false;
    }
};

// What a reader on the focus in `window` hears told: the current row's
// description in a list, else the focused widget's.
QString heardIn(const QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (!window || !focus || focus->window() != window)
        return QString();
    if (auto* tree = qobject_cast<QTreeWidget*>(focus))
        return tree->currentItem() ? tree->currentItem()->data(0, Qt::AccessibleDescriptionRole).toString() : QString();
    return StatusAnnouncer::toldOn(focus);
}

// A program started in a folder laid out as installed, on a stand-in
// server, with a mock exam room holding one answer: the subject in use,
// a second subject installed (内科学) and one to download (外科学).
struct RoomScene
{
    TempProgramFolder folder{TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n[Remove]\r\nType=2\r\n")};
    HttpStandIn server;
    std::unique_ptr<MainObject> owner;
    QPointer<MainWidget> window;
    QPointer<NewTalkExamForm> room;
    QPointer<QWidget> dialog;

    // Milliseconds without a byte before the step's download fails; 0
    // leaves the step's own.
    int stallMs = 0;
    // Run as the step is about to be pressed, its window open.
    std::function<void()> beforePress;

    static QString installedSubject() { return QStringLiteral("data/installnew_neike"); }
    // Started, QVERIFY-checked: the caller stops on a failed check.
    void start();
    // Whether a repair has replaced the bank in use: the one it replaced
    // becomes the backup.
    static bool bankReplaced()
    {
        return QFileInfo::exists(QDir(TestStore::shared()->getDBPath()).filePath(QStringLiteral("BKMedicalDB.db")));
    }
    // The step as the student starts it, by keys where the program has them.
    void startStep(const QString& step);
    SelectSubjectCell* row(const QString& name) const;
};

void RoomScene::start()
{
    // The updater beside the program, which has just run.
    QVERIFY(writeUpdater(folder.path(), "#!/bin/sh\n"));
    StartUpStep::setUpdaterFolder(folder.path());
    QVERIFY(SampleBank::installInto(folder.path()));
    const QString second = folder.filePath(installedSubject() + QStringLiteral("/MedicalDB.db"));
    QVERIFY(QDir().mkpath(QFileInfo(second).path()));
    QVERIFY(QFile::copy(SampleBank::builtFile(), second));
    QVERIFY(QFile::setPermissions(second, QFile::ReadOwner | QFile::WriteOwner));

    QVERIFY(serveSteps(server, {{QStringLiteral("外科学"), QStringLiteral("waike")},
                                {QStringLiteral("内科学"), QStringLiteral("neike")}}));

    ExamPagesFixture::installStudyPages();
    DataServicesInstaller::install(*TestStore::shared());
    // The clean-up after a subject change is not what this is about.
    ServiceDialogFactory::setBankCleanUp([] { return 0; });
    owner.reset(new MainObject(*TestStore::shared()));
    QCOMPARE(owner->start(), 0);
    window = owner->mainWidget();
    QVERIFY(window->isVisible());
    window->findChild<QCheckBox*>(QStringLiteral("checkBox"))->setChecked(false);

    QList<PaperPart*> rows = mockRows({{1, 3}});
    room = qobject_cast<NewTalkExamForm*>(ExamRoomOpener::openMockExam(*TestStore::shared(), window->skinColor(), rows));
    freeRows(rows);
    QVERIFY(room);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), 30000);
    qDeleteAll(shown<QuestionTypeTipDialog>());
    QVERIFY(activate(room));
    pickOption(room, 0);
    QCOMPARE(room->answeredCount(), 1);
}

SelectSubjectCell* RoomScene::row(const QString& name) const
{
    auto* chooser = qobject_cast<SelectSubjectsDialog*>(dialog.data());
    if (!chooser)
        return nullptr;
    for (SelectSubjectCell* cell : chooser->subjectCells()) {
        if (cell->name() == name)
            return cell;
    }
    return nullptr;
}

void RoomScene::startStep(const QString& step)
{
    if (step == QLatin1String(kStepRepair)) {
        window->receiveMoveFunctionOutOutline(5);
        dialog = shown<DataRecoveryWidget>().value(0);
        QVERIFY(dialog && activate(dialog));
        if (stallMs > 0)
            static_cast<DataRecoveryWidget*>(dialog.data())->setStallMs(stallMs);
        if (beforePress)
            beforePress();
        auto* start = dialog->findChild<QPushButton*>(QStringLiteral("pushButton_startdatarecovery"));
        start->setFocus(Qt::TabFocusReason);
        QTest::keyClick(start, Qt::Key_Return);
        return;
    }
    if (step == QLatin1String(kStepLeave)) {
        window->on_pushButton_exit_clicked();
        ChoiceDialog* sure = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<ChoiceDialog*>(top) && top->isVisible())
                sure = static_cast<ChoiceDialog*>(top);
        }
        QVERIFY(sure);
        dialog = window;
        press(sure, "pushButton_save");
        return;
    }
    window->receiveConfigAction(ConfigMenu::Subjects);
    dialog = shown<SelectSubjectsDialog>().value(0);
    QVERIFY(dialog && activate(dialog));
    if (stallMs > 0)
        static_cast<SelectSubjectsDialog*>(dialog.data())->setStallMs(stallMs);
    const QString name = step == QLatin1String(kStepSwitch) ? QStringLiteral("内科学") : QStringLiteral("外科学");
    QTRY_VERIFY_WITH_TIMEOUT(row(name), 30000);
    // Enter on the subject's row, as by keys.
    auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (tree->itemWidget(*it, 0) == row(name))
            tree->setCurrentItem(*it);
    }
    QCOMPARE(tree->itemWidget(tree->currentItem(), 0), row(name));
    if (beforePress)
        beforePress();
    tree->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tree, Qt::Key_Return);
}
} // namespace

// A room with answers stays while the program replaces the bank under it
// (数据修复, a subject downloaded from 在线下载科目) in a folder laid out as
// installed, with the updater beside the program: the step fetches first,
// then the room asks and the step waits for it; the step done, the program goes on in a rebuilt
// window (the updater had its turn at the start) and tells what was done
// where the focus is.
class TstRoomAndBankSteps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void roomAsksAndTheOutcomeIsTold_data();
    void roomAsksAndTheOutcomeIsTold();
    void stepWaitsForTheRoomsAnswer_data();
    void stepWaitsForTheRoomsAnswer();
    void failedStepNeverAsks_data();
    void failedStepNeverAsks();
    void stepBoundToFailKeepsTheRoom_data();
    void stepBoundToFailKeepsTheRoom();
};

void TstRoomAndBankSteps::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstRoomAndBankSteps::cleanup()
{
    closeEverything();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FreeSpace::setMeasure({});
    StartUpStep::setUpdaterFolder(QString());
    for (int entry = ServiceDialogFactory::SubjectChooser; entry <= ServiceDialogFactory::ServerSettings; ++entry)
        ServiceDialogFactory::setOpener(ServiceDialogFactory::Entry(entry), ServiceDialogFactory::Opener());
    ServiceDialogFactory::setBankCleanUp({});
    PageFactory::reset();
    PublicData::getPublicData()->subjectNews.clear();
    TestStore::shared()->reviewBook().release();
    TestStore::shared()->closeDB();
    TestStore::shared()->setDBPath(QString());
}

void TstRoomAndBankSteps::roomAsksAndTheOutcomeIsTold_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("news");

    QTest::newRow("数据修复") << kStepRepair << DataRecoveryWidget::repairedText();
    QTest::newRow("在线下载科目") << kStepDownload << QStringLiteral("科目“外科学”下载完成，已打开");
}

void TstRoomAndBankSteps::roomAsksAndTheOutcomeIsTold()
{
    QFETCH(QString, step);
    QFETCH(QString, news);

    // As installed: the updater beside the program, which has just run.
    TempProgramFolder folder(TempProgramFolder::defaultConfig()
                             + QStringLiteral("[AppModel]\r\nIsDataSycnchronization=0\r\n[Remove]\r\nType=2\r\n"));
    const QString handedOver = folder.filePath(QStringLiteral("handed-over.txt"));
    QVERIFY(writeUpdater(folder.path(), "#!/bin/sh\necho started > \"$(dirname \"$0\")/handed-over.txt\"\n"));
    StartUpStep::setUpdaterFolder(folder.path());
    QVERIFY(SampleBank::installInto(folder.path()));

    HttpStandIn server;
    QVERIFY(serveSteps(server, {{QStringLiteral("外科学"), QStringLiteral("waike")}}));
    const QString packagePath = step == kStepRepair ? QStringLiteral("/installnew_LCYS.zip")
                                                    : QStringLiteral("/installnew_waike.zip");

    ExamPagesFixture::installStudyPages();
    DataServicesInstaller::install(*TestStore::shared());
    // The clean-up after a subject change is not what this test is about.
    ServiceDialogFactory::setBankCleanUp([] { return 0; });
    MainObject owner(*TestStore::shared());
    QCOMPARE(owner.start(), 0);
    QPointer<MainWidget> window = owner.mainWidget();
    QVERIFY(window->isVisible());

    // 开始考试, one question answered.
    QList<PaperPart*> rows = mockRows({{1, 3}});
    QPointer<QWidget> opened = ExamRoomOpener::openMockExam(*TestStore::shared(), window->skinColor(), rows);
    freeRows(rows);
    auto* room = qobject_cast<NewTalkExamForm*>(opened.data());
    QVERIFY(room);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), 30000);
    qDeleteAll(shown<QuestionTypeTipDialog>());
    QVERIFY(activate(room));
    pickOption(room, 0);
    QCOMPARE(room->answeredCount(), 1);

    // The step, as the main window starts it.
    QPointer<QWidget> dialog;
    const auto startStep = [&] {
        if (step == kStepRepair) {
            if (!dialog) {
                window->receiveMoveFunctionOutOutline(5);
                dialog = shown<DataRecoveryWidget>().value(0);
            }
            if (dialog)
                press(dialog, "pushButton_startdatarecovery");
            return;
        }
        if (!dialog) {
            window->receiveConfigAction(ConfigMenu::Subjects);
            dialog = shown<SelectSubjectsDialog>().value(0);
        }
        auto* chooser = qobject_cast<SelectSubjectsDialog*>(dialog.data());
        if (!chooser || !QTest::qWaitFor([chooser] { return chooser->subjectCells().size() == 1; }, 30000))
            return;
        press(chooser->subjectCells().first(), "pushButton_save");
    };

    // Fetched first, then the room asks 退出考试; left, the step goes ahead.
    startStep();
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(leaveQuestion(), 30000);
    QCOMPARE(server.requestsTo(packagePath).size(), 1);
    // Nothing of the step stays over the question.
    QVERIFY(!(dialog->windowFlags() & Qt::WindowStaysOnTopHint));
    press(leaveQuestion(), "btn_confirm");
    QTRY_VERIFY(!opened);
    QTRY_VERIFY_WITH_TIMEOUT(owner.mainWidget() != window.data(), 30000);
    QCOMPARE(server.requestsTo(packagePath).size(), 1);

    // No second hand-over: the rebuilt window shows, and the outcome is
    // told where its focus lands, on its first page.
    MainWidget* rebuilt = owner.mainWidget();
    QVERIFY(rebuilt->isVisible());
    QVERIFY(!QFile::exists(handedOver));
    QApplication::setActiveWindow(rebuilt);
    QVERIFY(QTest::qWaitForWindowActive(rebuilt));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && rebuilt->page(0)->isAncestorOf(focus));
    QCOMPARE(StatusAnnouncer::toldOn(focus), news);
    QVERIFY(!QFile::exists(handedOver));
}

void TstRoomAndBankSteps::stepWaitsForTheRoomsAnswer_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("leave");   // the room's 确定, else 取消
    // Done while the question waits: "note" writes a note and a favourite
    // in the main window; "交卷" or "clock" hands the paper in; a step's
    // name starts that step as well.
    QTest::addColumn<QStringList>("meanwhile");

    for (const char* step : {kStepRepair, kStepDownload, kStepSwitch, kStepLeave}) {
        QTest::addRow("%s 确定", step) << QString::fromLatin1(step) << true << QStringList();
        QTest::addRow("%s 取消", step) << QString::fromLatin1(step) << false << QStringList();
    }
    for (const char* step : {kStepRepair, kStepDownload, kStepSwitch}) {
        for (const char* handIn : {"交卷", "clock"}) {
            const QStringList meanwhile{QStringLiteral("note"), QString::fromUtf8(handIn)};
            QTest::addRow("%s 确定, a note and %s meanwhile", step, handIn) << QString::fromLatin1(step) << true << meanwhile;
            QTest::addRow("%s 取消, a note and %s meanwhile", step, handIn) << QString::fromLatin1(step) << false << meanwhile;
        }
    }
    // One step at a time: a second one is refused, and the first's
    // question comes in front.
    const QList<QPair<const char*, const char*>> pairs{{kStepRepair, kStepSwitch}, {kStepSwitch, kStepRepair}};
    for (const auto& two : pairs) {
        const QStringList meanwhile{QString::fromLatin1(two.second)};
        QTest::addRow("%s 确定, %s meanwhile", two.first, two.second) << QString::fromLatin1(two.first) << true << meanwhile;
        QTest::addRow("%s 取消, %s meanwhile", two.first, two.second) << QString::fromLatin1(two.first) << false << meanwhile;
    }
}

// Once the step is ready to replace, the room asks 退出考试 and the step
// waits for the answer: 确定 runs it at once, with no second start; 取消
// keeps the room and its answers, replaces nothing and says why where the
// focus comes back. What the student writes while the question waits is
// kept either way, and a second step waits for no answer of its own.
void TstRoomAndBankSteps::stepWaitsForTheRoomsAnswer()
{
    QFETCH(QString, step);
    QFETCH(bool, leave);
    QFETCH(QStringList, meanwhile);
    RoomScene scene;
    scene.start();
    if (QTest::currentTestFailed())
        return;
    const QString path = ConfigFile::value(QStringLiteral("Data/DBPath"));
    const QString bankFile = QDir(TestStore::shared()->getDBPath()).absoluteFilePath(QStringLiteral("MedicalDB.db"));
    const int question = bankValue(bankFile, QStringLiteral("select min(queId) from tQue where IsDel = '0'")).toInt();
    QVERIFY(question > 0);
    const int papers = bankValue(bankFile, QStringLiteral("select count(*) from ConfigTable")).toInt();

    scene.startStep(step);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(leaveQuestion());
    // Started again while the question is up, it still runs once.
    if (step == kStepRepair) {
        QTest::keyClick(scene.dialog->findChild<QPushButton*>(QStringLiteral("pushButton_startdatarecovery")),
                        Qt::Key_Return);
    } else if (step == kStepDownload) {
        scene.row(QStringLiteral("外科学"))->pressButton();
        QCOMPARE(scene.row(QStringLiteral("外科学"))->buttonText(), QStringLiteral("正在下载"));
    }

    const QString note = QStringLiteral("问题等着时写的笔记");
    if (meanwhile.contains(QStringLiteral("note"))) {
        QCOMPARE(TestStore::shared()->updateQueNote(question, note), 0);
        QCOMPARE(TestStore::shared()->updateQueFav(question, 1), 0);
    }
    const bool handsIn = meanwhile.contains(QStringLiteral("交卷")) || meanwhile.contains(QStringLiteral("clock"));
    if (meanwhile.contains(QStringLiteral("交卷"))) {
        press(scene.room, "btn_submit");
    } else if (meanwhile.contains(QStringLiteral("clock"))) {
        // The clock moved by hand to the end of the time.
        for (int second = 0; second < 100000 && !handInQuestion(); ++second)
            scene.room->receiveTimeOut();
    }
    if (handsIn) {
        QVERIFY(handInQuestion());
        press(handInQuestion(), "btn_confirm");
        // The question no longer says the paper is not in; the student
        // turns to it from the result.
        QVERIFY(leaveQuestion());
        QCOMPARE(questionText(leaveQuestion()), ExamRooms::handedInText());
        QVERIFY(activate(leaveQuestion()));
    }
    const QString written = QStringLiteral("papers %1, note %2, favourite %3")
                                .arg(papers + (handsIn ? 1 : 0))
                                .arg(meanwhile.contains(QStringLiteral("note")) ? note : QString(),
                                     meanwhile.contains(QStringLiteral("note")) ? QStringLiteral("1") : QStringLiteral("0"));

    QPointer<QWidget> second;
    const QString other = meanwhile.value(0);
    if (other == kStepRepair || other == kStepSwitch) {
        const QPointer<QWidget> first = scene.dialog;
        scene.startStep(other);
        if (QTest::currentTestFailed())
            return;
        second = scene.dialog;
        scene.dialog = first;
        // Refused, and told why.
        if (auto* repair = qobject_cast<DataRecoveryWidget*>(second.data())) {
            QTRY_COMPARE_WITH_TIMEOUT(repair->statusText(), ReplacingStep::otherAskingText(), 30000);
            QCOMPARE(repair->buttonText(), QStringLiteral("重新尝试"));
        }
        if (auto* chooser = qobject_cast<SelectSubjectsDialog*>(second.data()))
            QTRY_COMPARE(chooser->titleText(), ReplacingStep::otherAskingText());
        QCOMPARE(ConfigFile::value(QStringLiteral("Data/DBPath")), path);
        QVERIFY(!RoomScene::bankReplaced());
    }
    // Answered once in front, as the student sees it.
    QTRY_VERIFY(leaveQuestion() && leaveQuestion()->isActiveWindow());
    // The step's window stays on screen while the room answers: one hidden
    // and shown again inside the answer is left inactive by the window
    // system, its focused button read as not focused.
    HideCounter hides(scene.dialog);
    press(leaveQuestion(), leave ? "btn_confirm" : "btn_cancel");

    if (leave) {
        QTRY_VERIFY(!scene.room);
        if (step == kStepRepair) {
            QTRY_VERIFY_WITH_TIMEOUT(!scene.server.requestsTo(QStringLiteral("/mobi/verDb.php")).isEmpty(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(!scene.server.requestsTo(QStringLiteral("/installnew_LCYS.zip")).isEmpty(), 30000);
            QCOMPARE(scene.server.requestsTo(QStringLiteral("/mobi/verDb.php")).size(), 1);
            QTRY_VERIFY_WITH_TIMEOUT(scene.owner->mainWidget() != scene.window.data(), 30000);
            QVERIFY(RoomScene::bankReplaced());
            // The refused step stayed refused.
            QCOMPARE(ConfigFile::value(QStringLiteral("Data/DBPath")), path);
        } else if (step == kStepDownload) {
            QTRY_VERIFY_WITH_TIMEOUT(!scene.server.requestsTo(QStringLiteral("/installnew_waike.zip")).isEmpty(), 30000);
            QTRY_COMPARE(ConfigFile::value(QStringLiteral("Data/DBPath")), QStringLiteral("data/installnew_waike"));
            QCOMPARE(scene.server.requestsTo(QStringLiteral("/installnew_waike.zip")).size(), 1);
        }
        else if (step == kStepSwitch)
            QTRY_COMPARE(ConfigFile::value(QStringLiteral("Data/DBPath")), RoomScene::installedSubject());
        else
            QTRY_VERIFY(scene.window->isExiting() && !scene.window->isVisible());
        if (step == kStepSwitch || step == kStepDownload) {
            QTRY_VERIFY_WITH_TIMEOUT(scene.owner->mainWidget() != scene.window.data(), 30000);
            // No repair replaced either bank.
            QVERIFY(!QFileInfo::exists(QFileInfo(bankFile).dir().filePath(QStringLiteral("BKMedicalDB.db"))));
            QVERIFY(!RoomScene::bankReplaced());
        }
        // The repaired bank, or the subject's bank left, holds what was
        // written while the question waited.
        if (step != kStepLeave)
            QCOMPARE(studentData(bankFile, question), written);
        return;
    }

    // Nothing replaced: the room, the bank, the subject and the program as
    // they were.
    if (step == kStepDownload) {
        // Told on the row, now offered for 学习.
        QTRY_COMPARE(scene.row(QStringLiteral("外科学"))->buttonText(), QStringLiteral("学习"));
        QCOMPARE(scene.dialog->findChild<QTreeWidget*>()->topLevelItem(0)->child(0)->child(0)->data(0, Qt::AccessibleDescriptionRole).toString(),
                 ExamRooms::stayedText());
    } else {
        QTRY_COMPARE(heardIn(scene.dialog), ExamRooms::stayedText());
    }
    QCOMPARE(hides.count, 0);
    QVERIFY(scene.room && scene.room->isVisible());
    QCOMPARE(scene.room->answeredCount(), 1);
    QVERIFY(!RoomScene::bankReplaced());
    QCOMPARE(ConfigFile::value(QStringLiteral("Data/DBPath")), path);
    QCOMPARE(scene.owner->mainWidget(), scene.window.data());
    QVERIFY(scene.window->isVisible() && !scene.window->isExiting());
    QCOMPARE(studentData(bankFile, question), written);
    // Seen too, where the step shows its state.
    if (auto* repair = qobject_cast<DataRecoveryWidget*>(scene.dialog.data())) {
        QCOMPARE(repair->statusText(), ExamRooms::stayedText());
        QCOMPARE(repair->buttonText(), QStringLiteral("重新尝试"));
        QVERIFY(!QFileInfo::exists(DataRecoveryWidget::workFolder()));
    }
    if (auto* chooser = qobject_cast<SelectSubjectsDialog*>(scene.dialog.data())) {
        QCOMPARE(chooser->titleText(), ExamRooms::stayedText());
        // The list has a current row that holds why: Enter on it never
        // falls through to the window's 关闭.
        auto* tree = chooser->findChild<QTreeWidget*>();
        QVERIFY(tree && tree->currentItem());
        QCOMPARE(tree->currentItem()->data(0, Qt::AccessibleDescriptionRole).toString(), ExamRooms::stayedText());
    }
    if (step == kStepLeave) {
        QWidget* notice = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->windowTitle() == ExamRooms::stayedText())
                notice = top;
        }
        QVERIFY2(notice, "the reason is not shown over the main window");
    }
}

void TstRoomAndBankSteps::failedStepNeverAsks_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("told");

    const QString refused = NetworkFailureText::sentence(QNetworkReply::ConnectionRefusedError);
    const QString cut = NetworkFailureText::sentence(QNetworkReply::RemoteHostClosedError);
    const QString late = NetworkFailureText::sentence(QNetworkReply::TimeoutError);
    const QString download = QStringLiteral("下载科目失败：");
    QTest::newRow("数据修复, server stopped before") << kStepRepair << "stopped" << refused;
    QTest::newRow("数据修复, dropped during") << kStepRepair << "drop" << cut;
    QTest::newRow("数据修复, stalled during") << kStepRepair << "stall" << late;
    QTest::newRow("下载, server stopped before") << kStepDownload << "stopped" << download + refused;
    QTest::newRow("下载, dropped during") << kStepDownload << "drop" << download + cut;
    QTest::newRow("下载, stalled during") << kStepDownload << "stall" << download + late;
}

// A step whose download fails never asks the room: the room keeps its
// paper and answers, the bank and the subject stay, and the step says why.
void TstRoomAndBankSteps::failedStepNeverAsks()
{
    QFETCH(QString, step);
    QFETCH(QString, fault);
    QFETCH(QString, told);
    RoomScene scene;
    scene.start();
    if (QTest::currentTestFailed())
        return;
    const QString path = ConfigFile::value(QStringLiteral("Data/DBPath"));
    const QString package = step == kStepRepair ? QStringLiteral("/installnew_LCYS.zip")
                                                : QStringLiteral("/installnew_waike.zip");
    if (fault == QLatin1String("stopped")) {
        scene.beforePress = [&scene] { scene.server.stop(); };
    } else if (fault == QLatin1String("drop")) {
        scene.server.route("GET", package, HttpStandIn::Reply::drop());
    } else {
        // Part of the package, then nothing more.
        scene.stallMs = 1500;
        scene.server.route("GET", package,
                           HttpStandIn::Reply::stallAfter("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nPK"));
    }

    scene.startStep(step);
    if (QTest::currentTestFailed())
        return;
    if (auto* repair = qobject_cast<DataRecoveryWidget*>(scene.dialog.data())) {
        QTRY_COMPARE_WITH_TIMEOUT(repair->buttonText(), QStringLiteral("重新尝试"), 30000);
        QCOMPARE(repair->statusText(), told);
    }
    if (auto* chooser = qobject_cast<SelectSubjectsDialog*>(scene.dialog.data())) {
        QTRY_COMPARE_WITH_TIMEOUT(chooser->titleText(), told, 30000);
        QVERIFY(!chooser->isDownloading());
        QCOMPARE(scene.row(QStringLiteral("外科学"))->buttonText(), QStringLiteral("下载"));
    }
    if (fault != QLatin1String("stopped"))
        QVERIFY(!scene.server.requestsTo(package).isEmpty());
    QVERIFY(!leaveQuestion());
    QVERIFY(scene.room && scene.room->isVisible());
    QCOMPARE(scene.room->answeredCount(), 1);
    QVERIFY(!RoomScene::bankReplaced());
    QCOMPARE(ConfigFile::value(QStringLiteral("Data/DBPath")), path);
    QCOMPARE(scene.owner->mainWidget(), scene.window.data());
}

void TstRoomAndBankSteps::stepBoundToFailKeepsTheRoom_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("told");

    QTest::newRow("数据修复, offline") << kStepRepair << true << QStringLiteral("无法连接网络，请检查网络设置后再试。");
    QTest::newRow("数据修复, disk full") << kStepRepair << false
                                      << QStringLiteral("数据修复失败：磁盘空间不足，题库没有改动。请释放磁盘空间后重试。");
    QTest::newRow("下载, disk full") << kStepDownload << false
                                   << QStringLiteral("下载科目失败：磁盘空间不足，请释放磁盘空间后重试。");
}

// A step that can see it will fail says so before it asks the room: the
// room is not asked, and keeps its paper.
void TstRoomAndBankSteps::stepBoundToFailKeepsTheRoom()
{
    QFETCH(QString, step);
    QFETCH(bool, offline);
    QFETCH(QString, told);
    RoomScene scene;
    scene.start();
    if (QTest::currentTestFailed())
        return;
    if (offline)
        QVERIFY(ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), QString()));
    else
        FreeSpace::setMeasure([](const QString&) { return qint64(0); });

    scene.startStep(step);
    if (QTest::currentTestFailed())
        return;
    if (auto* repair = qobject_cast<DataRecoveryWidget*>(scene.dialog.data()))
        QTRY_COMPARE(repair->statusText(), told);
    if (auto* chooser = qobject_cast<SelectSubjectsDialog*>(scene.dialog.data()))
        QTRY_COMPARE(chooser->titleText(), told);
    QCOMPARE(heardIn(scene.dialog), told);
    QVERIFY(!leaveQuestion());
    QVERIFY(scene.room && scene.room->isVisible());
    QCOMPARE(scene.room->answeredCount(), 1);
    QVERIFY(scene.server.requestsTo(QStringLiteral("/installnew_waike.zip")).isEmpty());
    QVERIFY(scene.server.requestsTo(QStringLiteral("/installnew_LCYS.zip")).isEmpty());
}

QTEST_MAIN(TstRoomAndBankSteps)
#include "tst_roomandbanksteps.moc"

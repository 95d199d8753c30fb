// Pages 5, 6 and 11 in the real main window on the sample bank, each
// starting one exam in the exam room.
#include "ExamInstaller.h"
#include "ExamRoomOpener.h"
#include "MainWidget.h"
#include "MainWindowFixture.h"
#include "NewTalkExamForm.h"
#include "PracticeInstaller.h"
#include "SampleBank.h"
#include "SimulatedExaminatinWidget.h"
#include "SqliteClass.h"
#include "TalkLoginDialog.h"
#include "TalkWelcomeDialog.h"
#include "TalkWidget.h"
#include "TestStore.h"
#include "YaTiCell.h"
#include "YaTiWidget.h"

#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// Each test runs between init(), which builds a fresh main-window fixture and then sets up
// practice and exam on the shared store, and cleanup(), which takes the windows down before that
// fixture.
class TstExamPagesRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachPageStartsAnExam();
    void examRoomOnASmallScreen_data();
    void examRoomOnASmallScreen();

private:
    // The one exam-room window once its paper is ready; null otherwise.
    NewTalkExamForm* readyExamRoom();
    void closeExamRoom();

    // Made anew in init() and dropped last in cleanup(), so it outlasts the windows a test opened.
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TstExamPagesRoad::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstExamPagesRoad::init()
{
    m_fixture.reset(new MainWindowFixture(QStringLiteral("[Remove]\r\nType=2\r\n")));
    PracticeInstaller::install(*TestStore::shared());
    ExamInstaller::install(*TestStore::shared());
}

void TstExamPagesRoad::cleanup()
{
    // QtTest runs cleanup() after a failed check too, so a room left open halfway through a test
    // is closed here before the next one searches for its own.
    closeExamRoom();
    MainWindowFixture::closeOtherWindows();
    m_fixture.reset();
}

// Polls the application's top-level windows for up to 30 seconds, because the room is a window of
// its own and draws its paper after the click has returned. A room that exists but never gets
// ready also gives null.
NewTalkExamForm* TstExamPagesRoad::readyExamRoom()
{
    NewTalkExamForm* room = nullptr;
    const bool ready = QTest::qWaitFor(
        [&room] {
            // Cleared on each poll, so a room deleted since the last one leaves no dangling
            // pointer behind.
            room = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<NewTalkExamForm*>(w))
                    room = found;
            }
            return room && room->isReady();
        },
        30000);
    return ready ? room : nullptr;
}

void TstExamPagesRoad::closeExamRoom()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<NewTalkExamForm*>(w))
            w->close();
    }
    // A closed room is deleted through a posted event. Delivering it here removes the room at
    // once, so the next readyExamRoom() cannot find the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstExamPagesRoad::eachPageStartsAnExam()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);

    // Page 5: the mock exam of the sample bank's chosen chapters.
    window->receiveButtonSlot(5);
    auto* setup = qobject_cast<SimulatedExaminatinWidget*>(window->page(5));
    QVERIFY(setup && setup->isVisible());
    // The set-up page loads in the background, so the start button is clicked only after loading
    // has ended.
    QVERIFY(QTest::qWaitFor([setup] { return !setup->isLoading(); }, 30000));
    QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("pushButton_startExam")), Qt::LeftButton);
    NewTalkExamForm* room = readyExamRoom();
    QVERIFY(room);
    // The mode tells the three roads apart: 1 from page 5, 0 from page 6, 2 from page 11.
    QCOMPARE(room->paperMode(), 1);
    QVERIFY(room->totalCount() > 0);
    // The store's open flag must be up while the room stands and down again after closeExamRoom().
    QVERIFY(TestStore::shared()->isTalkExamOpen());
    closeExamRoom();
    QVERIFY(!TestStore::shared()->isTalkExamOpen());

    // Page 6: welcome and login screens, then a dialogue paper of kind 2.
    window->receiveButtonSlot(6);
    auto* talk = qobject_cast<TalkWidget*>(window->page(6));
    QVERIFY(talk && talk->isVisible());
    // The three clicks have to come in this order: the page's button, then the welcome screen's
    // login button, then the login screen's start button.
    QTest::mouseClick(talk->findChild<QPushButton*>(QStringLiteral("btn_machine")), Qt::LeftButton);
    QTest::mouseClick(talk->welcomeScreen()->findChild<QPushButton*>(QStringLiteral("btn_login")), Qt::LeftButton);
    QTest::mouseClick(talk->loginScreen()->findChild<QPushButton*>(QStringLiteral("btn_beginmachine")),
                      Qt::LeftButton);
    room = readyExamRoom();
    QVERIFY(room);
    QCOMPARE(room->paperMode(), 0);
    QCOMPARE(room->talkExamKind(), 2);
    closeExamRoom();

    // Page 11: the predicted papers, the first one opened by its button.
    window->receiveButtonSlot(11);
    auto* papers = qobject_cast<YaTiWidget*>(window->page(11));
    QVERIFY(papers && papers->isVisible());
    QCOMPARE(papers->table()->rowCount(), 2);
    // Each paper is a widget set into the table, so the start button is looked up inside the cell
    // of row 0, not in the whole page.
    auto* first = qobject_cast<YaTiCell*>(papers->table()->cellWidget(0, 0));
    QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("pushButton_startquestion")), Qt::LeftButton);
    room = readyExamRoom();
    QVERIFY(room);
    QCOMPARE(room->paperMode(), 2);
    QVERIFY(room->totalCount() > 0);
}

// The frame needs room beyond 1024×700. At 1024×768 the height has 68 to spare but the width
// nothing, so the answer is maximised; at 1280×770 there is space both ways and it is not.
void TstExamPagesRoad::examRoomOnASmallScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<bool>("maximised");
    QTest::newRow("1024x700") << QRect(0, 0, 1024, 700) << true;
    QTest::newRow("1024x768 with a panel") << QRect(0, 0, 1024, 738) << true;
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << true;
    QTest::newRow("1280x800 with a panel") << QRect(0, 30, 1280, 770) << false;
    QTest::newRow("1366x768") << QRect(0, 0, 1366, 768) << false;
    QTest::newRow("800x600") << QRect(0, 0, 800, 600) << true;
}

// The exam room is 1024×700 inside its frame: on a screen that cannot hold
// it with the frame it opens maximised, with 交卷 and the clock on screen.
void TstExamPagesRoad::examRoomOnASmallScreen()
{
    QFETCH(QRect, available);
    QFETCH(bool, maximised);
    QCOMPARE(ExamRoomOpener::opensMaximised(QSize(1024, 700), available), maximised);
    // Every row checks the rule by numbers; only the 800×600 row goes on to open a real room, as
    // it matches the screen the test runs on.
    if (QString::fromLatin1(QTest::currentDataTag()) != QLatin1String("800x600"))
        return;

    // The offscreen screen is 800×600.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(ExamRoomOpener::opensMaximised(QSize(1024, 700), screen));
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    window->receiveButtonSlot(5);
    auto* setup = qobject_cast<SimulatedExaminatinWidget*>(window->page(5));
    QVERIFY(setup && QTest::qWaitFor([setup] { return !setup->isLoading(); }, 30000));
    QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("pushButton_startExam")), Qt::LeftButton);
    NewTalkExamForm* room = readyExamRoom();
    QVERIFY(room);
    QVERIFY(room->isMaximized());
    // frameGeometry() counts the window frame as well, so a title bar pushed off the screen fails
    // here too.
    QVERIFY2(screen.contains(room->frameGeometry()), qPrintable(QStringLiteral("%1x%2").arg(room->width()).arg(room->height())));
    for (const char* name : {"btn_last", "btn_next", "pushButton_2"}) {
        auto* button = room->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY(button);
        // A button's position is relative to its parent widget; mapTo() turns its corner into the
        // room's coordinates before the rectangles are compared.
        QVERIFY2(room->rect().contains(QRect(button->mapTo(room, QPoint(0, 0)), button->size())), name);
    }
}

QTEST_MAIN(TstExamPagesRoad)
#include "tst_exampagesroad.moc"

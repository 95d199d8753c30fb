// Pages 5, 6 and 11 in the real main window on the sample bank, each
// starting one exam in the exam room.
#include "ExamInstaller.h"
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
#include "YaTiCell.h"
#include "YaTiWidget.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

class TstExamPagesRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachPageStartsAnExam();

private:
    // The one exam-room window once its paper is ready; null otherwise.
    NewTalkExamForm* readyExamRoom();
    void closeExamRoom();

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TstExamPagesRoad::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstExamPagesRoad::init()
{
    m_fixture.reset(new MainWindowFixture(QStringLiteral("[Remove]\r\nType=2\r\n")));
    PracticeInstaller::install();
    ExamInstaller::install();
}

void TstExamPagesRoad::cleanup()
{
    closeExamRoom();
    MainWindowFixture::closeOtherWindows();
    m_fixture.reset();
}

NewTalkExamForm* TstExamPagesRoad::readyExamRoom()
{
    NewTalkExamForm* room = nullptr;
    const bool ready = QTest::qWaitFor(
        [&room] {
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
    QVERIFY(QTest::qWaitFor([setup] { return !setup->isLoading(); }, 30000));
    QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("pushButton_startExam")), Qt::LeftButton);
    NewTalkExamForm* room = readyExamRoom();
    QVERIFY(room);
    QCOMPARE(room->paperMode(), 1);
    QVERIFY(room->totalCount() > 0);
    QVERIFY(SqliteClass::getInstance()->isTalkExamOpen());
    closeExamRoom();
    QVERIFY(!SqliteClass::getInstance()->isTalkExamOpen());

    // Page 6: welcome and login screens, then a dialogue paper of kind 2.
    window->receiveButtonSlot(6);
    auto* talk = qobject_cast<TalkWidget*>(window->page(6));
    QVERIFY(talk && talk->isVisible());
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
    auto* first = qobject_cast<YaTiCell*>(papers->table()->cellWidget(0, 0));
    QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("pushButton_startquestion")), Qt::LeftButton);
    room = readyExamRoom();
    QVERIFY(room);
    QCOMPARE(room->paperMode(), 2);
    QVERIFY(room->totalCount() > 0);
}

QTEST_MAIN(TstExamPagesRoad)
#include "tst_exampagesroad.moc"

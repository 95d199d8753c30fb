// The dialogue-exam entry: the warning line and the title choice by edition
// code, the road through the welcome and login screens, and the
// one-exam-window refusal at both of its checks, and the login screen's
// pictures read by their texts without a change to what they show.
#include "EditionCode.h"
#include "ExamPagesFixture.h"
#include "MyMessageBox.h"
#include "RadioExamForm.h"
#include "SqliteClass.h"
#include "TalkLoginDialog.h"
#include "TalkWelcomeDialog.h"
#include "TalkWidget.h"
#include "TempProgramFolder.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace ExamPagesFixture;

namespace {

// Set on the page and compared again in the recorded exam start, which shows that the colour is
// handed on unchanged.
const QString kColour = QStringLiteral("255,127,167,255");

// A missing button is recorded as a failure, but QVERIFY2 returns only from this helper, so the
// calling test goes on to its next line. The parent must not be null.
void click(QWidget* parent, const char* name)
{
    auto* button = parent->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TstTalkEntry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editionCodes_data();
    void editionCodes();
    void titleChoiceStartsTheChosenKind_data();
    void titleChoiceStartsTheChosenKind();
    void cancelledTitleChoiceClosesTheLogin();
    void reloginReturnsToTheSameWelcome();
    void oneExamWindowAtEitherCheck();
    void loginPicturesReadAsTheyShow();

private:
    // A page on the road up to the login screen.
    TalkWidget* pageAtLogin();

    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<TalkWidget> m_page;
};

// After recordExamRooms() each exam start can be read from opened(), with its entry, kind, colour
// and window. The tests judge a start by that list.
void TstTalkEntry::init()
{
    m_folder = openSampleBank();
    QVERIFY(m_folder);
    recordExamRooms();
}

// Title choices and exam windows are top-level widgets, so they are taken down separately from the
// page. The pending deletions run before the bank is closed, and the bank is closed before its
// folder goes.
void TstTalkEntry::cleanup()
{
    m_page.reset();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<RadioExamForm*>(w))
            w->close();
    }
    for (const Opened& o : opened())
        delete o.window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    closeBank();
    m_folder.reset();
}

// Walks the real buttons from the page to the welcome screen and on to the login screen. It
// returns null as soon as a screen is not in the expected state, because QVERIFY cannot be used in
// a function that returns a value; callers must check the result.
TalkWidget* TstTalkEntry::pageAtLogin()
{
    m_page.reset(new TalkWidget(store(), nullptr));
    m_page->setSkinColor(kColour);
    click(m_page.get(), "btn_machine");
    if (!m_page->welcomeScreen() || !m_page->welcomeScreen()->isVisible())
        return nullptr;
    click(m_page->welcomeScreen(), "btn_login");
    // Logging in has to swap the screens: the welcome screen hidden and the login screen shown,
    // not both at once.
    if (m_page->welcomeScreen()->isVisible() || !m_page->loginScreen() || !m_page->loginScreen()->isVisible())
        return nullptr;
    return m_page.get();
}

// The code is compared as a whole and with its case: "H" asks for a title, while "h" and "HX" do
// not. The warning line and the title choice are independent, as "L" has only the first and "C"
// only the second.
void TstTalkEntry::editionCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<bool>("asksTitle");
    QTest::newRow("H") << "H" << false << true;
    QTest::newRow("lower-case h") << "h" << false << false;
    QTest::newRow("longer HX") << "HX" << false << false;
    QTest::newRow("L") << "L" << true << false;
    QTest::newRow("C") << "C" << false << true;
    QTest::newRow("empty") << "" << false << false;
}

void TstTalkEntry::editionCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, warning);
    QFETCH(bool, asksTitle);
    // The code goes into the bank before the page is built, and reading it back confirms that the
    // page will meet the code under test.
    setEditionCode(code);
    QCOMPARE(EditionCode::read(store()), code);

    TalkWidget* page = pageAtLogin();
    QVERIFY(page);
    // The test never shows the page itself, and isVisible() is false for a child of a hidden
    // window. isVisibleTo() asks whether the label would show if the page did.
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("label_dbtype"))->isVisibleTo(page), warning);

    click(page->loginScreen(), "btn_beginmachine");
    // With a title choice, the login screen stays open and no exam starts until the choice is
    // confirmed. Without one, the same click starts the exam at once and closes the login screen.
    if (asksTitle) {
        QVERIFY(page->loginScreen()->titleChoice());
        QVERIFY(page->loginScreen()->titleChoice()->isVisible());
        QVERIFY(page->loginScreen()->isVisible());
        QVERIFY(opened().isEmpty());
    } else {
        QVERIFY(!page->loginScreen()->titleChoice());
        QCOMPARE(opened().size(), 1);
        QCOMPARE(opened().first().entry, QStringLiteral("talk"));
        // Kind 2 is what a start without a title choice passes on; the two radio buttons give 0
        // and 1.
        QCOMPARE(opened().first().kind, 2);
        QCOMPARE(opened().first().colour, kColour);
        QVERIFY(!page->loginScreen()->isVisible());
        QCOMPARE(page->examWindow(), opened().first().window.data());
    }
}

void TstTalkEntry::titleChoiceStartsTheChosenKind_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("kind");
    QTest::newRow("senior") << "radioButton_1" << 0;
    QTest::newRow("deputy senior") << "radioButton_2" << 1;
}

void TstTalkEntry::titleChoiceStartsTheChosenKind()
{
    QFETCH(QString, radio);
    QFETCH(int, kind);
    setEditionCode(QStringLiteral("H"));
    TalkWidget* page = pageAtLogin();
    QVERIFY(page);
    click(page->loginScreen(), "btn_beginmachine");
    // The QPointer turns null when the form is destroyed, so after the deferred deletions have run
    // the test can tell a deleted form from a merely hidden one.
    QPointer<RadioExamForm> choice = page->loginScreen()->titleChoice();
    QVERIFY(choice);
    choice->findChild<QRadioButton*>(radio)->setChecked(true);
    click(choice, "pushButton_ok");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!choice);
    QCOMPARE(opened().size(), 1);
    QCOMPARE(opened().first().kind, kind);
    QVERIFY(!page->loginScreen()->isVisible());
}

// The code "Q" also leads to the title choice. Cancelling it counts as leaving the login: the
// screen closes and no exam is recorded.
void TstTalkEntry::cancelledTitleChoiceClosesTheLogin()
{
    setEditionCode(QStringLiteral("Q"));
    TalkWidget* page = pageAtLogin();
    QVERIFY(page);
    click(page->loginScreen(), "btn_beginmachine");
    click(page->loginScreen()->titleChoice(), "pushButton_cancel");
    QVERIFY(opened().isEmpty());
    QVERIFY(!page->loginScreen()->isVisible());
}

void TstTalkEntry::reloginReturnsToTheSameWelcome()
{
    TalkWidget* page = pageAtLogin();
    QVERIFY(page);
    TalkWelcomeDialog* welcome = page->welcomeScreen();
    auto* number = welcome->findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    // The typed number serves as a witness. It survives only if the same welcome screen is shown
    // again rather than a new one built, which the pointer comparison below also checks.
    number->setText(QStringLiteral("2002"));
    click(page->loginScreen(), "btn_relogin");
    QVERIFY(!page->loginScreen()->isVisible());
    QCOMPARE(page->welcomeScreen(), welcome);
    QVERIFY(welcome->isVisible());
    QCOMPARE(number->text(), QStringLiteral("2002"));
    // Closing by the frame only hides the screen.
    welcome->close();
    QVERIFY(!welcome->isVisible());
    // The entry button must bring back the hidden screen, again as the same object.
    click(page, "btn_machine");
    QCOMPARE(page->welcomeScreen(), welcome);
    QVERIFY(welcome->isVisible());
}

void TstTalkEntry::oneExamWindowAtEitherCheck()
{
    setEditionCode(QStringLiteral("H"));
    TalkWidget* page = pageAtLogin();
    QVERIFY(page);
    // Two title choices; the first starts the exam, the second is refused.
    click(page->loginScreen(), "btn_beginmachine");
    // The title choice does not block the login screen, so the start button can be pressed again.
    // titleChoice() then gives the newer form, and the first one must be remembered here.
    QPointer<RadioExamForm> first = page->loginScreen()->titleChoice();
    click(page->loginScreen(), "btn_beginmachine");
    QPointer<RadioExamForm> second = page->loginScreen()->titleChoice();
    QVERIFY(first && second && first != second);
    // The first confirmation opens the exam. The second form passed its opening before any exam
    // existed, so the refusal has to come from a check made when it is confirmed.
    click(first, "pushButton_ok");
    QCOMPARE(opened().size(), 1);
    click(second, "pushButton_ok");
    QCOMPARE(opened().size(), 1);
    MyMessageBox* box = page->messages().box();
    QVERIFY(box && box->isVisible());
    QCOMPARE(messageOf(box), QStringLiteral("不能同时打开两个考试窗口."));
    // The box is only hidden, and the same pointer is tested again below: the page uses one
    // message box for both refusals.
    box->hide();

    // The entry button itself refuses while the window is open.
    page->welcomeScreen()->hide();
    // The welcome screen was hidden just before, so if it were visible after this click the entry
    // button would have let the student through.
    click(page, "btn_machine");
    QVERIFY(!page->welcomeScreen()->isVisible());
    QVERIFY(box->isVisible());
}

QTEST_MAIN(TstTalkEntry)
#include "tst_talkentry.moc"

void TstTalkEntry::loginPicturesReadAsTheyShow()
{
    TalkWidget* page = pageAtLogin();
    QVERIFY(page);
    TalkLoginDialog* login = page->loginScreen();
    QStringList names;
    // The captions share one object name, so findChildren() collects them from the whole login
    // screen. Their text is read from the accessible name, which is what a screen reader is given.
    const QList<QLabel*> captions = login->findChildren<QLabel*>(QStringLiteral("pictureCaption"));
    for (QLabel* caption : captions)
        names << caption->accessibleName();
    // Each wanted text must be among the captions; further captions are allowed. On a failure the
    // message lists all the names found, joined by a bar.
    for (const QString& wanted : {QStringLiteral("姓名：测试考生"), QStringLiteral("准考证号：1001"),
                                  QStringLiteral("考场：第一试室"), QStringLiteral("座位号：1"),
                                  QStringLiteral("操作说明")}) {
        QVERIFY2(names.contains(wanted), qPrintable(names.join(QLatin1Char('|'))));
    }
    // The candidate's name is repeated in the start button's description, so it can be heard from
    // the button as well as from the captions.
    QVERIFY(login->findChild<QPushButton*>(QStringLiteral("btn_beginmachine"))
                ->accessibleDescription()
                .contains(QStringLiteral("姓名：测试考生")));
    // Each panel looks the same with its captions as without them.
    for (const char* name : {"verticalWidget_2", "verticalWidget_3", "verticalWidget_4"}) {
        auto* panel = login->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(panel, name);
        // The first picture is taken with the captions in place, then only this panel's captions
        // are hidden for the second. The images are compared pixel by pixel, so a single differing
        // dot fails the test.
        const QImage with = panel->grab().toImage();
        for (QLabel* caption : captions) {
            if (panel->isAncestorOf(caption))
                caption->hide();
        }
        const QImage without = panel->grab().toImage();
        // All captions are shown again so that the next panel starts from the same state.
        for (QLabel* caption : captions)
            caption->show();
        QVERIFY2(with == without, name);
    }
}

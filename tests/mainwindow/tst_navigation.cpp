/*
 * Exercises the sidebar and its popup of further functions as live widgets over the sample bank.
 * Signal spies record which ids the entries send and which positions the slide reports. The slide
 * is either stepped by hand, calling the frame slots with 1 to 3, or left to its timeline and
 * awaited with the QTRY macros. The tests keep apart whether the sidebar counts as expanded,
 * whether it is still moving, and whether its handle is armed to open it on hover. A fresh bank is
 * opened before each test, because the popup depends on the outline stored there.
 */
#include <QtTest>

#include "ConfigFile.h"
#include "MoveFunctionsForm.h"
#include "NavigationForm.h"
#include "PushButton.h"
#include "SampleBank.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "WindowPlacement.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Stands in for the main window: the sidebar's popup wires itself to these.
class WindowStandIn : public QWidget
{
    Q_OBJECT
public:
    // Both lists keep the received codes in order of arrival, so a test can compare the whole
    // sequence and would notice a signal delivered twice.
    QList<int> pages;
    QList<int> functions;

public slots:
    void receiveButtonSlot(int index) { pages.append(index); }
    void receiveMoveFunctionOutOutline(int code) { functions.append(code); }
};

// Collects one argument from every recorded emission, as integers and in order. The slide signals
// carry the position in column 0 and the frame number in column 1, so the column must exist in the
// signal being watched.
QList<int> firstArguments(const QSignalSpy& spy, int column = 0)
{
    QList<int> values;
    for (const QList<QVariant>& call : spy)
        values.append(call.at(column).toInt());
    return values;
}
}

class TestNavigation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void buttonsSendTheirIds_data();
    void buttonsSendTheirIds();
    void homeButtonAfterConstruction();
    void slidePositions();
    void slideRunsOnItsTimeline();
    void expandAndCollapseWhenAlreadyThere();
    void hoverHandleOpensOncePerVisit();
    void openingFromTheHandleClicksNoEntry_data();
    void openingFromTheHandleClicksNoEntry();
    void tabOpensTheClosedSidebarForAWhile();
    void skins();
    void moreFunctionsPopup();
    void popupButtons_data();
    void popupButtons();
    void examGuideNeedsAnOutline_data();
    void examGuideNeedsAnOutline();

private:
    // Replaced by init before each test; the last folder lives until the test object itself is
    // destroyed.
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TestNavigation::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

// QtTest calls this before every test function and every data row. That lets
// examGuideNeedsAnOutline delete the outline or close the bank without affecting the row that
// follows.
void TestNavigation::init()
{
    // Every popup asks the bank for its outline: keep one open.
    m_folder.reset();  // its destructor restores the folder it replaced
    // Kept apart from the reset above because reset(new ...) builds the new object before it
    // destroys the old one, whose destructor would then undo the new folder's setup.
    m_folder.reset(new TempProgramFolder);
    QVERIFY(SampleBank::installInto(m_folder->path()));
    QCOMPARE(TestStore::shared()->openDB(m_folder->filePath(QStringLiteral("data")),
                                                ConfigFile::value(QStringLiteral("Data/DBKey")), 0), 2);
}

// Each row lists the buttons to click in order and the ids expected from them. The ids do not
// follow the position of the buttons: the last one carries 10, while 押题板 carries 11.
void TestNavigation::buttonsSendTheirIds_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("押题板 carries 11") << QStringList{QStringLiteral("pushButton_yati")} << QList<int>{11};
    QTest::newRow("错题重做 carries 2") << QStringList{QStringLiteral("pushButton_ErrorQuestion")} << QList<int>{2};
    QTest::newRow("last button") << QStringList{QStringLiteral("pushButton_xuexibaogao")} << QList<int>{10};
    // Clicking the entry that is already selected sends its id again, so a page can be asked for
    // twice in a row.
    QTest::newRow("selected button again") << QStringList{QStringLiteral("pushButton_Talk"), QStringLiteral("pushButton_Talk")}
                                           << QList<int>{6, 6};
    QTest::newRow("selection moves") << QStringList{QStringLiteral("pushButton_Collection"), QStringLiteral("pushButton_FindQuestion")}
                                     << QList<int>{3, 7};
}

void TestNavigation::buttonsSendTheirIds()
{
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, ids);
    NavigationForm sidebar(*TestStore::shared());
    QSignalSpy clicked(&sidebar, &NavigationForm::sendClickedButtonId);
    for (const QString& name : clicks)
        sidebar.findChild<PushButton*>(name)->click();
    QCOMPARE(firstArguments(clicked), ids);
    // Only the last click decides the selection: after 3 and 7 the current id is 7.
    QCOMPARE(sidebar.currentId(), ids.last());

    // The selected button shows its hover image for good; every other one
    // is back to its normal state.
    for (PushButton* button : sidebar.findChildren<PushButton*>()) {
        const bool selected = button->objectName() == clicks.last();
        // State 2 is the selected look and 0 the normal one. Looping over all the buttons also
        // proves that the previously selected entry was reset.
        QCOMPARE(button->state(), selected ? 2 : 0);
        QVERIFY(button->text().isEmpty());
        // Reached by Tab, never taken by a click.
        QCOMPARE(button->focusPolicy(), Qt::TabFocus);
    }
}

void TestNavigation::homeButtonAfterConstruction()
{
    NavigationForm sidebar(*TestStore::shared());
    QSignalSpy clicked(&sidebar, &NavigationForm::sendClickedButtonId);
    // Construction selects nothing and sends nothing; -1 stands for no entry until the first
    // click.
    QCOMPARE(sidebar.currentId(), -1);
    // The click helpers take the same route as a user's click: each one sends the button's id and
    // moves the selection, which is why the home button is back in state 0 at the end.
    sidebar.clickHomeButton();
    QCOMPARE(firstArguments(clicked), QList<int>{0});
    sidebar.clickExamQuestionsButton();
    QCOMPARE(firstArguments(clicked), (QList<int>{0, 1}));
    QCOMPARE(sidebar.findChild<PushButton*>(QStringLiteral("pushButton_HomePage"))->state(), 0);
    // The top band stays empty.
    for (const char* name : {"pushButton_login", "pushButton_many", "pushButton_username"})
        QVERIFY(sidebar.findChild<QPushButton*>(QLatin1String(name))->isHidden());
}

// Steps the slide by hand to pin its arithmetic. The distance of 200 is covered in three frames of
// 66 whole pixels, 198 in all, so opening goes from -200 over -134 and -68 to -2 and stops two
// pixels short of 0. Closing takes the same steps back from -2 to -200.
void TestNavigation::slidePositions()
{
    QWidget window;
    // The window is the parent and deletes the sidebar, so it is created with new and never
    // deleted here.
    NavigationForm* sidebar = new NavigationForm(*TestStore::shared(), &window);
    // Leaves 20 pixels of the sidebar in view at the left edge of the window.
    sidebar->setGeometry(20 - sidebar->width(), 0, sidebar->width(), 700);
    sidebar->updateSlideDistance();
    QCOMPARE(sidebar->slideDistance(), 200);
    QSignalSpy in(sidebar, &NavigationForm::sendHoverIn);
    QSignalSpy out(sidebar, &NavigationForm::sendHoverOut);

    for (int frame = 1; frame <= 3; ++frame)
        sidebar->SLOTTimerHoverIn(frame);
    QCOMPARE(firstArguments(in), (QList<int>{-134, -68, -2}));
    QCOMPARE(firstArguments(in, 1), (QList<int>{1, 2, 3}));
    QCOMPARE(sidebar->x(), -2);

    for (int frame = 1; frame <= 3; ++frame)
        sidebar->SLOTTimerHoverOut(frame);
    QCOMPARE(firstArguments(out), (QList<int>{-68, -134, -200}));
    QCOMPARE(sidebar->x(), -200);
    QCOMPARE(sidebar->y(), 0);
}

void TestNavigation::slideRunsOnItsTimeline()
{
    QWidget window;
    NavigationForm* sidebar = new NavigationForm(*TestStore::shared(), &window);
    sidebar->move(-200, 0);
    QSignalSpy in(sidebar, &NavigationForm::sendHoverIn);
    sidebar->expand();
    // The expanded flag changes as soon as the slide starts, not when it arrives. Code that needs
    // the final position has to look at isAnimating as well.
    QVERIFY(sidebar->isExpanded());
    QVERIFY(sidebar->isAnimating());
    QTRY_COMPARE(sidebar->x(), -2);
    QVERIFY(!sidebar->isAnimating());
    // The last emission carries frame 3, so the timeline ended on its final step.
    QCOMPARE(in.last().at(1).toInt(), 3);

    QSignalSpy out(sidebar, &NavigationForm::sendHoverOut);
    sidebar->collapse();
    QVERIFY(!sidebar->isExpanded());
    QTRY_COMPARE(sidebar->x(), -200);
    QCOMPARE(out.last().at(1).toInt(), 3);
}

// setExpanded sets the state without a slide. Calling expand or collapse in a state already
// reached must not start one either, but it still updates the arming: expand disarms the handle,
// collapse arms it.
void TestNavigation::expandAndCollapseWhenAlreadyThere()
{
    NavigationForm sidebar(*TestStore::shared());
    sidebar.setExpanded(true);
    sidebar.expand();
    QVERIFY(!sidebar.isHoverArmed());
    QVERIFY(!sidebar.isAnimating());

    sidebar.setExpanded(false);
    sidebar.collapse();
    QVERIFY(sidebar.isHoverArmed());
    QVERIFY(!sidebar.isAnimating());

    // Open without a slide having run: the close still has its timeline.
    sidebar.setExpanded(true);
    sidebar.collapse();
    QVERIFY(sidebar.isAnimating());
    QVERIFY(!sidebar.isExpanded());
}

// Follows the arming of the handle through one visit. Entering the handle opens the sidebar and
// disarms it, so a second entry after closing is ignored. Only when the pointer leaves the sidebar
// is the handle armed again, and hidden until the next entry.
void TestNavigation::hoverHandleOpensOncePerVisit()
{
    QWidget window;
    NavigationForm* sidebar = new NavigationForm(*TestStore::shared(), &window);
    sidebar->move(-200, 0);
    QPushButton* handle = sidebar->findChild<QPushButton*>(QStringLiteral("pushButton_hover"));
    // The events are sent straight to the widgets and handled before sendEvent returns, so this
    // test needs neither a visible window nor a real pointer.
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);

    QApplication::sendEvent(handle, &enter);
    QVERIFY(sidebar->isExpanded());
    QVERIFY(sidebar->isAnimating());
    QVERIFY(!sidebar->isHoverArmed());

    // A click on the handle closes it; entering again during the slide or
    // before the pointer has left the sidebar does nothing.
    handle->click();
    QVERIFY(!sidebar->isExpanded());
    QApplication::sendEvent(handle, &enter);
    QVERIFY(!sidebar->isExpanded());

    // Plays the closing frames directly, which brings the sidebar to its closed position without
    // waiting for the timeline.
    for (int frame = 1; frame <= 3; ++frame)
        sidebar->SLOTTimerHoverOut(frame);
    QApplication::sendEvent(sidebar, &leave);
    QVERIFY(handle->isHidden());
    QVERIFY(sidebar->isHoverArmed());
    QApplication::sendEvent(sidebar, &enter);
    QVERIFY(!handle->isHidden());
    QApplication::sendEvent(handle, &enter);
    QVERIFY(sidebar->isExpanded());
}

void TestNavigation::openingFromTheHandleClicksNoEntry_data()
{
    QTest::addColumn<bool>("byClick");  // else by the pointer reaching the handle
    QTest::newRow("pointer reaches the handle") << false;
    QTest::newRow("click on the handle") << true;
}

// Guards against a click aimed at the handle landing on an entry that has slid under the pointer.
// The point is kept in screen coordinates and stays put while the sidebar moves; clicks there are
// ignored until a click lands somewhere else.
void TestNavigation::openingFromTheHandleClicksNoEntry()
{
    QFETCH(bool, byClick);
    QWidget window;
    window.resize(1024, 700);
    auto* sidebar = new NavigationForm(*TestStore::shared(), &window);
    sidebar->setGeometry(NavigationForm::ClosedX, 0, sidebar->width(), window.height());
    sidebar->updateSlideDistance();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(sidebar, &NavigationForm::sendClickedButtonId);
    auto* handle = sidebar->findChild<QPushButton*>(QStringLiteral("pushButton_hover"));
    const QPoint aim = handle->mapToGlobal(handle->rect().center());
    // click() carries no position, so in that row the real cursor is the only thing that tells
    // where the pointer is.
    QCursor::setPos(aim);

    if (byClick) {
        handle->click();
    } else {
        // The three positions are relative to the handle, to the window and to the screen, in that
        // order.
        QEnterEvent enter(handle->mapFromGlobal(aim), window.mapFromGlobal(aim), aim);
        QApplication::sendEvent(handle, &enter);
    }
    QVERIFY(sidebar->isExpanded());
    // Looks the entry up afresh on each call, since the sidebar moves between calls. The result is
    // null when the widget at the point is not an entry.
    auto entryUnderAim = [&] { return qobject_cast<PushButton*>(window.childAt(window.mapFromGlobal(aim))); };
    // While it slides, whatever passes under the pointer is not pressed.
    QTRY_VERIFY(sidebar->x() > NavigationForm::ClosedX);
    // Whether an entry lies there in mid-slide depends on timing, so this click is optional. If it
    // is made, the empty spy further down shows that it was ignored too.
    if (PushButton* passing = entryUnderAim())
        QTest::mouseClick(passing, Qt::LeftButton, Qt::NoModifier, passing->mapFromGlobal(aim));
    QTRY_VERIFY(!sidebar->isAnimating());
    QCOMPARE(sidebar->x(), NavigationForm::OpenX);

    // Open: an entry has arrived under the pointer, and the click that was
    // meant for the handle does not open its page.
    PushButton* arrived = entryUnderAim();
    QVERIFY(arrived);
    QTest::mouseClick(arrived, Qt::LeftButton, Qt::NoModifier, arrived->mapFromGlobal(aim));
    QVERIFY(clicked.isEmpty());
    QCOMPARE(sidebar->currentId(), -1);

    // Once the pointer has moved on, the entry answers.
    const QPoint moved = aim + QPoint(40, 0);
    // The event goes straight to the same button, 40 pixels to the right of the first point. The
    // button is the same, so it is the changed position alone that makes it answer.
    QTest::mouseClick(arrived, Qt::LeftButton, Qt::NoModifier, arrived->mapFromGlobal(moved));
    QCOMPARE(firstArguments(clicked), QList<int>{arrived->id()});
    // Back at the first spot, it still answers: the aim has changed.
    QTest::mouseClick(arrived, Qt::LeftButton, Qt::NoModifier, arrived->mapFromGlobal(aim));
    QCOMPARE(clicked.size(), 2);

    // Closed again: the strip of the entries left in view opens the
    // sidebar, it does not open the page of the entry whose edge it is.
    sidebar->collapse();
    QTRY_VERIFY(!sidebar->isAnimating());
    // Takes a point 15 pixels in from the sidebar's right edge, inside the strip that remains
    // visible when closed. Its height is that of the aim, converted from screen to window
    // coordinates by subtracting the window's top.
    const QPoint strip = window.mapToGlobal(QPoint(sidebar->geometry().right() - 15, aim.y() - window.mapToGlobal(QPoint()).y()));
    auto* edge = qobject_cast<PushButton*>(window.childAt(window.mapFromGlobal(strip)));
    QVERIFY(edge);
    QTest::mouseClick(edge, Qt::LeftButton, Qt::NoModifier, edge->mapFromGlobal(strip));
    // The size is still 2 from the clicks above, so this click sent no id and only opened the
    // sidebar.
    QCOMPARE(clicked.size(), 2);
    QVERIFY(sidebar->isExpanded());
}

void TestNavigation::tabOpensTheClosedSidebarForAWhile()
{
    QWidget window;
    window.resize(1024, 700);
    // Created before the sidebar because Qt's default tab order follows the order of creation; Tab
    // from this box then leads into the entries.
    auto* box = new QLineEdit(&window);
    auto* sidebar = new NavigationForm(*TestStore::shared(), &window);
    sidebar->setGeometry(NavigationForm::ClosedX, 0, sidebar->width(), window.height());
    sidebar->updateSlideDistance();
    window.show();
    // Keyboard focus is given only within the active window, so the test waits for activation
    // before it sets the focus.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    // A focus that only arrives (the window's first) leaves it closed.
    QVERIFY(!sidebar->isExpanded());

    QTest::keyClick(box, Qt::Key_Tab);
    auto* home = sidebar->findChild<PushButton*>(QStringLiteral("pushButton_HomePage"));
    QCOMPARE(QApplication::focusWidget(), home);
    QVERIFY(sidebar->isExpanded());
    // Moving on to the next entry keeps the sidebar open, because the focus is still inside it.
    // This also makes two steps back necessary below: the first returns to the home entry, the
    // second to the box.
    QTest::keyClick(home, Qt::Key_Tab);
    QVERIFY(sidebar->isExpanded());
    // Back out of it: closed again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), box);
    QVERIFY(!sidebar->isExpanded());
}

// The handle's picture depends on both the skin and the expanded state. It changes at once with
// expand, collapse or setExpanded, so the style sheets are compared without waiting for the slide.
void TestNavigation::skins()
{
    NavigationForm sidebar(*TestStore::shared());
    QWidget* panel = sidebar.findChild<QWidget*>(QStringLiteral("widget_left"));
    QPushButton* handle = sidebar.findChild<QPushButton*>(QStringLiteral("pushButton_hover"));

    // Colour skin before any picture set: the form's arrow points out while
    // the sidebar is closed and back while it is open.
    const QString arrows = handle->styleSheet();
    QVERIFY(arrows.contains(QLatin1String("zhankaixiangyou.png")));
    sidebar.setSkinColor(QStringLiteral("80,153,2,255"));
    // The colour string is placed unchanged inside rgba(), so it has to hold four comma-separated
    // numbers.
    QCOMPARE(panel->styleSheet(), QStringLiteral("border-image: none;background-color:rgba(80,153,2,255);"));
    sidebar.expand();
    QVERIFY(handle->styleSheet().contains(QLatin1String("shouqixiangzuo.png")));
    // A style sheet may name a picture that does not exist without any check failing, so the
    // resource is loaded here as well.
    QVERIFY(!QPixmap(QStringLiteral(":/MenuIcon/images/MenuIcon/shouqixiangzuo.png")).isNull());
    sidebar.collapse();
    QCOMPARE(handle->styleSheet(), arrows);
    sidebar.setExpanded(true);
    QVERIFY(handle->styleSheet().contains(QLatin1String("shouqixiangzuo.png")));
    sidebar.setExpanded(false);
    QCOMPARE(handle->styleSheet(), arrows);

    // The folder and the word are joined to form the file names: "blue" gives blue_b.jpg for the
    // panel, blue_out.png for the handle while closed and blue_in.png while open.
    sidebar.setSkinImage(QStringLiteral(":/Skin/images/Skin/"), QStringLiteral("blue"));
    QCOMPARE(panel->styleSheet(), QStringLiteral("border-image: url(:/Skin/images/Skin/blue_b.jpg);"));
    QCOMPARE(handle->styleSheet(), QStringLiteral("QPushButton{border-image: url(:/Skin/images/Skin/blue_out.png); }"));
    sidebar.expand();
    QCOMPARE(handle->styleSheet(), QStringLiteral("QPushButton{border-image: url(:/Skin/images/Skin/blue_in.png); }"));
    sidebar.collapse();
    QCOMPARE(handle->styleSheet(), QStringLiteral("QPushButton{border-image: url(:/Skin/images/Skin/blue_out.png); }"));

    // A colour keeps the picture words for the handle.
    sidebar.setSkinColor(QStringLiteral("255,127,167,255"));
    QCOMPARE(panel->styleSheet(), QStringLiteral("border-image: none;background-color:rgba(255,127,167,255);"));
    sidebar.expand();
    // The colour replaced only the panel's picture; the handle still follows the last picture set.
    QCOMPARE(handle->styleSheet(), QStringLiteral("QPushButton{border-image: url(:/Skin/images/Skin/blue_in.png); }"));
}

void TestNavigation::moreFunctionsPopup()
{
    WindowStandIn window;
    window.resize(1024, 700);
    NavigationForm* sidebar = new NavigationForm(*TestStore::shared(), &window);
    // -2 is the position at which an opening slide ends, so the button is where a user would click
    // it.
    sidebar->setGeometry(-2, 0, sidebar->width(), 700);
    window.show();
    QPushButton* more = sidebar->findChild<QPushButton*>(QStringLiteral("pushButton_movefuntions"));
    QCOMPARE(more->focusPolicy(), Qt::TabFocus);

    more->click();
    MoveFunctionsForm* popup = sidebar->moveFunctions();
    QVERIFY(popup && popup->isVisible());
    // Having no parent makes the popup a window of its own, which is not clipped to the sidebar.
    QVERIFY(!popup->parent());
    // Beside the button, its bottom on the button's, and wholly on the
    // screen (this one is smaller than the window).
    const QPoint corner = more->mapToGlobal(QPoint(0, 0));
    const QRect available = WindowPlacement::availableFor(more);
    // For a button at (10, 600) measuring 200 by 40 and a popup 300 high, this gives (210, 340):
    // to the right of the button, both ending at 640.
    const QPoint wanted(corner.x() + more->width(), corner.y() + more->height() - popup->height());
    QCOMPARE(popup->pos(), WindowPlacement::inside(wanted, popup->size(), available));
    QVERIFY(available.contains(popup->geometry()));

    sidebar->closeMoveFunctions();
    QVERIFY(!popup->isVisible());
    more->click();
    // The popup is kept when it closes, and the same object is shown the next time.
    QCOMPARE(sidebar->moveFunctions(), popup);
    QVERIFY(popup->isVisible());

    // Its signals reach the window.
    popup->findChild<QPushButton*>(QStringLiteral("pushButton_about"))->click();
    // Choosing a function closes the popup, so it has to be opened again before the second choice.
    more->click();
    popup->findChild<QPushButton*>(QStringLiteral("pushButton_kaishizhinan"))->click();
    QCOMPARE(window.functions, QList<int>{4});
    // The exam guide arrives as page 12 on the slot for sidebar entries, not as a function code.
    QCOMPARE(window.pages, QList<int>{12});
}

void TestNavigation::popupButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("function");  // -1: the exam guide
    QTest::newRow("在线课程") << QStringLiteral("pushButton_zaixiankecheng") << 0;
    QTest::newRow("数据备份") << QStringLiteral("pushButton_4") << 1;
    QTest::newRow("意见反馈") << QStringLiteral("pushButton_Feedback") << 2;
    QTest::newRow("考试资讯") << QStringLiteral("pushButton_examabout") << 3;
    QTest::newRow("关于软件") << QStringLiteral("pushButton_about") << 4;
    QTest::newRow("数据修复") << QStringLiteral("pushButton_DataRecovery") << 5;
    // The guide has its own signal, so -1 is only a marker for the test and is never expected to
    // be sent.
    QTest::newRow("考试指南") << QStringLiteral("pushButton_kaishizhinan") << -1;
}

void TestNavigation::popupButtons()
{
    QFETCH(QString, button);
    QFETCH(int, function);
    MoveFunctionsForm popup(*TestStore::shared());
    popup.show();
    QSignalSpy functions(&popup, &MoveFunctionsForm::sendMoveFunctionOutOutline);
    QSignalSpy guide(&popup, &MoveFunctionsForm::sendExamOutline);
    // The function may open a modal dialog: the popup is gone by then.
    bool shownWhenChosen = true;
    // Sender and receiver share a thread, so the lambda runs during the emission and sees the
    // popup as a handler would. The flag starts as true, so a signal that never comes also fails
    // the check.
    connect(&popup, &MoveFunctionsForm::sendMoveFunctionOutOutline, &popup,
            [&] { shownWhenChosen = popup.isVisible(); });
    popup.findChild<QPushButton*>(button)->click();
    if (function >= 0) {
        QCOMPARE(firstArguments(functions), QList<int>{function});
        QVERIFY(guide.isEmpty());
        QVERIFY(!shownWhenChosen);
        QVERIFY(!popup.isVisible());
    } else {
        QCOMPARE(firstArguments(guide), QList<int>{12});
        QVERIFY(functions.isEmpty());
        QVERIFY(!popup.isVisible());
    }
    // Leaving closes it.
    popup.show();
    // The choice above had closed the popup, so it was shown again to make this event the only
    // cause of its closing.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&popup, &leave);
    QVERIFY(!popup.isVisible());
}

void TestNavigation::examGuideNeedsAnOutline_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<bool>("guide");
    QTest::newRow("outline rows") << QStringLiteral("sample") << true;
    QTest::newRow("empty outline") << QStringLiteral("empty") << false;
    // With the bank closed the rows cannot be counted; the guide is then hidden just as for an
    // outline without rows.
    QTest::newRow("count fails") << QStringLiteral("closed") << false;
}

// The bank is changed before the popup is built, because the guide button is already shown or
// hidden when the constructor returns.
void TestNavigation::examGuideNeedsAnOutline()
{
    QFETCH(QString, bank);
    QFETCH(bool, guide);
    SqliteClass* store = TestStore::shared();
    if (bank == QLatin1String("empty"))
        QCOMPARE(store->execSql(QStringLiteral("delete from examOutline")), 0);
    else if (bank == QLatin1String("closed"))
        store->closeDB();

    MoveFunctionsForm popup(*TestStore::shared());
    // isHidden tells whether a button was hidden on purpose. The popup is never shown here, so
    // isVisible would be false for every button.
    QCOMPARE(!popup.findChild<QPushButton*>(QStringLiteral("pushButton_kaishizhinan"))->isHidden(), guide);
    QVERIFY(popup.findChild<QPushButton*>(QStringLiteral("pushButton_set"))->isHidden());
    for (const char* name : {"pushButton_zaixiankecheng", "pushButton_4", "pushButton_DataRecovery",
                             "pushButton_Feedback", "pushButton_examabout", "pushButton_about"})
        QVERIFY(!popup.findChild<QPushButton*>(QLatin1String(name))->isHidden());
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"

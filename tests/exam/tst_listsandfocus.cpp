// Lists and the focus, as a keyboard user and a screen reader meet them: the
// review pages' question lists are Tab stops whose arrows choose a question,
// only the object in focus is told to a reader, the exam room's answer card
// moves by rows as drawn and a graded paper keeps the focus on its question.
#include "AccessibleNames.h"
#include "ButtonRowInView.h"
#include "ChoiceDialog.h"
#include "ExamClock.h"
#include "ExamPagesFixture.h"
#include "ExamRoomFixture.h"
#include "FindQuestionWidget.h"
#include "FocusRing.h"
#include "HelpDialog.h"
#include "LabelForm.h"
#include "MainWidget.h"
#include "MainWindowFixture.h"
#include "NewTalkExamCell.h"
#include "NewTalkExamForm.h"
#include "PaperPart.h"
#include "QuestionCellForm.h"
#include "QuestionTypeTipDialog.h"
#include "QuestionTypeTipDialog3.h"
#include "ReviewBook.h"
#include "SampleBank.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "YaTiCell.h"
#include "StatusAnnouncer.h"
#include "TestStore.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ExamRoomFixture;

namespace {

bool tabTo(const QWidget* wanted)
{
    for (int i = 0; i < 200; ++i) {
        if (QApplication::focusWidget() == wanted)
            return true;
        if (!key(Qt::Key_Tab))
            return false;
    }
    return false;
}

QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    QAccessibleInterface* face = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no focus>");
}

// Focus events a reader was sent for a cell of a list that does not hold
// the focus.
QStringList g_strayFocus;

void recordFocus(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::Focus)
        return;
    auto* view = qobject_cast<QAbstractItemView*>(event->object());
    if (view && !view->hasFocus())
        g_strayFocus << QStringLiteral("%1(%2) cell %3")
                            .arg(QLatin1String(view->metaObject()->className()), view->objectName())
                            .arg(event->child());
}

} // namespace

class TstListsAndFocus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reviewListsByKeys_data();
    void reviewListsByKeys();
    void lettersOnAListAnswerNothing_data();
    void lettersOnAListAnswerNothing();
    void answerCardMovesByDrawnRows();
    void gradedQuestionHoldsTheFocus();
    void paperDescriptionTellsItsSecondPage();
    void focusFrameStandsOutOnAWindowsBackground();
    void focusFrameStandsOut_data();
    void focusFrameStandsOut();
    void pageChangesPassNoFocusThroughTheTitleBar();
    void homeTabOrderAsDrawn();
    void questionReachesConfirmInOneTab();
    void listsAndEntriesNamedForWhatTheyHold();
    void examClockToldByTheMinute();
    void answerButtonsNeverCutInHalf();
    void helpTextClearOfItsHeader();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TstListsAndFocus::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstListsAndFocus::init()
{
    m_fixture.reset(new MainWindowFixture);
    AccessibleNames::install();
    ExamPagesFixture::installStudyPages();
    g_strayFocus.clear();
}

void TstListsAndFocus::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    closeEverything();
    m_fixture.reset();
    TestStore::shared()->reviewBook().release();
}

void TstListsAndFocus::reviewListsByKeys_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("错题重做") << 2;
    QTest::newRow("我的收藏") << 3;
    QTest::newRow("学习笔记") << 4;
    QTest::newRow("温故知新") << 8;
}

// The list was no Tab stop, the question's scroll area was one where the
// arrows did nothing, and 温故知新 told a reader of a cell in focus while
// the focus was elsewhere.
void TstListsAndFocus::reviewListsByKeys()
{
    QFETCH(int, page);
    std::unique_ptr<MainWidget> owned = m_fixture->startedWindow();
    QVERIFY(owned);
    MainWidget* window = owned.get();
    // Three questions answered wrong, kept and noted.
    SqliteClass* store = TestStore::shared();
    for (int queId : {111001, 111002, 111003, 111004, 111005}) {
        QVERIFY(store->updateQueAnswer(queId, QStringLiteral("E"), QStringLiteral("2"), QStringLiteral("001")) >= 0);
        QVERIFY(store->updateQueFav(queId, 1) >= 0);
        QVERIFY(store->updateQueNote(queId, QStringLiteral("记一笔")) >= 0);
    }
    window->show();
    QVERIFY(activate(window));
    QAccessible::installUpdateHandler(recordFocus);
    QAccessible::setActive(true);
    const bool listening = QAccessible::isActive();

    window->receiveButtonSlot(page);
    QWidget* shown = window->page(page);
    QVERIFY(shown);
    auto* list = shown->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    auto* view = shown->findChild<ScrollAreaCellForm*>();
    QVERIFY(list && view);
    QTRY_VERIFY2(list->rowCount() >= 3 && view->currentCell(),
                 qPrintable(QStringLiteral("%1 rows, %2").arg(list->rowCount()).arg(view->currentCell() ? "a question" : "no question")));
    QTest::qWait(50);
    QTRY_COMPARE(view->currentCell()->accessibleName(), QStringLiteral("第1题"));

    // Tab comes to the list; the question's scroll area is no stop of its own.
    auto* area = view->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    QVERIFY(area);
    QCOMPARE(area->focusPolicy(), Qt::NoFocus);
    QVERIFY2(tabTo(list), "the question list is no Tab stop");
    QCOMPARE(list->currentRow(), 0);
    // Read by its text, without the blanks drawn before it.
    QVERIFY2(focusName() == QStringLiteral("题目列表") || !focusName().startsWith(QLatin1Char(' ')),
             qPrintable(focusName()));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 0);
    QVERIFY(cell);
    QVERIFY2(cell->text(QAccessible::Name).startsWith(QStringLiteral("[1]")), qPrintable(cell->text(QAccessible::Name)));

    // ↓ shows the next question beside, and the focus stays in the list.
    QVERIFY(key(Qt::Key_Down));
    QCOMPARE(list->currentRow(), 1);
    QTRY_COMPARE(view->currentCell()->accessibleName(), QStringLiteral("第2题"));
    QCOMPARE(QApplication::focusWidget(), list);
    QVERIFY(key(Qt::Key_Up));
    QTRY_COMPARE(view->currentCell()->accessibleName(), QStringLiteral("第1题"));
    QVERIFY(key(Qt::Key_Down));
    QTRY_COMPARE(view->currentCell()->accessibleName(), QStringLiteral("第2题"));

    // Enter goes into that question; Shift+Tab comes back to its row.
    QVERIFY(key(Qt::Key_Return));
    QVERIFY2(QApplication::focusWidget() == view->currentCell(),
             qPrintable(QStringLiteral("%1 %2").arg(QApplication::focusWidget()->metaObject()->className(), focusName())));
    QVERIFY(tabTo(list));
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(view->currentCell()->accessibleName(), QStringLiteral("第2题"));

    // → from the question moves on; the list follows without claiming the
    // focus, and a reader is told of no cell out of focus.
    QVERIFY(key(Qt::Key_Return));
    QVERIFY(key(Qt::Key_Right));
    QTRY_COMPARE(view->currentCell()->accessibleName(), QStringLiteral("第3题"));
    QTRY_COMPARE(QApplication::focusWidget(), view->currentCell());
    QTest::qWait(20);
    QVERIFY(!list->currentIndex().isValid());
    QVERIFY(list->item(2, 0)->isSelected());
    // 温故知新's current tab read as focused beside the question.
    for (QTabBar* bar : shown->findChildren<QTabBar*>()) {
        QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(bar)->child(bar->currentIndex());
        QVERIFY(tab && tab->state().selected);
        QVERIFY2(!tab->state().focused, qPrintable(tab->text(QAccessible::Name)));
    }
    // Seen where a bridge listens (not under the offscreen plugin).
    if (listening)
        QVERIFY2(g_strayFocus.isEmpty(), qPrintable(g_strayFocus.join(QLatin1Char('\n'))));
}

void TstListsAndFocus::lettersOnAListAnswerNothing_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("错题重做") << 2;
    QTest::newRow("我的收藏") << 3;
    QTest::newRow("学习笔记") << 4;
    QTest::newRow("温故知新") << 8;
    QTest::newRow("试题查找") << 7;
}

// A letter on a question list answered (or kept) the question shown beside
// it, unseen by a reader, and on 错题重做 took the page away; in the
// question itself the letters answer as before.
void TstListsAndFocus::lettersOnAListAnswerNothing()
{
    QFETCH(int, page);
    std::unique_ptr<MainWidget> owned = m_fixture->startedWindow();
    QVERIFY(owned);
    MainWidget* window = owned.get();
    SqliteClass* store = TestStore::shared();
    for (int queId : {111001, 111002, 111004}) {
        QVERIFY(store->updateQueAnswer(queId, QStringLiteral("E"), QStringLiteral("2"), QStringLiteral("001")) >= 0);
        QVERIFY(store->updateQueFav(queId, 1) >= 0);
        QVERIFY(store->updateQueNote(queId, QStringLiteral("记一笔")) >= 0);
    }
    const auto stored = [store] {
        QSqlQuery q(store->database());
        q.exec(QStringLiteral("select queId, userStatus, userAnswer, userFav, userNote from tQue order by queId"));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5").arg(q.value(0).toString(), q.value(1).toString(),
                                                       q.value(2).toString(), q.value(3).toString(),
                                                       q.value(4).toString());
        q.exec(QStringLiteral("select count(*) from tQueLog"));
        return rows.join(QLatin1Char(';')) + QStringLiteral(" log ") + (q.next() ? q.value(0).toString() : QString());
    };
    window->show();
    QVERIFY(activate(window));
    QWidget* shown = nullptr;
    if (page == 7) {
        shown = MainWindowFixture::searchFor(*window, QStringLiteral("钠泵每分解"));
    } else {
        window->receiveButtonSlot(page);
        shown = window->page(page);
    }
    QVERIFY(shown);
    auto* list = shown->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    auto* view = shown->findChild<ScrollAreaCellForm*>();
    QVERIFY(list && view);
    QTRY_VERIFY(list->rowCount() > 0);
    QVERIFY(tabTo(list));
    // The search opens its row by Enter and keeps the focus on it.
    if (page == 7)
        QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(view->currentCell() && view->currentCell()->isVisible());
    QPointer<QuestionCellForm> choice = qobject_cast<QuestionCellForm*>(view->currentCell());
    QVERIFY(choice);
    QCOMPARE(QApplication::focusWidget(), list);
    const int row = list->currentRow();
    const QString answer = choice->userAnswer();
    const QString before = stored();

    for (int code : {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_S, Qt::Key_1})
        QVERIFY(key(code));
    QCoreApplication::processEvents();
    QVERIFY(choice);
    QCOMPARE(choice->userAnswer(), answer);
    QCOMPARE(stored(), before);
    QCOMPARE(window->currentPageIndex(), page);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->currentRow(), row);

    // In the question a letter answers it.
    QVERIFY(tabTo(choice));
    QVERIFY(key(Qt::Key_A));
    QTRY_VERIFY2(choice->userAnswer().contains(QLatin1Char('A')), qPrintable(choice->userAnswer()));
    // Found by the search it is not stored; on the review pages it is.
    if (page != 7)
        QTRY_VERIFY(stored() != before);
}

// The answer card draws each part as a grid of its own: ↓ goes to the
// number drawn below, never over whole rows of other parts.
void TstListsAndFocus::answerCardMovesByDrawnRows()
{
    QVERIFY(openSampleBank(m_fixture->folder()));
    QVERIFY(TestStore::shared()->loadQueTypes() == 0);
    QList<PaperPart*> rows = mockRows({{1, 2}, {10, 1}, {11, 1}});
    NewTalkExamForm* room = readyMockRoom(rows);
    QVERIFY(room);
    QTest::qWait(50);

    QList<QPushButton*> numbers;
    for (NewTalkExamCell* part : room->cardParts()) {
        for (LabelForm* label : part->findChildren<LabelForm*>())
            numbers << label->findChild<QPushButton*>();
    }
    QVERIFY(numbers.size() >= 4);
    numbers.at(1)->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("第2题"));
    QVERIFY(key(Qt::Key_Down));
    QCOMPARE(QApplication::focusWidget(), numbers.at(2));
    QVERIFY(key(Qt::Key_Down));
    QCOMPARE(QApplication::focusWidget(), numbers.at(3));
    QVERIFY(key(Qt::Key_Up));
    QCOMPARE(QApplication::focusWidget(), numbers.at(2));
    QVERIFY(key(Qt::Key_Up));
    // Back up into the first part's row, at the column it came from or the
    // row's last.
    QVERIFY(QApplication::focusWidget() == numbers.at(0) || QApplication::focusWidget() == numbers.at(1));
    freeRows(rows);
}

void TstListsAndFocus::gradedQuestionHoldsTheFocus()
{
    QVERIFY(openSampleBank(m_fixture->folder()));
    QVERIFY(TestStore::shared()->loadQueTypes() == 0);
    QList<PaperPart*> rows = mockRows({{1, 3}});
    NewTalkExamForm* room = readyMockRoom(rows);
    QVERIFY(room);
    auto* view = room->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cellform"));
    QVERIFY(view);
    pickOption(room, 0);
    room->on_btn_next_clicked();
    QTRY_COMPARE(room->currentNumber(), QStringLiteral("2"));

    room->on_btn_submit_clicked();
    QuestionTypeTipDialog3* confirm = shown<QuestionTypeTipDialog3>().value(0);
    QVERIFY(confirm);
    QApplication::setActiveWindow(confirm);
    QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("btn_confirm")), Qt::LeftButton);
    QVERIFY(room->isSubmitted());
    // The result box closed, the room is where the keys go on.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != room && w->isVisible() && qobject_cast<QDialog*>(w))
            w->close();
    }
    QVERIFY(activate(room));
    QTRY_VERIFY2(QApplication::focusWidget() == view->currentCell(),
                 qPrintable(QStringLiteral("%1 %2").arg(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none", focusName())));
    QCOMPARE(focusName(), QStringLiteral("第2题"));
    freeRows(rows);
}

// The paper's description turns into the first part's type description in
// the same window: the press is told, not silent.
void TstListsAndFocus::paperDescriptionTellsItsSecondPage()
{
    QuestionTypeTipDialog tip;
    tip.setPartNames({QStringLiteral("A1型题"), QStringLiteral("B1型题")});
    tip.setTypeDescriptions({QStringLiteral("每一道考题下面有A、B、C、D、E五个备选答案。")});
    tip.show();
    QVERIFY(activate(&tip));
    auto* confirm = tip.findChild<QPushButton*>(QStringLiteral("btn_confirm"));
    confirm->setFocus(Qt::OtherFocusReason);
    QVERIFY(StatusAnnouncer::toldOn(confirm).isEmpty());
    QVERIFY(key(Qt::Key_Return));
    QVERIFY(tip.isVisible());
    QCOMPARE(tip.findChild<QLabel*>(QStringLiteral("title"))->text(), QStringLiteral("题型描述"));
    const QString told = StatusAnnouncer::toldOn(confirm);
    QVERIFY2(told.startsWith(QStringLiteral("题型描述")) && told.contains(QStringLiteral("五个备选答案")),
             qPrintable(told));
}

// The grey skin: light grey painted by the window behind controls whose
// parent paints nothing, as the title bar over the skin's picture.
void TstListsAndFocus::focusFrameStandsOutOnAWindowsBackground()
{
    FocusRing::install(QStringLiteral("87,87,87,255"));
    QWidget window;
    window.setObjectName(QStringLiteral("grey"));
    window.setAttribute(Qt::WA_StyledBackground);
    window.setStyleSheet(QStringLiteral("QWidget#grey{background-color: rgb(232, 232, 232);}"));
    window.resize(300, 120);
    auto* bar = new QWidget(&window);
    bar->setGeometry(0, 0, 180, 120);
    bar->setProperty("focusRingColour", QColor(Qt::white));
    // Nothing of its own behind the entries, as the title bar and sidebar
    // over the skin's picture.
    bar->setStyleSheet(QStringLiteral("background-color: transparent;"));
    auto* entry = new QPushButton(QStringLiteral("考试题库"), bar);
    entry->setStyleSheet(QStringLiteral("QPushButton{background: transparent; border: none;}"));
    entry->setGeometry(30, 40, 120, 36);
    QPushButton other(QStringLiteral("别处"), &window);
    other.setGeometry(200, 80, 80, 30);
    window.show();
    QVERIFY(activate(&window));
    other.setFocus(Qt::TabFocusReason);
    entry->setFocus(Qt::TabFocusReason);
    FocusRing* ring = FocusRing::instance();
    QVERIFY(ring && ring->target() == entry && ring->frame()->isVisible());
    QVERIFY2(FocusRing::contrast(ring->shownColour(), QColor(232, 232, 232)) >= 3.0,
             qPrintable(ring->shownColour().name()));
}

void TstListsAndFocus::focusFrameStandsOut_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("around");
    QTest::addColumn<bool>("skinColoured");
    // 开始学习 in a table cell it fills, in the skin's own colour.
    QTest::newRow("green button filling its cell") << "80,153,2,255" << "80,153,2" << "80,153,2" << false;
    QTest::newRow("blue button filling its cell") << "41,157,216,255" << "41,157,216" << "41,157,216" << false;
    // A skin-coloured button on white: the skin's ring shows beside it.
    QTest::newRow("green button on white") << "80,153,2,255" << "80,153,2" << "255,255,255" << true;
    QTest::newRow("white button on white") << "80,153,2,255" << "255,255,255" << "255,255,255" << true;
}

void TstListsAndFocus::focusFrameStandsOut()
{
    QFETCH(QString, skin);
    QFETCH(QString, button);
    QFETCH(QString, around);
    QFETCH(bool, skinColoured);
    FocusRing::install(skin);
    QWidget window;
    window.resize(300, 120);
    window.setStyleSheet(QStringLiteral("QWidget#cell{background-color: rgb(%1);}").arg(around));
    auto* cell = new QWidget(&window);
    cell->setObjectName(QStringLiteral("cell"));
    cell->setAttribute(Qt::WA_StyledBackground);
    const bool fills = around == button;
    cell->setGeometry(fills ? QRect(20, 20, 120, 36) : QRect(0, 0, 300, 120));
    auto* press = new QPushButton(QStringLiteral("开始学习"), cell);
    press->setStyleSheet(QStringLiteral("QPushButton{background-color: rgb(%1); color: white; border: none;}").arg(button));
    press->setGeometry(fills ? cell->rect() : QRect(40, 40, 120, 36));
    QPushButton other(QStringLiteral("别处"), &window);
    other.setGeometry(200, 80, 80, 30);
    window.show();
    QVERIFY(activate(&window));
    other.setFocus(Qt::TabFocusReason);
    press->setFocus(Qt::TabFocusReason);
    FocusRing* ring = FocusRing::instance();
    QVERIFY(ring && ring->target() == press && ring->frame()->isVisible());
    const QStringList parts = button.split(QLatin1Char(','));
    const QColor under(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
    const QStringList aroundParts = around.split(QLatin1Char(','));
    const QColor outside(aroundParts.at(0).toInt(), aroundParts.at(1).toInt(), aroundParts.at(2).toInt());
    // Drawn where it is seen: on the button's own edge when it fills its
    // cell, else round it.
    const QColor background = fills ? under : outside;
    QVERIFY2(FocusRing::contrast(ring->shownColour(), background) >= 3.0,
             qPrintable(QStringLiteral("%1 on %2").arg(ring->shownColour().name(), background.name())));
    const QStringList skinParts = skin.split(QLatin1Char(','));
    const QColor skinColour(skinParts.at(0).toInt(), skinParts.at(1).toInt(), skinParts.at(2).toInt());
    QCOMPARE(ring->shownColour() == skinColour, skinColoured);
}

// Every page change closed the page in view first: the focus in it passed to
// the title bar's first button, 自动同步, and a reader heard it each time.
void TstListsAndFocus::pageChangesPassNoFocusThroughTheTitleBar()
{
    std::unique_ptr<MainWidget> owned = m_fixture->startedWindow();
    QVERIFY(owned);
    MainWidget* window = owned.get();
    window->show();
    QVERIFY(activate(window));
    QWidget* autoSync = window->findChild<QCheckBox*>(QStringLiteral("checkBox"));
    QVERIFY(autoSync);
    QWidget* start = window->page(0)->findChild<QPushButton*>(QStringLiteral("pushbutton_examtime"));
    QVERIFY(start);
    start->setFocus(Qt::TabFocusReason);
    QStringList passed;
    const QMetaObject::Connection watch
        = connect(qApp, &QApplication::focusChanged, this, [&passed, autoSync](QWidget*, QWidget* now) {
              if (now == autoSync)
                  passed << QStringLiteral("自动同步");
          });
    // Alt+2, Alt+4, Alt+1 and Alt+0 from inside the page in view.
    for (int code : {int(Qt::Key_2), int(Qt::Key_4), int(Qt::Key_1), int(Qt::Key_0)}) {
        QVERIFY(key(code, Qt::AltModifier));
        // The page in view takes the focus once it is built.
        const auto inPage = [&] {
            QWidget* page = window->page(window->currentPageIndex());
            return page && (page->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == window);
        };
        QTRY_VERIFY2(inPage(), qPrintable(focusName()));
    }
    disconnect(watch);
    QVERIFY2(passed.isEmpty(), qPrintable(passed.join(QLatin1Char(' '))));
}

// On the home page 开始复习 came after the three service links drawn
// beside and below it.
void TstListsAndFocus::homeTabOrderAsDrawn()
{
    std::unique_ptr<MainWidget> owned = m_fixture->startedWindow();
    QVERIFY(owned);
    QWidget* home = owned->page(0);
    QVERIFY(home);
    QWidget* examTime = home->findChild<QPushButton*>(QStringLiteral("pushbutton_examtime"));
    QWidget* review = home->findChild<QPushButton*>(QStringLiteral("pushButton_review"));
    QVERIFY(examTime && review);
    QStringList order;
    QWidget* w = examTime;
    for (int i = 0; i < 400 && w && order.size() < 5; ++i, w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
    }
    const QStringList drawn{QStringLiteral("pushbutton_examtime"), QStringLiteral("pushButton_review"),
                            QStringLiteral("pushButton"), QStringLiteral("pushButton_2"), QStringLiteral("pushButton_3")};
    QVERIFY2(order.mid(0, 5) == drawn, qPrintable(order.join(QLatin1Char(' '))));
}

// A question opens on 取消 and one Tab reaches 确定 (the corner's 关闭
// stood between them).
void TstListsAndFocus::questionReachesConfirmInOneTab()
{
    ChoiceDialog* question = new ChoiceDialog;
    question->setMessage(QStringLiteral("您确定要把备份还原吗？"));
    question->show();
    QVERIFY(activate(question));
    auto* cancel = question->findChild<QPushButton*>(QStringLiteral("pushButton_save_2"));
    auto* confirm = question->findChild<QPushButton*>(QStringLiteral("pushButton_save"));
    QCOMPARE(QApplication::focusWidget(), cancel);
    QVERIFY(key(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), confirm);
    QVERIFY(key(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(QApplication::focusWidget(), cancel);
    question->close();
}

void TstListsAndFocus::listsAndEntriesNamedForWhatTheyHold()
{
    // Two 押题板 entries were both "试卷入口".
    YaTiCell first;
    YaTiCell second;
    first.setData(0, 1, QStringLiteral("押题卷（一）"));
    second.setData(1, 2, QStringLiteral("押题卷（二）"));
    const QString a = first.findChild<QPushButton*>()->accessibleName();
    const QString b = second.findChild<QPushButton*>()->accessibleName();
    QVERIFY2(a.contains(QStringLiteral("押题卷（一）")) && a.startsWith(QStringLiteral("试卷入口")), qPrintable(a));
    QVERIFY(a != b);

    // The exam records were "题目列表".
    std::unique_ptr<MainWidget> owned = m_fixture->startedWindow();
    QVERIFY(owned);
    owned->receiveButtonSlot(10);
    auto* records = owned->page(10)->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QVERIFY(records);
    QCOMPARE(QAccessible::queryAccessibleInterface(records)->text(QAccessible::Name), QStringLiteral("考试记录"));
}

// The exam clock's label was renamed at every tick; it is told by the minute.
void TstListsAndFocus::examClockToldByTheMinute()
{
    ExamClock clock;
    const QString start = clock.spokenText();
    QCOMPARE(start, QStringLiteral("考试时间：02:00:00，已用时间：0分钟"));
    for (int i = 0; i < 59; ++i)
        clock.tick();
    QCOMPARE(clock.spokenText(), start);
    clock.tick();
    QCOMPARE(clock.spokenText(), QStringLiteral("考试时间：02:00:00，已用时间：1分钟"));

    QVERIFY(openSampleBank(m_fixture->folder()));
    QVERIFY(TestStore::shared()->loadQueTypes() == 0);
    QList<PaperPart*> rows = mockRows({{1, 2}});
    NewTalkExamForm* room = newRoom();
    room->startMockExam(rows);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), 20000);
    auto* label = room->findChild<QLabel*>(QStringLiteral("label_time"));
    QVERIFY(label);
    room->receiveTimeOut();
    const QString named = label->accessibleName();
    const QString shown = label->text();
    room->receiveTimeOut();
    QVERIFY(label->text() != shown);
    // A label with a name of its own tells no reader its new text.
    QCOMPARE(label->accessibleName(), named);
    QVERIFY2(named.startsWith(QStringLiteral("考试时间：")), qPrintable(named));
    freeRows(rows);
}

// Once an answer opened above it, the row of tool buttons was left cut at
// the bottom of the question area where the cell's head was kept in view.
void TstListsAndFocus::answerButtonsNeverCutInHalf()
{
    QScrollArea area;
    area.resize(400, 300);
    auto* contents = new QWidget;
    contents->setFixedSize(380, 900);
    auto* cell = new QWidget(contents);
    cell->setGeometry(0, 100, 380, 520);
    QList<QWidget*> row;
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QStringLiteral("按钮"), cell);
        button->setGeometry(10 + i * 90, 280, 80, 25);
        row << button;
    }
    area.setWidget(contents);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // The head at the area's top; the row, 280 below it, would be cut.
    area.verticalScrollBar()->setValue(100);
    QVERIFY(ButtonRowInView::keepNow(cell, row));
    const int top = area.verticalScrollBar()->value();
    const int height = area.viewport()->height();
    for (QWidget* button : row) {
        const QRect at(button->mapTo(contents, QPoint(0, 0)), button->size());
        QVERIFY2(at.top() >= top && at.bottom() < top + height,
                 qPrintable(QStringLiteral("%1..%2 in %3..%4").arg(at.top()).arg(at.bottom()).arg(top).arg(top + height)));
    }
}

// The help's picture is stretched to the dialog: its header band grows
// with it, and the first line stood on the band's edge.
void TstListsAndFocus::helpTextClearOfItsHeader()
{
    const QImage picture(QStringLiteral(":/machine/images/machine/dialog_bg_1.png"));
    QVERIFY(!picture.isNull());
    // The band: the rows, from the top, that are not the white below it.
    int band = 1;
    const int x = picture.width() / 2;
    while (band < picture.height() && picture.pixelColor(x, band) != QColor(Qt::white))
        ++band;
    QVERIFY(band > 10 && band < picture.height() / 2);
    HelpDialog help;
    const double drawnBand = double(band) * help.height() / picture.height();
    for (QLabel* line : help.findChildren<QLabel*>()) {
        if (line->objectName() == QLatin1String("title"))
            continue;
        QVERIFY2(line->geometry().top() >= drawnBand,
                 qPrintable(QStringLiteral("%1 at %2, band to %3").arg(line->objectName()).arg(line->geometry().top()).arg(drawnBand)));
    }
}

QTEST_MAIN(TstListsAndFocus)
#include "tst_listsandfocus.moc"

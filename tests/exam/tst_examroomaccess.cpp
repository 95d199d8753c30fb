// The exam room left, graded and worked as a keyboard user and a screen
// reader meet it: every way of closing a room with answers not handed in
// asks first, on 取消; a graded room keeps its clock and 交卷 only says the
// paper is in; the calculator takes the focus and its result is told there;
// no hidden page keeps a focused object.
#include "AccessibleNames.h"
#include "Calculator.h"
#include "ExamPagesFixture.h"
#include "ExamRoomFixture.h"
#include "MainQuestion.h"
#include "MainWidget.h"
#include "MainWindowFixture.h"
#include "NewTalkExamForm.h"
#include "PaperPart.h"
#include "QuestionTypeTipDialog.h"
#include "QuestionTypeTipDialog3.h"
#include "QuestionTypeTipDialog4.h"
#include "QuestionTypeTipDialog5.h"
#include "SampleBank.h"
#include "ScrollAreaCellForm.h"
#include "SimulatedExaminatinWidget.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "TestStore.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace ExamRoomFixture;

namespace {

bool tabTo(const QWidget* wanted)
{
    for (int i = 0; i < 200 && wanted; ++i) {
        if (QApplication::focusWidget() == wanted)
            return true;
        if (!key(Qt::Key_Tab))
            return false;
    }
    return false;
}

QString firstAnswer(const NewTalkExamForm* room)
{
    const MainQuestion* q = room->keptParts().value(0) ? room->keptParts().first()->groups.value(0) : nullptr;
    return q && !q->subQuestions.isEmpty() ? q->subQuestions.first()->userAnswer : QString();
}

// The questions asked before leaving a room that are on the screen.
QList<QuestionTypeTipDialog3*> leaveQuestions()
{
    QList<QuestionTypeTipDialog3*> asked;
    for (QuestionTypeTipDialog3* dialog : shown<QuestionTypeTipDialog3>()) {
        if (dialog->windowTitle() == QStringLiteral("退出考试"))
            asked << dialog;
    }
    return asked;
}

// Closes `room` the way `how` says: "program" its own close(), "window
// manager" as Alt+F4 or the frame's close button reach it.
void closeRoom(QWidget* room, const QString& how)
{
    if (how == QLatin1String("program"))
        room->close();
    else
        room->windowHandle()->close();
}

// Every accessible object under `face` that reads as focused, with whether
// it is on the screen.
void collectFocused(QAccessibleInterface* face, QList<QPair<QString, bool>>& found, int depth = 0)
{
    if (!face || !face->isValid() || depth > 60)
        return;
    const QAccessible::State state = face->state();
    if (state.focused) {
        // A cell is no widget: its table says whether it is on the screen.
        QWidget* widget = nullptr;
        for (QAccessibleInterface* up = face; up && !widget; up = up->parent())
            widget = qobject_cast<QWidget*>(up->object());
        const QString kind = face->object() ? QLatin1String(face->object()->metaObject()->className())
                                            : QStringLiteral("cell");
        found << qMakePair(QStringLiteral("%1 [%2]").arg(face->text(QAccessible::Name), kind),
                           !state.invisible && widget && widget->isVisible());
    }
    for (int i = 0; i < face->childCount(); ++i)
        collectFocused(face->child(i), found, depth + 1);
}

// What reads as focused in every top-level window; `hidden`: those of them
// not on the screen.
QStringList focusedObjects(QStringList* hidden)
{
    QList<QPair<QString, bool>> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        collectFocused(QAccessible::queryAccessibleInterface(w), found);
    QStringList names;
    for (const auto& f : found) {
        names << f.first;
        if (!f.second && hidden)
            *hidden << f.first;
    }
    return names;
}

// What a reader is sent: focus moves and changed descriptions, by object.
struct Told
{
    QObject* object = nullptr;
    QAccessible::Event type = QAccessible::Focus;
    QString description;
};
QList<Told> g_told;

void recordTold(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::Focus && event->type() != QAccessible::DescriptionChanged)
        return;
    QAccessibleInterface* face = event->accessibleInterface();
    g_told << Told{event->object(), event->type(), face ? face->text(QAccessible::Description) : QString()};
}

} // namespace

class TstExamRoomAccess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void closingAsksWhileAnswersAreOut_data();
    void closingAsksWhileAnswersAreOut();
    void gradedRoomKeepsItsClockAndReportsHandIn();
    void calculatorTakesTheFocusAndTellsItsResult();
    void hiddenPageHoldsNoFocus();
    void closedRoomGivesTheFocusBack();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
    QList<PaperPart*> m_rows;
};

void TstExamRoomAccess::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstExamRoomAccess::init()
{
    m_fixture.reset(new MainWindowFixture);
    // As the main window does at start, for the rooms made here alone.
    AccessibleNames::install();
    ExamPagesFixture::installStudyPages();
}

void TstExamRoomAccess::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    g_told.clear();
    closeEverything();
    freeRows(m_rows);
    m_fixture.reset();
}

void TstExamRoomAccess::closingAsksWhileAnswersAreOut_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("how");
    QTest::newRow("模拟考场, Alt+F4") << 1 << "window manager";
    QTest::newRow("模拟考场, closed by the program") << 1 << "program";
    QTest::newRow("押题, Alt+F4") << 2 << "window manager";
    QTest::newRow("人机对话, Alt+F4") << 0 << "window manager";
}

void TstExamRoomAccess::closingAsksWhileAnswersAreOut()
{
    QFETCH(int, mode);
    QFETCH(QString, how);
    QVERIFY(openSampleBank(m_fixture->folder()));
    m_rows = mockRows({{1, 3}});
    NewTalkExamForm* room = readyRoom(mode, m_rows);
    QVERIFY(room);
    QPointer<NewTalkExamForm> alive = room;

    // No answer yet: nothing to lose, and the room closes at once.
    if (mode == 1) {
        closeRoom(room, how);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(leaveQuestions().isEmpty());
        QVERIFY(!NewTalkExamForm::isOpen(*TestStore::shared()));
        room = readyRoom(mode, m_rows);
        QVERIFY(room);
        alive = room;
    }

    // A by key, and the room is closed: it asks, on 取消.
    QVERIFY(key(Qt::Key_A));
    QCOMPARE(room->answeredCount(), 1);
    const QString answer = firstAnswer(room);
    QVERIFY(!answer.isEmpty());
    closeRoom(room, how);
    QTRY_COMPARE(leaveQuestions().size(), 1);
    QuestionTypeTipDialog3* asked = leaveQuestions().first();
    QVERIFY(room->isVisible());
    QVERIFY2(asked->findChild<QLabel*>(QStringLiteral("content"))->text().contains(QStringLiteral("没有提交")),
             qPrintable(asked->findChild<QLabel*>(QStringLiteral("content"))->text()));
    QVERIFY(activate(asked));
    QCOMPARE(QApplication::focusWidget(), asked->findChild<QPushButton*>(QStringLiteral("btn_cancel")));
    // Enter on 取消 keeps the room, its answer and its place.
    QPointer<QWidget> askedAlive = asked;
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(askedAlive.isNull() || !askedAlive->isVisible());
    QVERIFY(!alive.isNull() && alive->isVisible());
    QCOMPARE(firstAnswer(room), answer);
    QCOMPARE(room->answeredCount(), 1);
    QVERIFY(NewTalkExamForm::isOpen(*TestStore::shared()));

    // Asked again, 确定 by Tab and Enter: the room goes, and with it the
    // one-exam rule's flag.
    QVERIFY(activate(room));
    closeRoom(room, how);
    QTRY_COMPARE(leaveQuestions().size(), 1);
    asked = leaveQuestions().first();
    QVERIFY(activate(asked));
    QVERIFY(tabTo(asked->findChild<QPushButton*>(QStringLiteral("btn_confirm"))));
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(alive.isNull());
    QTRY_VERIFY(leaveQuestions().isEmpty());
    QVERIFY(!NewTalkExamForm::isOpen(*TestStore::shared()));
}

void TstExamRoomAccess::gradedRoomKeepsItsClockAndReportsHandIn()
{
    QVERIFY(openSampleBank(m_fixture->folder()));
    m_rows = mockRows({{1, 3}});
    NewTalkExamForm* room = readyMockRoom(m_rows);
    QVERIFY(room);
    QPointer<NewTalkExamForm> alive = room;
    QVERIFY(key(Qt::Key_A));

    // Handed in by 4 and 确定.
    QVERIFY(key(Qt::Key_4));
    QuestionTypeTipDialog3* confirm = nullptr;
    QTRY_VERIFY((confirm = shown<QuestionTypeTipDialog3>().value(0)));
    QVERIFY(activate(confirm));
    QVERIFY(tabTo(confirm->findChild<QPushButton*>(QStringLiteral("btn_confirm"))));
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(room->isSubmitted());
    qDeleteAll(shown<QuestionTypeTipDialog4>());
    QVERIFY(activate(room));

    // The clock runs on.
    QVERIFY(room->isClockRunning());
    auto* time = room->findChild<QLabel*>(QStringLiteral("label_time"));
    auto* timeBar = room->findChild<QProgressBar*>(QStringLiteral("progress_time"));
    const QString shownTime = time->text();
    const int elapsed = timeBar->value();
    room->receiveTimeOut();
    QCOMPARE(timeBar->value(), elapsed + 1);
    QVERIFY(time->text() != shownTime);

    // 交卷 stays 交卷, by its button, its key and Ctrl+Enter: each only
    // says the paper is in, and the room stays.
    auto* submit = room->findChild<QPushButton*>(QStringLiteral("btn_submit"));
    QCOMPARE(submit->accessibleName(), QStringLiteral("交卷"));
    const QList<std::function<void()>> handIns = {
        [submit] { QTest::mouseClick(submit, Qt::LeftButton); },
        [] { key(Qt::Key_4); },
        [] { key(Qt::Key_Return, Qt::ControlModifier); },
    };
    for (const auto& handIn : handIns) {
        QVERIFY(activate(room));
        handIn();
        QTRY_VERIFY(!shown<QuestionTypeTipDialog5>().isEmpty());
        QCOMPARE(takeNotice(), QStringLiteral("您已经提交过了。"));
        QVERIFY(!alive.isNull() && alive->isVisible());
        QVERIFY(shown<QuestionTypeTipDialog3>().isEmpty());
    }

    // The end of the time says the same, and the clock stops there.
    for (int i = 0; i < 7200 && room->isClockRunning(); ++i)
        room->receiveTimeOut();
    QVERIFY(!room->isClockRunning());
    QTRY_VERIFY(!shown<QuestionTypeTipDialog5>().isEmpty());
    QCOMPARE(takeNotice(), QStringLiteral("您已经提交过了。"));
    QVERIFY(!alive.isNull() && alive->isVisible());

    // Left by its window's close, asking nothing: the answers are in.
    room->windowHandle()->close();
    QTRY_VERIFY(alive.isNull());
    QVERIFY(leaveQuestions().isEmpty());
    QVERIFY(!NewTalkExamForm::isOpen(*TestStore::shared()));
}

void TstExamRoomAccess::calculatorTakesTheFocusAndTellsItsResult()
{
    QVERIFY(openSampleBank(m_fixture->folder()));
    m_rows = mockRows({{1, 3}});
    NewTalkExamForm* room = readyMockRoom(m_rows);
    QVERIFY(room);
    auto* view = room->findChild<ScrollAreaCellForm*>();
    QTRY_COMPARE(QApplication::focusWidget(), view->currentCell());

    QAccessible::installUpdateHandler(recordTold);
    // Events reach the handler only while a bridge listens; not every
    // platform plugin has one.
    QAccessible::setActive(true);
    const bool listening = QAccessible::isActive();
    QVERIFY(key(Qt::Key_2));
    Calculator* calculator = nullptr;
    QTRY_VERIFY((calculator = room->findChild<Calculator*>()) && calculator->isVisible());
    // The calculator holds the focus, and a reader is told so.
    QTRY_VERIFY2(QApplication::focusWidget() == calculator,
                 QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
    const auto toldFocus = [calculator] {
        for (const Told& t : qAsConst(g_told)) {
            if (t.type == QAccessible::Focus && t.object == calculator)
                return true;
        }
        return false;
    };
    if (listening)
        QTRY_VERIFY(toldFocus());
    QCOMPARE(QAccessible::queryAccessibleInterface(calculator)->text(QAccessible::Name), QStringLiteral("计算器"));

    // 1 + 2 Enter: the result is told on the object in focus.
    g_told.clear();
    for (int code : {int(Qt::Key_1), int(Qt::Key_Plus), int(Qt::Key_2), int(Qt::Key_Return)})
        QVERIFY(key(code));
    QCOMPARE(calculator->displayText(), QStringLiteral("3"));
    QCOMPARE(QApplication::focusWidget(), calculator);
    if (listening) {
        QVERIFY(!g_told.isEmpty());
        QCOMPARE(g_told.last().object, calculator);
        QCOMPARE(g_told.last().description, QStringLiteral("计算结果：3"));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(calculator)->text(QAccessible::Description),
             QStringLiteral("计算结果：3"));
    // One object reads as focused: the calculator.
    QStringList hidden;
    QCOMPARE(focusedObjects(&hidden), QStringList{QStringLiteral("计算器 [Calculator]")});

    // Ctrl+W closes it, and the question has the focus back.
    QPointer<Calculator> alive = calculator;
    QVERIFY(key(Qt::Key_W, Qt::ControlModifier));
    QTRY_VERIFY(alive.isNull());
    QVERIFY(activate(room));
    QTRY_COMPARE(QApplication::focusWidget(), view->currentCell());
}

void TstExamRoomAccess::hiddenPageHoldsNoFocus()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QVERIFY(activate(window.get()));

    // Alt+7: 模拟考场; Tab into a count, which reads as focused through its
    // cell.
    QVERIFY(key(Qt::Key_7, Qt::AltModifier));
    QTRY_COMPARE(window->currentPageIndex(), 5);
    auto* setup = qobject_cast<SimulatedExaminatinWidget*>(window->page(5));
    QVERIFY(setup);
    QTRY_VERIFY(!setup->isLoading());
    QVERIFY(!setup->countInputs().isEmpty());
    QLineEdit* count = setup->countInputs().first();
    QVERIFY(tabTo(count));
    QStringList hidden;
    QStringList focused = focusedObjects(&hidden);
    QVERIFY2(focused.contains(QStringLiteral("%1 [cell]").arg(count->accessibleName())),
             qPrintable(focused.join(QLatin1Char('|'))));

    // Tab on to 开始考试: the count's cell no longer reads as focused.
    QVERIFY(tabTo(setup->findChild<QPushButton*>(QStringLiteral("pushButton_startExam"))));
    QTRY_COMPARE(focusedObjects(&hidden), QStringList{QStringLiteral("开始考试 [QPushButton]")});

    // Back to the count, then Alt+1: the page hides, and nothing on it
    // reads as focused; one object does, on the home page.
    QVERIFY(key(Qt::Key_Backtab, Qt::ShiftModifier));
    auto* last = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(setup->countInputs().contains(last));
    // Its cell reads as focused again, to be told with the box.
    QTRY_VERIFY(focusedObjects(nullptr).contains(QStringLiteral("%1 [cell]").arg(last->accessibleName())));
    QVERIFY(key(Qt::Key_1, Qt::AltModifier));
    QTRY_COMPARE(window->currentPageIndex(), 0);
    QVERIFY(!setup->isVisible());
    QTRY_VERIFY2((hidden.clear(), focused = focusedObjects(&hidden), hidden.isEmpty() && focused.size() == 1),
                 qPrintable(QStringLiteral("focused: %1; hidden: %2")
                                .arg(focused.join(QLatin1Char('|')), hidden.join(QLatin1Char('|')))));
    QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->isVisible());
}

// A room opened from 模拟考场 by keys gives the focus back to 开始考试 when it
// goes, and the title bar's 自动同步 never has it on the way; where that
// button is gone from sight meanwhile, the page's first stop has it.
void TstExamRoomAccess::closedRoomGivesTheFocusBack()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    QVERIFY(activate(window.get()));
    QVERIFY(key(Qt::Key_7, Qt::AltModifier));
    QTRY_COMPARE(window->currentPageIndex(), 5);
    auto* setup = qobject_cast<SimulatedExaminatinWidget*>(window->page(5));
    QVERIFY(setup);
    QTRY_VERIFY(!setup->isLoading());
    auto* begin = setup->findChild<QPushButton*>(QStringLiteral("pushButton_startExam"));
    QWidget* autoSync = window->findChild<QCheckBox*>(QStringLiteral("checkBox"));
    QVERIFY(begin && autoSync);
    int titleBarFocus = 0;
    const QMetaObject::Connection watch
        = connect(qApp, &QApplication::focusChanged, this, [&titleBarFocus, autoSync](QWidget*, QWidget* now) {
              if (now == autoSync)
                  ++titleBarFocus;
          });
    const auto openRoom = [&]() -> NewTalkExamForm* {
        if (!tabTo(begin) || !key(Qt::Key_Return))
            return nullptr;
        NewTalkExamForm* room = nullptr;
        if (!QTest::qWaitFor([&room] { return (room = shown<NewTalkExamForm>().value(0)) && room->isReady(); }, 30000))
            return nullptr;
        qDeleteAll(shown<QuestionTypeTipDialog>());
        return activate(room) ? room : nullptr;
    };

    // An answer, Alt+F4 and 确定: the room goes, 开始考试 has the focus.
    NewTalkExamForm* room = openRoom();
    QVERIFY(room);
    QPointer<NewTalkExamForm> alive = room;
    QVERIFY(key(Qt::Key_A));
    room->windowHandle()->close();
    QTRY_COMPARE(leaveQuestions().size(), 1);
    QuestionTypeTipDialog3* asked = leaveQuestions().first();
    QVERIFY(activate(asked));
    QVERIFY(tabTo(asked->findChild<QPushButton*>(QStringLiteral("btn_confirm"))));
    QVERIFY(key(Qt::Key_Return));
    QTRY_VERIFY(alive.isNull());
    QVERIFY(activate(window.get()));
    QTRY_COMPARE(QApplication::focusWidget(), begin);

    // Again, with 开始考试 out of sight when the room goes: the page keeps
    // the focus, on its first stop.
    room = openRoom();
    QVERIFY(room);
    alive = room;
    begin->hide();
    room->windowHandle()->close();
    QTRY_VERIFY(alive.isNull());
    QVERIFY(activate(window.get()));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus && setup->isAncestorOf(focus),
             focus ? qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(focus->metaObject()->className()), focus->objectName()))
                   : "no focus");
    begin->show();
    disconnect(watch);
    QCOMPARE(titleBarFocus, 0);
}

QTEST_MAIN(TstExamRoomAccess)
#include "tst_examroomaccess.moc"

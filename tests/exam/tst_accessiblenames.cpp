// Every page of the main window and the dialogs they open, walked through
// QAccessible: a control a user can reach (focusable, or a button or table)
// without a name fails, and an option row reads its letter, its text and,
// once judged, whether it was right.
#include "ExamPagesFixture.h"
#include "ExamQuestionsWidget.h"
#include "AccessibleNames.h"
#include "AnswerReadout.h"
#include "B1CellForm.h"
#include "B1CellOptionForm.h"
#include "BLANKCellForm.h"
#include "ExamRoomFixture.h"
#include "FindQuestionWidget.h"
#include "LabelForm.h"
#include "NewTalkExamCell.h"
#include "ScrollAreaCellForm.h"
#include "TestStore.h"
#include "YNCellForm.h"
#include "MainWidget.h"
#include "MainWindowFixture.h"
#include "NewTalkExamForm.h"
#include "PaperPart.h"
#include "PracticeKeys.h"
#include "QuestionAnswerCellForm.h"
#include "QuestionCellForm.h"
#include "QuestionTypeTipDialog3.h"
#include "SampleBank.h"
#include "ShellKeys.h"
#include "SingleQuestionModelFrom.h"
#include "MainQuestion.h"
#include "SqliteClass.h"
#include "SubQuestion.h"

#include <QAbstractButton>
#include <QLabel>
#include <QAbstractItemView>
#include <QAccessible>
#include <QHeaderView>
#include <QLayout>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace ExamRoomFixture;

namespace {

// Builds the path from the window down to the widget, as in "Class(name)/Class(name)". It stops at
// the nearest window, so a control in a dialog gets the same path whether it was found from the
// dialog or from the dialog's parent.
QString describe(const QWidget* widget)
{
    QStringList path;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        path.prepend(QStringLiteral("%1(%2)").arg(QLatin1String(w->metaObject()->className()), w->objectName()));
        if (w->isWindow())
            break;
    }
    return path.join(QLatin1Char('/'));
}

// The exclusions come first because a header is itself an item view, and a table's corner is a
// button, so both would pass the final test. A button elsewhere counts even when it takes no
// keyboard focus, since the mouse still reaches it.
bool reachable(const QWidget* widget)
{
    // A table's headers and corner are part of the named table.
    if (qobject_cast<const QHeaderView*>(widget)
        || (widget->parentWidget() && qobject_cast<const QAbstractItemView*>(widget->parentWidget())
            && widget->focusPolicy() == Qt::NoFocus))
        return false;
    return widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(widget)
           || qobject_cast<const QAbstractItemView*>(widget);
}

// The visible, reachable controls of every visible window that have no
// accessible name.
QStringList unnamed()
{
    QStringList missing;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            // findChildren() also descends into dialogs owned by this window. The dialogs
            // themselves are skipped here as windows, while the controls inside them are still
            // checked.
            if (!widget->isVisible() || !reachable(widget) || widget->isWindow())
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            // A name of blanks alone counts as missing, and so does a control for which Qt has no
            // accessible interface.
            if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
                missing << describe(widget);
        }
    }
    // A visible dialog with a parent is met twice, as a top-level widget and below its parent
    // window. Both visits give the same path from describe(), so one entry remains.
    missing.removeDuplicates();
    return missing;
}

// Two parallel lists: entry i of one belongs to entry i of the other. They are globals because
// QAccessible takes a plain function as its update handler, which can carry no test object. A test
// clears both before it starts recording.
QList<QAccessible::Event> g_events;
QList<QObject*> g_eventObjects;

void recordEvent(QAccessibleEvent* event)
{
    g_events << event->type();
    g_eventObjects << event->object();
}

// The group at `position` of section `cateId`, every question with its
// options.
MainQuestion* loadGroup(int cateId, int position)
{
    // The caller owns the returned group and frees it. A negative result from the store or a
    // missing group gives null. Options are fetched just for the questions that came without them,
    // so a filled list is left as it is.
    MainQuestion* group = nullptr;
    if (TestStore::shared()->selectQuestionByIndex(group, cateId, position) < 0 || !group)
        return nullptr;
    for (SubQuestion* q : qAsConst(group->subQuestions)) {
        if (q->options.isEmpty())
            TestStore::shared()->selectQueOptions(q->options, q->queId);
    }
    return group;
}

MainQuestion* loadById(int queId)
{
    // The caller owns this group too. Unlike loadGroup(), it fetches no options in a second step,
    // so a caller works with what selectQuestionById() delivered.
    MainQuestion* group = nullptr;
    if (TestStore::shared()->selectQuestionById(group, queId) < 0)
        return nullptr;
    return group;
}

// Cells a reader is told hold the focus, in views that do not hold it.
QStringList strayFocusedCells()
{
    QStringList stray;
    const QWidget* focus = QApplication::focusWidget();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            // A view is passed over when it has the focus itself or contains the focused widget,
            // such as an editor in one of its cells. With no focus at all, each visible view is
            // examined.
            if (!view->isVisible() || (focus && (focus == view || view->isAncestorOf(focus))))
                continue;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
            // The loop condition also tests the interface, so a view without one is skipped rather
            // than dereferenced.
            for (int i = 0; face && i < face->childCount(); ++i) {
                QAccessibleInterface* cell = face->child(i);
                if (cell && cell->state().focused)
                    stray << QStringLiteral("%1: %2").arg(describe(view), cell->text(QAccessible::Name));
            }
        }
    }
    return stray;
}

QString focusDescription()
{
    QWidget* focus = QApplication::focusWidget();
    QAccessibleInterface* face = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    // The marker text keeps a lost focus apart from a focused object with an empty description,
    // and shows up as such in a failure message.
    return face ? face->text(QAccessible::Description) : QStringLiteral("<no focus>");
}

} // namespace

// The tests work at two levels. Some start the whole main window or an exam room and walk through
// it; others put a single question cell into a bare host widget and read what QAccessible reports
// for it. Slots ending in _data supply the rows for the test of the same name, and each row runs
// between its own init() and cleanup().
class TstAccessibleNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyPageAndDialogNamesItsControls();
    void onlyTheFocusedObjectHoldsTheFocus();
    void optionRowsReadTheirJudging();
    void judgedAnswerIsToldOnTheFocusedCell_data();
    void judgedAnswerIsToldOnTheFocusedCell();
    void whatWasDoneIsToldWhereTheFocusIs_data();
    void whatWasDoneIsToldWhereTheFocusIs();
    void examRoomTellsQuestionsAndGradedCard();
    void picturesAreNamed_data();
    void picturesAreNamed();
    void searchResultsNameTheirPictures();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
};

// Runs once before the tests. If it fails, Qt Test runs none of them, so a bank that cannot be
// built is reported once and not by each test.
void TstAccessibleNames::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

// Runs before each test and each data row, so no row sees the folder or the answers left by the
// one before. The fixture must exist before the study pages are plugged in.
void TstAccessibleNames::init()
{
    m_fixture.reset(new MainWindowFixture);
    ExamPagesFixture::installStudyPages();
}

// Runs after a failed test as well, where the code behind the failing check was never reached. The
// event handler is removed first so that closing windows records nothing. The windows go next, and
// the fixture with its program folder goes last.
void TstAccessibleNames::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    closeEverything();
    m_fixture.reset();
}

void TstAccessibleNames::everyPageAndDialogNamesItsControls()
{
    std::unique_ptr<MainWidget> owned = m_fixture->startedWindow();
    QVERIFY(owned);
    MainWidget* window = owned.get();
    // Findings are collected over the whole walk and checked at the end, so one run reports the
    // unnamed controls of all the places visited.
    QStringList missing;

    // The page indexes may have gaps: one without a page is skipped and does not fail the test.
    for (int index = 0; index <= 12; ++index) {
        if (!window->hasPage(index))
            continue;
        window->receiveButtonSlot(index);
        QTest::qWait(200);
        for (const QString& m : unnamed())
            missing << QStringLiteral("page %1: %2").arg(index).arg(m);
    }

    // The practice page with its first question, and its dialogs: the note
    // editor and the "快捷键" window.
    window->receiveButtonSlot(1);
    auto* browser = qobject_cast<ExamQuestionsWidget*>(window->page(1));
    // The rows must be there and the loading finished before receiveSingle(0) can open the first
    // one. The same holds below for the practice page and its question number.
    QTRY_VERIFY(browser->rowCount() == 3 && !browser->isLoading());
    browser->receiveSingle(0);
    auto* page = qobject_cast<SingleQuestionModelFrom*>(window->practicePage());
    QVERIFY(page);
    QTRY_VERIFY(page->lastNumber() > 0 && !page->isLoading());
    page->findChild<QPushButton*>(QStringLiteral("pushButton_note"))->click();
    // Opened while the note editor may still be up, so that one call to unnamed() covers the page
    // and both of its dialogs.
    window->keys()->showShortcutList();
    QVERIFY(window->keys()->shortcutList());
    for (const QString& m : unnamed())
        missing << QStringLiteral("practice: %1").arg(m);
    // The chapter report.
    page->findChild<QPushButton*>(QStringLiteral("pushButton_down"))->click();
    QTest::qWait(300);
    for (const QString& m : unnamed())
        missing << QStringLiteral("practice report: %1").arg(m);
    // The window first: it frees the windows it owns.
    owned.reset();
    closeEverything();

    // The exam room, its help and its submission question.
    QVERIFY(TestStore::shared()->loadQueTypes() == 0);
    // Asks for two questions of type 1 and one of type 10, so the room is checked with two kinds
    // of question in one paper.
    QList<PaperPart*> rows = mockRows({{1, 2}, {10, 1}});
    // Not readyMockRoom(), which deletes the question-type tips: here any tip still on the screen
    // is checked along with the room.
    NewTalkExamForm* room = newRoom();
    room->startMockExam(rows);
    QTRY_VERIFY_WITH_TIMEOUT(room->isReady(), 20000);
    for (const QString& m : unnamed())
        missing << QStringLiteral("exam room: %1").arg(m);
    room->on_pushButton_2_clicked();
    room->on_btn_submit_clicked();
    // Without this check a submission question that never opened would add no unnamed controls,
    // and the test would pass without having looked at it.
    QVERIFY(!shown<QuestionTypeTipDialog3>().isEmpty());
    for (const QString& m : unnamed())
        missing << QStringLiteral("exam dialogs: %1").arg(m);
    freeRows(rows);

    missing.removeDuplicates();
    for (const QString& m : qAsConst(missing))
        qWarning("unnamed: %s", qPrintable(m));
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

// Qt reads a view's current cell as focused whether or not the view holds
// the focus: a reader met the control in focus and, beside it, the current
// cell of every other table and tree (the chapter tree, the sections, the
// reports, the shortcut list).
void TstAccessibleNames::onlyTheFocusedObjectHoldsTheFocus()
{
    std::unique_ptr<MainWidget> owned = m_fixture->startedWindow();
    QVERIFY(owned);
    MainWidget* window = owned.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // A control outside the views under test, where the focus is parked between visits. The lambda
    // below captures this pointer by reference, so giving it a new value later redirects the
    // parking place.
    auto* elsewhere = window->findChild<QWidget*>(QStringLiteral("pushButton_skin"));
    QVERIFY(elsewhere);
    QStringList stray;
    const auto check = [&stray](const QString& where) {
        // Lets the event loop run, so that changes queued by a page switch or a focus change have
        // taken effect before the cells are read.
        QTest::qWait(20);
        for (const QString& cell : strayFocusedCells())
            stray << QStringLiteral("%1: %2").arg(where, cell);
    };
    // Each view once the page has set it up, then after the focus has been
    // in it and gone on; it has its cell back when the focus returns.
    const auto visit = [&](const QString& where, QWidget* root) {
        check(where);
        for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
            // Views that are hidden, take no focus or have no rows are left out: they have no cell
            // that a user could make current.
            if (!view->isVisible() || view->focusPolicy() == Qt::NoFocus || !view->model()
                || view->model()->rowCount() == 0)
                continue;
            view->setFocus(Qt::TabFocusReason);
            // A view without a current cell could not show the problem, so it is given its first
            // one before the focus leaves.
            if (!view->currentIndex().isValid())
                view->setCurrentIndex(view->model()->index(0, 0));
            // Remembered to rule out a cheap pass: a view that simply forgot its current cell on
            // losing the focus would read correctly, but the user would return to the wrong place.
            // The comparison after the focus comes back catches that.
            const QModelIndex before = view->currentIndex();
            elsewhere->setFocus(Qt::TabFocusReason);
            check(QStringLiteral("%1, after %2").arg(where, describe(view)));
            view->setFocus(Qt::TabFocusReason);
            // Inside a lambda a failing check returns from the lambda alone. Qt Test still marks
            // the test as failed, but the walk over the remaining pages goes on.
            QVERIFY2(view->currentIndex() == before, qPrintable(describe(view)));
            elsewhere->setFocus(Qt::TabFocusReason);
        }
    };
    for (int index = 0; index <= 12; ++index) {
        if (!window->hasPage(index))
            continue;
        window->receiveButtonSlot(index);
        if (index == 1) {
            auto* browser = qobject_cast<ExamQuestionsWidget*>(window->page(1));
            QTRY_VERIFY(browser->rowCount() == 3 && !browser->isLoading());
        }
        QTest::qWait(200);
        visit(QStringLiteral("page %1").arg(index), window);
    }
    window->keys()->showShortcutList();
    QWidget* keys = window->keys()->shortcutList();
    QVERIFY(keys && keys->isVisible());
    // The shortcut list is a window of its own and must be active before its views can hold the
    // application's focus.
    keys->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(keys));
    // The parking place moves into this window as well, because setting the focus on a control of
    // the main window would not take it away from a view in the active one.
    elsewhere = keys->findChild<QPushButton*>();
    QVERIFY(elsewhere);
    visit(QStringLiteral("shortcut list"), keys);

    stray.removeDuplicates();
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(QLatin1Char('\n'))));

    // A text box is the focus proxy of its viewport: the viewport does not
    // read as focused beside it.
    QTextEdit box;
    box.show();
    QVERIFY(activate(&box));
    box.setFocus(Qt::TabFocusReason);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(face->state().focused);
    for (int i = 0; i < face->childCount(); ++i)
        QVERIFY2(!face->child(i)->state().focused, qPrintable(face->child(i)->object()->objectName()));
}

void TstAccessibleNames::optionRowsReadTheirJudging()
{
    QVERIFY(openSampleBank(m_fixture->folder()));
    // The first question of section 111: "C" is right.
    MainQuestion* first = nullptr;
    QVERIFY(TestStore::shared()->selectQuestionByIndex(first, 111, 0) >= 0 && first);
    std::unique_ptr<MainQuestion> owned(first);
    QVERIFY(!first->subQuestions.isEmpty());
    SubQuestion* question = first->subQuestions.first();
    if (question->options.isEmpty())
        QVERIFY(TestStore::shared()->selectQueOptions(question->options, question->queId) >= 0);
    QCOMPARE(question->answer, QStringLiteral("C"));
    // Declared after the group, so it is destroyed first: the cell inside it goes before the
    // question data it was given.
    QWidget host;
    auto* cell = new QuestionCellForm(*TestStore::shared(), &host);
    cell->setQuestionData(1, first, question, question->options, 0);
    host.show();

    const QList<QuestionAnswerCellForm*> rows = cell->findChildren<QuestionAnswerCellForm*>();
    QVERIFY(rows.size() >= 3);
    QuestionAnswerCellForm* a = nullptr;
    QuestionAnswerCellForm* c = nullptr;
    for (QuestionAnswerCellForm* row : rows) {
        if (row->optionKey() == QLatin1String("A"))
            a = row;
        if (row->optionKey() == QLatin1String("C"))
            c = row;
    }
    QVERIFY(a && c);
    QAccessibleInterface* ia = QAccessible::queryAccessibleInterface(a);
    // The letter must be read once. The name opens with the spoken form "选项 A：", and the "A."
    // printed on the page must not follow in it.
    QVERIFY(ia->text(QAccessible::Name).startsWith(QStringLiteral("选项 A：")));
    QVERIFY(!ia->text(QAccessible::Name).contains(QStringLiteral("A.")));
    QCOMPARE(ia->text(QAccessible::Description), QStringLiteral("未选"));

    // The lists are global and outlive a test, so they are emptied before the handler is
    // installed.
    g_events.clear();
    g_eventObjects.clear();
    QAccessible::installUpdateHandler(recordEvent);
    // Events reach the handler only while a bridge listens; not every
    // platform plugin has one.
    QAccessible::setActive(true);
    // Read after setActive(), because the request can remain without effect. The descriptions
    // below are checked either way; without a listener the test skips just the part about events.
    const bool listening = QAccessible::isActive();
    // Picks A where C is right, so two rows change: A becomes a wrong choice, and C is marked as
    // the right answer that was not chosen.
    cell->receiveclicked(rows.indexOf(a));
    QAccessible::installUpdateHandler(nullptr);
    QCOMPARE(ia->text(QAccessible::Description), QStringLiteral("已选，回答错误"));
    QCOMPARE(QAccessible::queryAccessibleInterface(c)->text(QAccessible::Description),
             QStringLiteral("未选，正确答案"));
    if (!listening)
        QSKIP("no accessibility bridge on this platform plugin: the announcements are not seen");
    // Both judged rows were announced.
    QVERIFY(g_eventObjects.contains(a));
    QVERIFY(g_eventObjects.contains(c));
    QVERIFY(g_events.contains(QAccessible::DescriptionChanged));
}

void TstAccessibleNames::judgedAnswerIsToldOnTheFocusedCell_data()
{
    // A queId of 0 marks the B1 row, whose group is loaded by its position instead of by id.
    // "told" is a fragment that must occur in the focused cell's description. Where the row gives
    // no letter, as in "，正确答案：", the test does not fix which answer follows.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("queId");
    QTest::addColumn<QString>("told");
    // 111001 a single choice (C right), 111005 a multiple choice, 111006 a
    // fill-in, 111008 true/false (A right); 113's fourth group a B1 group.
    QTest::newRow("single choice") << "choice" << 111001 << QStringLiteral("回答错误，正确答案：C");
    QTest::newRow("multiple choice, Enter") << "multiple" << 111005 << QStringLiteral("，正确答案：");
    QTest::newRow("fill-in, Enter") << "fill-in" << 111006 << QStringLiteral("正确答案：");
    QTest::newRow("true/false B") << "true/false" << 111008 << QStringLiteral("回答错误，正确答案：");
    QTest::newRow("B1 question") << "b1" << 0 << QStringLiteral("第1小题，回答");
}

void TstAccessibleNames::judgedAnswerIsToldOnTheFocusedCell()
{
    QFETCH(QString, kind);
    QFETCH(int, queId);
    QFETCH(QString, told);
    QVERIFY(openSampleBank(m_fixture->folder()));
    // Positions count from zero, so 3 is the fourth group of section 113.
    std::unique_ptr<MainQuestion> group(queId > 0 ? loadById(queId) : loadGroup(113, 3));
    QVERIFY(group && !group->subQuestions.isEmpty());
    SubQuestion* question = group->subQuestions.first();

    // Destroyed before the group declared above it, so the cell, which was given a plain pointer
    // to that group, is gone first.
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    QWidget* cell = nullptr;
    if (kind == QLatin1String("choice") || kind == QLatin1String("multiple")) {
        auto* choice = new QuestionCellForm(*TestStore::shared());
        choice->setQuestionData(1, group.get(), question, question->options, 0);
        cell = choice;
    } else if (kind == QLatin1String("true/false")) {
        auto* yn = new YNCellForm(*TestStore::shared());
        yn->setShowAnswerAtOnce(true);
        yn->setQuestion(1, group.get(), 0);
        cell = yn;
    } else if (kind == QLatin1String("fill-in")) {
        auto* blank = new BLANKCellForm(*TestStore::shared());
        blank->setQuestion(1, group.get(), 0);
        cell = blank;
    } else {
        auto* b1 = new B1CellForm(*TestStore::shared());
        b1->setQuestion(0, QStringLiteral("1"), 0, group.get(), 0);
        cell = b1;
    }
    layout->addWidget(cell);
    host.show();
    QVERIFY(activate(&host));
    // The cell holds the focus, as the practice page's keys give it.
    cell->setFocusPolicy(Qt::TabFocus);
    cell->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), cell);
    // The starting point: nothing about an answer is told before there is one. Without it, a
    // description that always held the verdict would pass the later check.
    QVERIFY(!focusDescription().contains(QStringLiteral("回答")));

    if (kind == QLatin1String("choice")) {
        // Option 0 is A while C is right, which gives the expected "回答错误，正确答案：C".
        qobject_cast<QuestionCellForm*>(cell)->receiveclicked(0);
    } else if (kind == QLatin1String("multiple")) {
        auto* choice = qobject_cast<QuestionCellForm*>(cell);
        choice->receiveclicked(0);
        choice->receiveclicked(1);
        QTest::qWait(20);
        // Ticks are no answer yet, and no tick is a current cell that a
        // reader would take for a second object in focus.
        QVERIFY(!focusDescription().contains(QStringLiteral("回答")));
        QVERIFY(!cell->findChild<QTableWidget*>(QStringLiteral("tableWidget_questions"))->currentIndex().isValid());
        // For a multiple choice the verdict comes with this button. The two ticks before it must
        // leave the description without "回答".
        cell->findChild<QPushButton*>(QStringLiteral("pushButton_showanswer"))->click();
    } else if (kind == QLatin1String("true/false")) {
        // This button stands for B, and A is right for question 111008, so the verdict is a wrong
        // answer.
        cell->findChild<QRadioButton*>(QStringLiteral("radioButton_2"))->click();
    } else if (kind == QLatin1String("fill-in")) {
        cell->findChild<QTextEdit*>(QStringLiteral("textEdit_answer"))->setPlainText(QStringLiteral("答"));
        cell->findChild<QPushButton*>(QStringLiteral("pushButton_showanswer"))->click();
    } else {
        const QList<B1CellOptionForm*> rows = qobject_cast<B1CellForm*>(cell)->rows();
        QVERIFY(!rows.isEmpty());
        auto* box = rows.first()->findChild<QComboBox*>(QStringLiteral("comboBox_answer"));
        // Named by its question, not by its value.
        QVERIFY(box->accessibleName().startsWith(QStringLiteral("答案：")));
        QVERIFY(!box->accessibleName().contains(B1CellOptionForm::placeholderText()));
        // Choosing an entry in the box is the answer itself, with no button to confirm it. The row
        // accepts a right or a wrong verdict, since its text ends at "回答".
        box->setCurrentIndex(1);
    }
    // The focus stays, and its description tells the verdict first.
    QTRY_VERIFY2(focusDescription().contains(told), qPrintable(focusDescription()));
    QCOMPARE(QApplication::focusWidget(), cell);
    // Qt puts this character into plain text where a picture stands. Finding it here would mean
    // that a picture had reached the reader without a name.
    QVERIFY(!focusDescription().contains(QChar::ObjectReplacementCharacter));
    // The B1 cell is left out because its description opens with the question's number, as in
    // "第1小题，回答", and not with the verdict.
    if (kind == QLatin1String("choice") || kind == QLatin1String("true/false")) {
        QVERIFY2(focusDescription().startsWith(QStringLiteral("回答")), qPrintable(focusDescription()));
        // The next question in the same cell starts unjudged.
        std::unique_ptr<MainQuestion> next(loadById(111002));
        QVERIFY(next);
        // For the true/false cell the cast gives null and this part is skipped, so reuse of a cell
        // is checked for the single choice alone.
        if (auto* choice = qobject_cast<QuestionCellForm*>(cell)) {
            SubQuestion* q = next->subQuestions.first();
            choice->setQuestionData(2, next.get(), q, q->options, 0);
            QTest::qWait(20);
            QVERIFY2(!focusDescription().contains(QStringLiteral("回答")), qPrintable(focusDescription()));
        }
    }
}

void TstAccessibleNames::whatWasDoneIsToldWhereTheFocusIs_data()
{
    // "done" selects both the cell that is built and the action performed on it. "told" must open
    // the description, which is stricter than the test above. The two exam rows expect the pick
    // without a verdict, the practice rows the outcome.
    QTest::addColumn<QString>("done");
    QTest::addColumn<int>("queId");
    QTest::addColumn<QString>("told");
    // 111001 a single choice (C right), 111005 a multiple choice (ABC),
    // 111008 true/false (A right); 113's fourth group a B1 group.
    QTest::newRow("ticks of a multiple choice") << "ticks" << 111005 << QStringLiteral("已选 A、E。");
    QTest::newRow("pick in an exam paper") << "exam pick" << 111001 << QStringLiteral("已选 C。");
    QTest::newRow("B1 pick in an exam paper") << "b1 exam pick" << 0 << QStringLiteral("第1小题，已选 A。");
    QTest::newRow("favourite by S") << "favourite" << 111001 << QStringLiteral("已收藏。");
    QTest::newRow("option clicked") << "click" << 111001 << QStringLiteral("回答错误，正确答案：C");
    QTest::newRow("true/false from its button") << "button" << 111008 << QStringLiteral("回答错误，正确答案：A");
}

void TstAccessibleNames::whatWasDoneIsToldWhereTheFocusIs()
{
    QFETCH(QString, done);
    QFETCH(int, queId);
    QFETCH(QString, told);
    QVERIFY(openSampleBank(m_fixture->folder()));
    std::unique_ptr<MainQuestion> group(queId > 0 ? loadById(queId) : loadGroup(113, 3));
    QVERIFY(group && !group->subQuestions.isEmpty());
    SubQuestion* question = group->subQuestions.first();
    SqliteClass& store = *TestStore::shared();

    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    QWidget* cell = nullptr;
    if (done == QLatin1String("button")) {
        auto* yn = new YNCellForm(store);
        yn->setShowAnswerAtOnce(true);
        yn->setQuestion(1, group.get(), 0);
        cell = yn;
    } else if (done == QLatin1String("b1 exam pick")) {
        auto* b1 = new B1CellForm(store);
        // The first and last arguments are 1 here, where the judging test above passes 0. With
        // them the row expects the pick to be told and no verdict to follow.
        b1->setQuestion(1, QStringLiteral("1"), 0, group.get(), 1);
        cell = b1;
    } else {
        auto* choice = new QuestionCellForm(store);
        // An exam question is set up through the numbered call. Although answers at once are
        // switched on below for this cell too, its row expects just "已选 C。".
        if (done == QLatin1String("exam pick"))
            choice->setNumberedQuestionData(1, QStringLiteral("1"), 0, group.get(), question, question->options);
        else
            choice->setQuestionData(1, group.get(), question, question->options, 0);
        choice->setShowAnswerAtOnce(true);
        cell = choice;
    }
    layout->addWidget(cell);
    host.show();
    QVERIFY(activate(&host));
    // As the pages prepare their questions and give them the focus.
    PracticeKeys::prepareCell(cell);
    // Normally the question cell holds the focus. In the "button" case it is the first radio
    // button inside it, which must then carry the verdict in its own description.
    QWidget* focus = cell;
    if (done == QLatin1String("button"))
        focus = cell->findChild<QRadioButton*>(QStringLiteral("radioButton"));
    focus->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), focus);

    auto* choice = qobject_cast<QuestionCellForm*>(cell);
    if (done == QLatin1String("ticks")) {
        choice->receiveclicked(0);
        // Rows 0 and 4 are options A and E, hence the expected "已选 A、E。". It reports the ticks in
        // option order and says nothing yet about right or wrong.
        choice->receiveclicked(4);
    } else if (done == QLatin1String("exam pick")) {
        // Row 2 is C, the right answer of question 111001, so a leaked verdict would show up here
        // as a correct one.
        choice->receiveclicked(2);
    } else if (done == QLatin1String("b1 exam pick")) {
        const QList<B1CellOptionForm*> rows = qobject_cast<B1CellForm*>(cell)->rows();
        QVERIFY(!rows.isEmpty());
        rows.first()->findChild<QComboBox*>(QStringLiteral("comboBox_answer"))->setCurrentIndex(1);
    } else if (done == QLatin1String("favourite")) {
        cell->findChild<QAbstractButton*>(QStringLiteral("pushButton_mark"))->click();
    } else if (done == QLatin1String("click")) {
        // value(0) gives null for an empty list where first() would not be allowed, so a cell
        // without options fails at the next check.
        auto* a = cell->findChildren<QuestionAnswerCellForm*>().value(0);
        QVERIFY(a);
        // A real mouse event in place of receiveclicked(), because the side effect checked below,
        // a changed current cell, could come only from the table handling a click.
        QTest::mouseClick(a->findChild<QLabel*>(QStringLiteral("label_text")), Qt::LeftButton);
        // The click does not make its row the table's current cell, which
        // a reader is told as the focus leaving the question.
        QVERIFY(!cell->findChild<QTableWidget*>(QStringLiteral("tableWidget_questions"))->currentIndex().isValid());
    } else {
        // click() on the second button leaves the focus on the first, so the verdict has to appear
        // on a button other than the one that was pressed.
        cell->findChild<QRadioButton*>(QStringLiteral("radioButton_2"))->click();
    }
    // Told on the object holding the focus, which keeps it.
    QTRY_VERIFY2(focusDescription().startsWith(told), qPrintable(focusDescription()));
    // Checked after the wait, so a focus that moved away while the description was being updated
    // is caught as well.
    QCOMPARE(QApplication::focusWidget(), focus);
}

void TstAccessibleNames::examRoomTellsQuestionsAndGradedCard()
{
    QVERIFY(openSampleBank(m_fixture->folder()));
    QVERIFY(TestStore::shared()->loadQueTypes() == 0);
    // Three questions of type 1. The first two get a pick and the third is never visited, so the
    // graded card has judged numbers and an unanswered one.
    QList<PaperPart*> rows = mockRows({{1, 3}});
    NewTalkExamForm* room = readyMockRoom(rows);
    QVERIFY(room);
    auto* view = room->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cellform"));
    QVERIFY(view);

    // Each question in turn holds the focus, named by its number.
    QTRY_COMPARE(QApplication::focusWidget(), view->currentCell());
    QCOMPARE(view->currentCell()->accessibleName(), QStringLiteral("第1题"));
    pickOption(room, 0);
    room->on_btn_next_clicked();
    // The next question may arrive with a delay, so the test waits for the number to change before
    // it compares the focus with the new current cell.
    QTRY_COMPARE(room->currentNumber(), QStringLiteral("2"));
    QTRY_COMPARE(QApplication::focusWidget(), view->currentCell());
    QCOMPARE(view->currentCell()->accessibleName(), QStringLiteral("第2题"));
    pickOption(room, 1);

    room->on_btn_submit_clicked();
    QuestionTypeTipDialog3* confirm = shown<QuestionTypeTipDialog3>().value(0);
    QVERIFY(confirm);
    // The submit button alone grades nothing: the paper counts as submitted once this question has
    // been confirmed.
    QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("btn_confirm")), Qt::LeftButton);
    QVERIFY(room->isSubmitted());

    // The graded card reads as its colours show: right, wrong, unanswered.
    NewTalkExamCell* card = room->cardParts().first();
    const QList<LabelForm*> numbers = card->findChildren<LabelForm*>();
    QCOMPARE(numbers.size(), 3);
    for (LabelForm* number : numbers) {
        // State 2 is right, 1 is wrong and anything else unanswered. Comparing each description
        // with the label's own state means the test need not know whether the two picks were
        // correct.
        const int state = number->state();
        const QString wanted = state == 2 ? QStringLiteral("正确") : state == 1 ? QStringLiteral("错误")
                                                                                : QStringLiteral("未答");
        QCOMPARE(number->findChild<QPushButton*>()->accessibleDescription(), wanted);
    }
    // Indexes count from zero: 2 is the third question, left open, and 0 and 1 are the picked
    // ones. This keeps the loop above from passing on a card where nothing was graded.
    QCOMPARE(card->labelState(2), 0);
    QVERIFY(card->labelState(0) != 0 && card->labelState(1) != 0);

    // A graded question read again tells its verdict and the right answer.
    card->clickLabel(0);
    QTRY_VERIFY2(view->currentCell()->accessibleDescription().contains(QStringLiteral("，正确答案：")),
                 qPrintable(view->currentCell()->accessibleDescription()));
    QVERIFY(view->currentCell()->accessibleDescription().startsWith(QStringLiteral("回答")));
    // Goes back to the unanswered question, whose description must open with "未答" and still give
    // the right answer.
    card->clickLabel(2);
    QTRY_VERIFY2(view->currentCell()->accessibleDescription().startsWith(QStringLiteral("未答，正确答案：")),
                 qPrintable(view->currentCell()->accessibleDescription()));
    freeRows(rows);
}

void TstAccessibleNames::picturesAreNamed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");
    // Pictures without a caption are numbered in reading order and set off by spaces, while one
    // with an alt text is read by that text. Text without pictures must come through unchanged.
    QTest::newRow("two pictures") << QStringLiteral("<p>图中<img src=\"a.png\" width=\"20\" height=\"20\" />所示"
                                                    "<img src=\"b.png\" /></p>")
                                  << QStringLiteral("图中 题目图片 1 所示 题目图片 2");
    QTest::newRow("a captioned one") << QStringLiteral("<p>见<img src=\"c.png\" alt=\"心电图\" /></p>")
                                     << QStringLiteral("见 心电图");
    QTest::newRow("plain text") << QStringLiteral("无图") << QStringLiteral("无图");
}

void TstAccessibleNames::picturesAreNamed()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    QCOMPARE(AccessibleNames::plain(text), read);
    QVERIFY(!AccessibleNames::plain(text).contains(QChar::ObjectReplacementCharacter));
}

// The results list leaves a question's pictures out of its text; a reader
// hears each one named where it stands, not nothing.
void TstAccessibleNames::searchResultsNameTheirPictures()
{
    std::unique_ptr<MainWidget> owned = m_fixture->startedWindow();
    QVERIFY(owned);
    FindQuestionWidget* search = MainWindowFixture::searchFor(*owned, QStringLiteral("心电图（Ⅱ导联）"));
    QVERIFY(search);
    auto* results = search->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QVERIFY(results && results->rowCount() >= 1);
    QTableWidgetItem* item = results->item(0, 0);
    // The visible text must not fall back to a picture's file name. What the reader hears is
    // checked separately, through the table's accessible cell.
    QVERIFY(!item->text().contains(QStringLiteral(".png")));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(results);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 0);
    QVERIFY(cell);
    const QString heard = cell->text(QAccessible::Name);
    // The match includes the words on both sides of the picture, so it fails if the picture is
    // named but read in the wrong place, such as at the end of the text.
    QVERIFY2(heard.contains(QStringLiteral("如下： 题目图片 1 最可能")), qPrintable(heard));
    QVERIFY(!heard.contains(QChar::ObjectReplacementCharacter));

    // Opened, the question shows its picture; its text is read with the
    // picture named, as in the practice page and the exam room.
    results->setFocus();
    // Return acts on the current row, so a row must be current before the key is sent. The group
    // is then loaded, and the test waits until the page shows it.
    results->setCurrentCell(0, 0);
    QTest::keyClick(results, Qt::Key_Return);
    QTRY_VERIFY(search->shownGroup());
    bool named = false;
    for (QLabel* label : search->findChildren<QLabel*>()) {
        if (!label->isVisible())
            continue;
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
        const QString text = read ? read->text(QAccessible::Name) : QString();
        QVERIFY2(!text.contains(QChar::ObjectReplacementCharacter), qPrintable(text));
        // Collected over the visible labels: each must be free of the placeholder character, but
        // it is enough that one of them names the picture.
        named = named || text.contains(QStringLiteral("题目图片 1"));
    }
    QVERIFY(named);
}

// Supplies main() with a QApplication, which the widgets need. The include below brings in the
// meta-object code for the test class, because a class with Q_OBJECT declared in a source file has
// no header for moc to process.
QTEST_MAIN(TstAccessibleNames)
#include "tst_accessiblenames.moc"

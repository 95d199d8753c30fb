/*
 * Turns keys pressed in one window into exam actions by filtering the events of the whole
 * application. A key event passes from eventFilter, which drops those for other windows, through
 * map, which picks an action from key, modifiers and focus, to perform, which clicks a button,
 * sets a combo box or moves the focus. Keys claimed as ShortcutOverride come back as KeyPress and
 * are acted on only then. m_cardStop holds the card number that Tab reaches, and keepOneCardStop
 * brings the focus policies in line with it whenever Tab is pressed or the focus moves on the
 * card.
 */
#include "ExamRoomKeys.h"

#include "KeyHelp.h"
#include "LabelForm.h"
#include "PracticeKeys.h"
#include "ScrollAreaCellForm.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace {

// Null means that the widget is not on the card: a number's button is a direct child of its
// LabelForm, so looking one level up is enough.
LabelForm* cardNumberOf(QWidget* widget)
{
    return widget ? qobject_cast<LabelForm*>(widget->parentWidget()) : nullptr;
}

// click() runs the same slots as the mouse would. A button that is absent, hidden or disabled is
// left alone and gives false, so a key can't do what the window currently withholds.
bool pressButton(QWidget* window, const char* name)
{
    auto* button = window->findChild<QAbstractButton*>(QLatin1String(name));
    if (!button || button->isHidden() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

// The number drawn in the row above (`step` -1) or below (1) `at`, the one
// nearest under (or over) it; -1 when none. Each part of the card has a grid
// of its own, as wide as the card: a row is what is drawn side by side,
// whichever part it belongs to, and the columns of two parts need not line
// up.
int rowNeighbour(const QList<QWidget*>& buttons, int at, int step)
{
    const QWidget* window = buttons.value(at) ? buttons.at(at)->window() : nullptr;
    QList<int> rowOf;
    int row = -1;
    QPoint previous;
    for (int i = 0; i < buttons.size(); ++i) {
        // Positions are taken relative to the window, because buttons of different parts have
        // different parents. With buttons 27 high, one that lies more than 13 lower than the
        // button before it starts a new row.
        const QPoint place = buttons.at(i)->mapTo(window, QPoint(0, 0));
        // A new row: lower down, or back to the left.
        if (i == 0 || place.y() > previous.y() + buttons.at(i)->height() / 2 || place.x() <= previous.x())
            ++row;
        rowOf << row;
        previous = place;
    }
    // Above the first row this is -1 and below the last it is one past the highest row. No button
    // has such a row, so the result stays -1 and perform leaves the focus where it is.
    const int wantedRow = rowOf.value(at) + step;
    const int centre = buttons.at(at)->mapTo(window, buttons.at(at)->rect().center()).x();
    int found = -1;
    int nearest = 0;
    for (int i = 0; i < buttons.size(); ++i) {
        if (rowOf.at(i) != wantedRow)
            continue;
        const int distance = qAbs(buttons.at(i)->mapTo(window, buttons.at(i)->rect().center()).x() - centre);
        // A tie keeps the earlier number: with the centre at 100 and candidates at 80 and 120, the
        // one at 80 wins.
        if (found < 0 || distance < nearest) {
            found = i;
            nearest = distance;
        }
    }
    return found;
}

} // namespace

ExamRoomKeys::ExamRoomKeys(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    // The filter sits on the application because one on the window alone would miss the keys that
    // a focused child consumes.
    qApp->installEventFilter(this);
    KeyHelp::setKeys(window,
                     {KeyHelp::line(QStringLiteral("A–G"), QStringLiteral("选择选项（B1 题依次作答各小题）")),
                      KeyHelp::line(QStringLiteral("← / →"), QStringLiteral("上一题 / 下一题")),
                      KeyHelp::line(QStringLiteral("2"), QStringLiteral("计算器")),
                      KeyHelp::line(QStringLiteral("3 / F1"), QStringLiteral("帮助")),
                      KeyHelp::line(QStringLiteral("4 / Ctrl+Enter"), QStringLiteral("交卷")),
                      KeyHelp::line(QStringLiteral("Tab"), QStringLiteral("进入 / 离开答题卡")),
                      KeyHelp::line(QStringLiteral("方向键 / Enter"), QStringLiteral("答题卡上移动题号 / 打开该题")),
                      KeyHelp::line(QStringLiteral("Esc"), QStringLiteral("从答题卡回到题目"))});
}

ExamRoomKeys::Action ExamRoomKeys::map(int key, Qt::KeyboardModifiers modifiers, bool onCard)
{
    // Keys of the number pad carry this modifier; without clearing it, the pad's Enter would fail
    // both modifier tests below.
    modifiers &= ~Qt::KeypadModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Tested before other modifiers are rejected, and before onCard is looked at, so Ctrl+Enter
    // submits from the card as well as from the question.
    if (enter && modifiers == Qt::ControlModifier)
        return Submit;
    if (modifiers != Qt::NoModifier)
        return None;
    if (key == Qt::Key_F1)
        return Help;
    // Off the card the arrows, Enter, Esc and digits give None, which leaves them to the focused
    // widget and to the window's own shortcuts.
    if (!onCard)
        return key >= Qt::Key_A && key <= Qt::Key_G ? Letter : None;
    switch (key) {
    case Qt::Key_Left:
        return CardPrevious;
    case Qt::Key_Right:
        return CardNext;
    case Qt::Key_Up:
        return CardUp;
    case Qt::Key_Down:
        return CardDown;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return CardOpen;
    case Qt::Key_Escape:
        return CardLeave;
    default:
        break;
    }
    // The choice cell's letters are the window's shortcuts, and would answer
    // the question behind the card.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return CardIgnore;
    return None;
}

bool ExamRoomKeys::isButtonKey(int key) const
{
    if (!m_window)
        return false;
    // The sequence is the bare key, so a button with Ctrl+2 as its shortcut does not match 2.
    // Hidden or disabled buttons don't count, and on the card their key is swallowed as
    // CardIgnore.
    const QKeySequence sequence(key);
    for (QAbstractButton* button : m_window->findChildren<QAbstractButton*>()) {
        if (button->shortcut() == sequence && button->isVisible() && button->isEnabled())
            return true;
    }
    return false;
}

QList<QWidget*> ExamRoomKeys::cardButtons() const
{
    QList<QWidget*> buttons;
    if (!m_window)
        return buttons;
    // Parts in paper order, numbers in card order; a folded part is skipped.
    for (LabelForm* number : m_window->findChildren<LabelForm*>()) {
        auto* button = number->findChild<QAbstractButton*>();
        // Visibility is asked relative to the window, so the answer does not depend on whether the
        // window itself is on screen. CardPrevious and CardNext step through the list built here.
        if (button && button->isVisibleTo(m_window))
            buttons << button;
    }
    return buttons;
}

QWidget* ExamRoomKeys::questionCell() const
{
    auto* questions = m_window ? m_window->findChild<ScrollAreaCellForm*>() : nullptr;
    return questions ? questions->currentCell() : nullptr;
}

void ExamRoomKeys::keepOneCardStop(const QList<QWidget*>& buttons)
{
    if (buttons.isEmpty())
        return;
    // The remembered stop may have been deleted, which makes the QPointer null, or its part may
    // have been folded away. The first number then takes over, so that Tab can still enter the
    // card.
    if (!m_cardStop || !buttons.contains(m_cardStop.data()))
        m_cardStop = buttons.first();
    for (QWidget* button : buttons) {
        // ClickFocus takes the other numbers out of the Tab order but still lets the mouse focus
        // them.
        const Qt::FocusPolicy policy = button == m_cardStop ? Qt::StrongFocus : Qt::ClickFocus;
        if (button->focusPolicy() != policy)
            button->setFocusPolicy(policy);
    }
    // The card's scroll area would be a second stop before its number.
    for (QWidget* w = buttons.first()->parentWidget(); w && w != m_window; w = w->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(w)) {
            if (w->focusPolicy() != Qt::NoFocus)
                w->setFocusPolicy(Qt::NoFocus);
            break;
        }
    }
    // The parts' fold buttons are the mouse's.
    for (LabelForm* number : m_window->findChildren<LabelForm*>()) {
        // The climb starts two levels above the number and ends at the enclosing part, known by
        // its class name so that its header is not needed here. A number outside such a part is
        // passed over.
        QWidget* part = number->parentWidget() ? number->parentWidget()->parentWidget() : nullptr;
        for (; part && part != m_window; part = part->parentWidget()) {
            if (part->inherits("NewTalkExamCell"))
                break;
        }
        if (!part || part == m_window)
            continue;
        for (QAbstractButton* fold : part->findChildren<QAbstractButton*>()) {
            // Buttons inside a LabelForm are the numbers, whose policy was set above; changing
            // them here would undo the single stop.
            if (!qobject_cast<LabelForm*>(fold->parentWidget()) && fold->focusPolicy() != Qt::ClickFocus)
                fold->setFocusPolicy(Qt::ClickFocus);
        }
    }
}

bool ExamRoomKeys::perform(Action action, QWidget* target, int key)
{
    switch (action) {
    case Submit:
        return pressButton(m_window, "btn_submit");
    case Help:
        return pressButton(m_window, "pushButton_2");
    case Letter: {
        QComboBox* combo = PracticeKeys::b1Answer(questionCell());
        // A gives 1 and G gives 7. In a box of six items, the empty one and five options, E gives
        // 5 and is taken, while F gives 6 and is refused.
        const int item = key - Qt::Key_A + 1;
        if (!combo || !combo->isEnabled() || item >= combo->count())
            return false;
        // Item 0 is the empty choice.
        combo->setCurrentIndex(item);
        return true;
    }
    case CardOpen:
        if (LabelForm* number = cardNumberOf(target)) {
            // Sends the same signal as a mouse click on the number, so opening by key needs no
            // path of its own.
            number->click();
            return true;
        }
        return false;
    case CardIgnore:
        return true;
    case CardLeave:
        if (QWidget* cell = questionCell()) {
            if (cell->focusPolicy() == Qt::NoFocus)
                cell->setFocusPolicy(Qt::TabFocus);
            cell->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    default:
        break;
    }
    // Only the four moves between numbers get this far. The list is built afresh for each key,
    // since parts may have been folded or unfolded since the last one.
    const QList<QWidget*> buttons = cardButtons();
    const int at = buttons.indexOf(target);
    if (at < 0)
        return false;
    int to = at;
    if (action == CardPrevious)
        to = at - 1;
    else if (action == CardNext)
        to = at + 1;
    else if (action == CardUp || action == CardDown)
        to = rowNeighbour(buttons, at, action == CardDown ? 1 : -1);
    // Moves don't wrap: Left on the first number gives -1 and the focus stays. The key still
    // counts as handled.
    if (to >= 0 && to < buttons.size()) {
        // The stop must be set before keepOneCardStop runs, which would otherwise keep the old
        // number as the one in the Tab order.
        m_cardStop = buttons.at(to);
        keepOneCardStop(buttons);
        buttons.at(to)->setFocus(Qt::TabFocusReason);
    }
    return true;
}

bool ExamRoomKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // A dialog opened over the exam is a window of its own, so its keys pass through untouched.
    if (!target || !m_window || target->window() != m_window)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const bool onCard = cardNumberOf(target) != nullptr;
    if (type == QEvent::KeyPress && (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab)) {
        // Before Qt moves the focus: the card is one stop, where it was left.
        if (onCard)
            m_cardStop = target;
        // Returning false afterwards lets Qt carry out the Tab itself, now with the updated
        // policies.
        keepOneCardStop(cardButtons());
        return false;
    }
    const Action action = map(keyEvent->key(), keyEvent->modifiers(), onCard);
    if (action == None)
        return false;
    // Letters answer a B1 group only; a choice cell has its own.
    if (action == Letter
        && (PracticeKeys::isTextBox(target) || !PracticeKeys::b1Answer(questionCell())))
        return false;
    // 2 calculator, 3 help and 4 submit stay the window's.
    if (action == CardIgnore && isButtonKey(keyEvent->key()))
        return false;
    // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of firing a
    // shortcut. That KeyPress passes the same tests and reaches perform; acting here as well would
    // do everything twice.
    if (type == QEvent::ShortcutOverride) {
        // The card's arrows before the window's previous/next buttons.
        event->accept();
        return true;
    }
    // A claimed key goes no further, whatever perform returns.
    perform(action, target, keyEvent->key());
    return true;
}

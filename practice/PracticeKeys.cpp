#include "PracticeKeys.h"

#include "AccessibleNames.h"
#include "AnswerReadout.h"
#include "B1CellForm.h"
#include "B1CellOptionForm.h"
#include "BLANKCellForm.h"
#include "GroupReading.h"
#include "KeyHelp.h"
#include "QuestionCellForm.h"
#include "SIMPLE_CASE_EXPLAINECellForm.h"
#include "YNCellForm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// The cell's own button of that name when it is there to be pressed.
bool pressButton(QWidget* cell, const char* name)
{
    auto* button = cell->findChild<QAbstractButton*>(QLatin1String(name));
    if (!button || button->isHidden() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

QString plainText(const QLabel* label)
{
    return label ? AccessibleNames::plain(label->text()) : QString();
}

} // namespace

QComboBox* PracticeKeys::b1Answer(QWidget* cell)
{
    auto* b1 = qobject_cast<B1CellForm*>(cell);
    if (!b1)
        return nullptr;
    const QWidget* focus = QApplication::focusWidget();
    QComboBox* last = nullptr;
    QComboBox* open = nullptr;
    for (B1CellOptionForm* row : b1->rows()) {
        auto* combo = row->findChild<QComboBox*>(QStringLiteral("comboBox_answer"));
        if (!combo)
            continue;
        if (focus && row->isAncestorOf(focus))
            return combo;
        if (!open && combo->currentIndex() <= 0)
            open = combo;
        last = combo;
    }
    return open ? open : last;
}

PracticeKeys::PracticeKeys(QWidget* page, const Cells& cells)
    : QObject(page)
    , m_page(page)
    , m_cells(cells)
{
    qApp->installEventFilter(this);
    KeyHelp::setKeys(page, keyList(false));
}

void PracticeKeys::setPaging(const std::function<void()>& previous, const std::function<void()>& next)
{
    m_previous = previous;
    m_next = next;
    KeyHelp::setKeys(m_page, keyList(previous || next));
}

QStringList PracticeKeys::keyList(bool paging)
{
    QStringList lines{
        KeyHelp::line(QStringLiteral("A–G / 1–7"), QStringLiteral("选择选项（多选题再按一次取消）")),
        KeyHelp::line(QStringLiteral("A / B（Y / N，1 / 2）"), QStringLiteral("判断题：正确 / 错误")),
        KeyHelp::line(QStringLiteral("Enter"), QStringLiteral("提交答案（填空、简答在答题框中也可）")),
        KeyHelp::line(QStringLiteral("Space"), QStringLiteral("显示答案")),
        KeyHelp::line(QStringLiteral("↑ / ↓"), QStringLiteral("焦点移到上一题 / 下一题")),
    };
    if (paging)
        lines << KeyHelp::line(QStringLiteral("← / →，PageUp / PageDown"), QStringLiteral("上一页 / 下一页"));
    lines << KeyHelp::line(QStringLiteral("S"), QStringLiteral("收藏 / 取消收藏"))
          << KeyHelp::line(QStringLiteral("J"), QStringLiteral("笔记（Ctrl+Enter 保存，Esc 不保存关闭）"))
          << KeyHelp::line(QStringLiteral("R"), QStringLiteral("纠错"))
          << KeyHelp::line(QStringLiteral("说明"), QStringLiteral("在文本框中输入时以上按键不起作用"));
    return lines;
}

PracticeKeyMap::CellKind PracticeKeys::kindOf(const QWidget* cell)
{
    if (qobject_cast<const QuestionCellForm*>(cell))
        return PracticeKeyMap::Choice;
    if (qobject_cast<const YNCellForm*>(cell))
        return PracticeKeyMap::TrueFalse;
    if (qobject_cast<const BLANKCellForm*>(cell) || qobject_cast<const SIMPLE_CASE_EXPLAINECellForm*>(cell))
        return PracticeKeyMap::FillIn;
    if (qobject_cast<const B1CellForm*>(cell))
        return PracticeKeyMap::B1;
    return PracticeKeyMap::NoCell;
}

bool PracticeKeys::isTextBox(const QWidget* widget)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    if (qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    if (auto* box = qobject_cast<const QComboBox*>(widget))
        return box->isEditable();
    return false;
}

bool PracticeKeys::isListBeside(const QWidget* focus, const QWidget* cell)
{
    return qobject_cast<const QAbstractItemView*>(focus) && !(cell && cell->isAncestorOf(focus));
}

QWidget* PracticeKeys::currentCell() const
{
    const QList<QWidget*> cells = m_cells ? m_cells() : QList<QWidget*>();
    if (cells.isEmpty())
        return nullptr;
    const QWidget* focus = QApplication::focusWidget();
    for (QWidget* cell : cells) {
        if (focus && (cell == focus || cell->isAncestorOf(focus)))
            return cell;
    }
    if (m_current && cells.contains(m_current.data()))
        return m_current;
    return cells.first();
}

void PracticeKeys::prepareCells()
{
    nameCells();
    orderTabStops();
}

void PracticeKeys::nameCells()
{
    const QList<QWidget*> cells = m_cells ? m_cells() : QList<QWidget*>();
    for (QWidget* cell : cells)
        prepareCell(cell);
}

void PracticeKeys::setTabNeighbours(QWidget* before, const QList<QWidget*>& after)
{
    m_tabBefore = before;
    m_tabAfter.clear();
    for (QWidget* w : after)
        m_tabAfter << w;
}

void PracticeKeys::orderTabStops()
{
    if (!m_tabBefore)
        return;
    // A cell is made after the page around it, and a cell's later controls
    // (a B1 group's rows) after everything else: Qt puts each at the end of
    // the window's Tab order, after the paging buttons. Taken here in the
    // order the window has them, cell by cell.
    const QList<QWidget*> cells = m_cells ? m_cells() : QList<QWidget*>();
    QHash<const QWidget*, QList<QWidget*>> stops;
    for (QWidget* cell : cells)
        stops.insert(cell, {cell});
    QWidget* window = m_tabBefore->window();
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        for (const QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget()) {
            auto found = stops.find(up);
            if (found != stops.end()) {
                found->append(w);
                break;
            }
        }
    }
    QWidget* previous = m_tabBefore;
    for (QWidget* cell : cells) {
        for (QWidget* stop : stops.value(cell)) {
            if ((stop->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
                continue;
            QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
    for (const QPointer<QWidget>& next : qAsConst(m_tabAfter)) {
        if (next && next->focusPolicy() != Qt::NoFocus) {
            QWidget::setTabOrder(previous, next);
            previous = next;
        }
    }
}

void PracticeKeys::prepareCell(QWidget* cell)
{
    if (!cell)
        return;
    // A cell takes the focus for the keys; a click on it as before.
    if (cell->focusPolicy() == Qt::NoFocus)
        cell->setFocusPolicy(Qt::TabFocus);
    // Tab leaves an answer box instead of typing a tab into it.
    for (QTextEdit* box : cell->findChildren<QTextEdit*>(QStringLiteral("textEdit_answer")))
        box->setTabChangesFocus(true);
    const QLabel* numberLabel = cell->findChild<QLabel*>(QStringLiteral("label_id"));
    QString number = numberLabel && !numberLabel->isHidden() ? plainText(numberLabel) : QString();
    QString title = plainText(cell->findChild<QLabel*>(QStringLiteral("textEdit_title")));
    if (title.isEmpty())
        title = plainText(cell->findChild<QLabel*>(QStringLiteral("label_title")));
    if (number.isEmpty() && title.startsWith(QLatin1Char('('))) {
        // Exam papers number the question inside its text: "(3) …".
        const int close = title.indexOf(QLatin1Char(')'));
        if (close > 1)
            number = title.mid(1, close - 1);
    }
    const QString name = number.isEmpty() ? QStringLiteral("题目") : QStringLiteral("第%1题").arg(number);
    if (cell->accessibleName() != name)
        cell->setAccessibleName(name);
    GroupReading::prepare(cell, title);
}

void PracticeKeys::pageShown()
{
    prepareCells();
    const QList<QWidget*> cells = m_cells ? m_cells() : QList<QWidget*>();
    m_current = cells.isEmpty() ? nullptr : cells.first();
    if (!m_current)
        return;
    // The focus moves to the new question, wherever in the window it was.
    if (m_page && m_page->isVisible())
        focusCell(m_current);
    else
        AccessibleNames::announce(m_current, QAccessible::Focus);
}

void PracticeKeys::focusCell(QWidget* cell)
{
    if (!cell)
        return;
    m_current = cell;
    nameCells();
    cell->setFocus(Qt::OtherFocusReason);
    for (QWidget* w = cell->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            // A cell taller than the area shows from its head, where Qt
            // would centre it and cut off the number, type and stem.
            const QWidget* contents = area->widget();
            if (contents && contents->isAncestorOf(cell) && cell->height() > area->viewport()->height())
                area->verticalScrollBar()->setValue(cell->mapTo(contents, QPoint(0, 0)).y());
            else
                area->ensureWidgetVisible(cell, 0, 0);
            break;
        }
    }
    AccessibleNames::announce(cell, QAccessible::Focus);
}

void PracticeKeys::moveFocus(int step)
{
    const QList<QWidget*> cells = m_cells ? m_cells() : QList<QWidget*>();
    const int at = cells.indexOf(currentCell());
    const int to = at + step;
    if (at < 0 || to < 0 || to >= cells.size())
        return;
    focusCell(cells.at(to));
}

bool PracticeKeys::perform(const PracticeKeyMap::Action& action, QWidget* cell)
{
    switch (action.kind) {
    case PracticeKeyMap::PreviousPage:
        if (!m_previous)
            return false;
        m_previous();
        return true;
    case PracticeKeyMap::NextPage:
        if (!m_next)
            return false;
        m_next();
        return true;
    case PracticeKeyMap::PreviousCell:
        moveFocus(-1);
        return true;
    case PracticeKeyMap::NextCell:
        moveFocus(1);
        return true;
    default:
        break;
    }
    if (!cell)
        return false;
    m_current = cell;
    switch (action.kind) {
    case PracticeKeyMap::PickOption:
        if (auto* choice = qobject_cast<QuestionCellForm*>(cell)) {
            choice->receiveclicked(action.option);
            return true;
        }
        if (QComboBox* combo = b1Answer(cell); combo && combo->isEnabled()) {
            // Item 0 is the empty choice.
            combo->setCurrentIndex(action.option + 1);
            return true;
        }
        return false;
    case PracticeKeyMap::ChooseTrue:
        return pressButton(cell, "radioButton");
    case PracticeKeyMap::ChooseFalse:
        return pressButton(cell, "radioButton_2");
    case PracticeKeyMap::Submit:
    case PracticeKeyMap::ShowAnswer: {
        const bool pressed = pressButton(cell, "pushButton_showanswer");
        // Out of the answer box, so that the arrows move on again.
        const QWidget* focus = QApplication::focusWidget();
        if (pressed && focus && cell->isAncestorOf(focus) && isTextBox(focus))
            focusCell(cell);
        return pressed;
    }
    case PracticeKeyMap::Favourite:
        return pressButton(cell, "pushButton_mark");
    case PracticeKeyMap::Note:
        return pressButton(cell, "pushButton_note");
    case PracticeKeyMap::ErrorReport:
        return pressButton(cell, "pushButton_error");
    default:
        return false;
    }
}

PracticeKeyMap::Action PracticeKeys::actionFor(QWidget* target, int key, Qt::KeyboardModifiers modifiers) const
{
    PracticeKeyMap::Context context;
    QWidget* cell = currentCell();
    context.cell = kindOf(cell);
    if (auto* choice = qobject_cast<QuestionCellForm*>(cell))
        context.optionCount = choice->optionCount();
    else if (QComboBox* combo = b1Answer(cell))
        context.optionCount = combo->count() - 1;
    context.typing = isTextBox(target);
    context.typingInCell = context.typing && cell && cell->isAncestorOf(target);
    PracticeKeyMap::Action action = PracticeKeyMap::map(key, modifiers, context);
    // A focused button keeps its own Space and Enter, a list box its arrows.
    const bool pressKey = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (pressKey && qobject_cast<QAbstractButton*>(target))
        return PracticeKeyMap::Action();
    const bool listKey = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if ((listKey || pressKey) && qobject_cast<QComboBox*>(target))
        return PracticeKeyMap::Action();
    // A page's list of questions (the review pages) keeps its own keys, and
    // so does a list of the question that takes the focus (a B1 group's
    // shared options).
    const bool homeEnd = key == Qt::Key_Home || key == Qt::Key_End;
    if ((listKey || pressKey || homeEnd) && qobject_cast<QAbstractItemView*>(target)
        && (!(cell && cell->isAncestorOf(target)) || target->focusPolicy() != Qt::NoFocus))
        return PracticeKeyMap::Action();
    if ((action.kind == PracticeKeyMap::PreviousPage && !m_previous)
        || (action.kind == PracticeKeyMap::NextPage && !m_next))
        return PracticeKeyMap::Action();
    // On a list beside the question a key answers nothing, nor marks or
    // notes it: it would act out of a reader's sight.
    const bool paging = action.kind == PracticeKeyMap::PreviousPage || action.kind == PracticeKeyMap::NextPage;
    if (!paging && isListBeside(target, cell))
        return PracticeKeyMap::Action();
    return action;
}

bool PracticeKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || !m_page || !m_page->isVisible() || target->window() != m_page->window())
        return false;
    // Keys typed into another visible page of the same window are not ours.
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // Enter on a true/false choice chooses it, as Space does; the key goes
    // nowhere else (the page's own Enter would act on what is behind it).
    const int code = keyEvent->key();
    const bool enter = (code == Qt::Key_Return || code == Qt::Key_Enter)
                       && (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (auto* choice = qobject_cast<QRadioButton*>(target); enter && choice) {
        QWidget* cell = currentCell();
        if (cell && cell->isAncestorOf(choice)) {
            if (type == QEvent::KeyPress && choice->isEnabled() && !keyEvent->isAutoRepeat())
                choice->click();
            event->accept();
            return true;
        }
    }
    const PracticeKeyMap::Action action = actionFor(target, keyEvent->key(), keyEvent->modifiers());
    if (action.kind == PracticeKeyMap::None)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Ours before the window's shortcuts (the letters of a lone choice
        // cell, the arrows of the paging buttons).
        event->accept();
        return true;
    }
    perform(action, currentCell());
    return true;
}

#include "ExamRoomKeys.h"

#include "KeyHelp.h"
#include "LabelForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace {

// The answer card's grid holds five numbers to a row.
const int kCardColumns = 5;

LabelForm* cardNumberOf(QWidget* widget)
{
    return widget ? qobject_cast<LabelForm*>(widget->parentWidget()) : nullptr;
}

bool pressButton(QWidget* window, const char* name)
{
    auto* button = window->findChild<QAbstractButton*>(QLatin1String(name));
    if (!button || button->isHidden() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace

ExamRoomKeys::ExamRoomKeys(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
    KeyHelp::setKeys(window,
                     {KeyHelp::line(QStringLiteral("A–G"), QStringLiteral("选择选项")),
                      KeyHelp::line(QStringLiteral("← / →"), QStringLiteral("上一题 / 下一题")),
                      KeyHelp::line(QStringLiteral("2"), QStringLiteral("计算器")),
                      KeyHelp::line(QStringLiteral("3 / F1"), QStringLiteral("帮助")),
                      KeyHelp::line(QStringLiteral("4 / Ctrl+Enter"), QStringLiteral("交卷")),
                      KeyHelp::line(QStringLiteral("Tab"), QStringLiteral("进入答题卡")),
                      KeyHelp::line(QStringLiteral("方向键 / Enter"), QStringLiteral("答题卡上移动题号 / 打开该题"))});
}

ExamRoomKeys::Action ExamRoomKeys::map(int key, Qt::KeyboardModifiers modifiers, bool onCard)
{
    modifiers &= ~Qt::KeypadModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && modifiers == Qt::ControlModifier)
        return Submit;
    if (modifiers != Qt::NoModifier)
        return None;
    if (key == Qt::Key_F1)
        return Help;
    if (!onCard)
        return None;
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
    default:
        return None;
    }
}

QList<QWidget*> ExamRoomKeys::cardButtons() const
{
    QList<QWidget*> buttons;
    if (!m_window)
        return buttons;
    // Parts in paper order, numbers in card order; a folded part is skipped.
    for (LabelForm* number : m_window->findChildren<LabelForm*>()) {
        auto* button = number->findChild<QAbstractButton*>();
        if (button && button->isVisibleTo(m_window))
            buttons << button;
    }
    return buttons;
}

bool ExamRoomKeys::perform(Action action, QWidget* target)
{
    switch (action) {
    case Submit:
        return pressButton(m_window, "btn_submit");
    case Help:
        return pressButton(m_window, "pushButton_2");
    case CardOpen:
        if (LabelForm* number = cardNumberOf(target)) {
            number->click();
            return true;
        }
        return false;
    default:
        break;
    }
    const QList<QWidget*> buttons = cardButtons();
    const int at = buttons.indexOf(target);
    if (at < 0)
        return false;
    int to = at;
    if (action == CardPrevious)
        to = at - 1;
    else if (action == CardNext)
        to = at + 1;
    else if (action == CardUp)
        to = at - kCardColumns;
    else if (action == CardDown)
        to = at + kCardColumns;
    if (to >= 0 && to < buttons.size())
        buttons.at(to)->setFocus(Qt::TabFocusReason);
    return true;
}

bool ExamRoomKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || !m_window || target->window() != m_window)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const Action action = map(keyEvent->key(), keyEvent->modifiers(), cardNumberOf(target) != nullptr);
    if (action == None)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // The card's arrows before the window's previous/next buttons.
        event->accept();
        return true;
    }
    perform(action, target);
    return true;
}

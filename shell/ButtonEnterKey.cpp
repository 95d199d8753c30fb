/*
 * Turns a plain Enter on a focused push or tool button into a click, through one event filter on
 * the application. Qt offers a key as ShortcutOverride before KeyPress: the filter claims the
 * first so that no shortcut takes the key, and acts on the second. Both stages ask presses, so
 * they follow the same rules.
 */
#include "ButtonEnterKey.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

ButtonEnterKey* g_enterKey = nullptr;

} // namespace

ButtonEnterKey::ButtonEnterKey(QObject* parent)
    : QObject(parent)
{
}

void ButtonEnterKey::install()
{
    if (!qApp || g_enterKey)
        return;
    g_enterKey = new ButtonEnterKey(qApp);
    // The filter dies with qApp; clearing the pointer lets install work again for a later
    // application object.
    connect(g_enterKey, &QObject::destroyed, [] { g_enterKey = nullptr; });
    qApp->installEventFilter(g_enterKey);
}

bool ButtonEnterKey::presses(const QWidget* target, const QKeyEvent* event)
{
    const int key = event->key();
    // Keypad Enter carries KeypadModifier, so that bit is masked out, while Ctrl+Enter is still
    // refused.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter)
        || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || event->isAutoRepeat())
        return false;
    if (!target || !target->hasFocus() || !target->isEnabled() || !target->isVisible())
        return false;
    if (auto* push = qobject_cast<const QPushButton*>(target)) {
        // A dialog's own Enter presses these already.
        if ((push->autoDefault() || push->isDefault()) && qobject_cast<const QDialog*>(push->window()))
            return false;
        return true;
    }
    return qobject_cast<const QToolButton*>(target) != nullptr;
}

bool ButtonEnterKey::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (!presses(target, static_cast<QKeyEvent*>(event)))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Before any Enter shortcut of the window.
        event->accept();
        return true;
    }
    // presses let through only QPushButton and QToolButton, so the target is a QAbstractButton
    // here.
    auto* button = static_cast<QAbstractButton*>(target);
    if (auto* push = qobject_cast<QPushButton*>(button); push && push->menu())
        push->showMenu();
    else
        button->click();
    return true;
}

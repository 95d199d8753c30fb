/*
 * Catches Tab and Shift+Tab before the focused widget sees them and, when that widget sits in an
 * item view's cell, moves the focus along the window's focus chain itself. eventFilter recognises
 * the key and nextFrom picks the target; with no target the key goes on to its usual handling.
 */
#include "CellTabKey.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

namespace {

CellTabKey* g_cellTabKey = nullptr;

bool inViewCell(const QWidget* widget)
{
    // A cell's widget is a child of the viewport, itself a child of the view, hence the look two
    // levels up. Climbing on covers controls nested deeper in the cell.
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (auto* view = qobject_cast<const QAbstractItemView*>(parent ? parent->parentWidget() : nullptr)) {
            if (parent == view->viewport())
                return true;
        }
    }
    return false;
}

bool takesTab(const QWidget* w, const QWidget* window)
{
    return w->window() == window && w->isVisible() && w->isEnabled()
           && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}

} // namespace

CellTabKey::CellTabKey(QObject* parent)
    : QObject(parent)
{
}

void CellTabKey::install()
{
    if (!qApp || g_cellTabKey)
        return;
    g_cellTabKey = new CellTabKey(qApp);
    connect(g_cellTabKey, &QObject::destroyed, [] { g_cellTabKey = nullptr; });
    qApp->installEventFilter(g_cellTabKey);
}

QWidget* CellTabKey::nextFrom(QWidget* from, bool forward)
{
    if (!from || !inViewCell(from))
        return nullptr;
    const QWidget* window = from->window();
    QWidget* w = from;
    // The focus chain is a ring, so a full circle ends at the starting widget; the step limit
    // bounds the walk in any case.
    for (int steps = 0; steps < 5000; ++steps) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (takesTab(w, window))
            return w;
    }
    return nullptr;
}

bool CellTabKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool forward = key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier;
    const bool back = key->key() == Qt::Key_Backtab && (modifiers == Qt::ShiftModifier || modifiers == Qt::NoModifier);
    auto* target = static_cast<QWidget*>(watched);
    // A key press the focused widget ignores is passed on to its parents and comes through this
    // filter again; those repeats are left alone.
    if ((!forward && !back) || target != QApplication::focusWidget())
        return false;
    QWidget* next = nextFrom(target, forward);
    if (!next)
        return false;
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

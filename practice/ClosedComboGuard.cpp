/*
 * Filters the events of one combo box according to whether its list is visible. While the list is
 * open everything passes; while it is closed, six navigation keys become showPopup and a wheel
 * event is rebuilt for the parent, then consumed. The guard is a child of the box and lives as
 * long as it does.
 */
#include "ClosedComboGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QWheelEvent>

ClosedComboGuard::ClosedComboGuard(QComboBox* combo)
    : QObject(combo)
    , m_combo(combo)
{
    combo->installEventFilter(this);
}

bool ClosedComboGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_combo || (event->type() != QEvent::Wheel && event->type() != QEvent::KeyPress))
        return QObject::eventFilter(watched, event);
    if (m_combo->view() && m_combo->view()->isVisible())
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        switch (press->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            // Ctrl+Home or Shift+Up goes on to the box, while Alt+Down and the keypad arrows open
            // the list.
            if ((press->modifiers() & ~(Qt::KeypadModifier | Qt::AltModifier)) != Qt::NoModifier)
                return false;
            m_combo->showPopup();
            return true;
        default:
            return false;
        }
    }
    QWidget* parent = m_combo->parentWidget();
    if (parent) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // The local position is recomputed because the parent measures from its own corner.
        QWheelEvent passed(parent->mapFromGlobal(wheel->globalPosition().toPoint()), wheel->globalPosition(),
                           wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                           wheel->phase(), wheel->inverted(), wheel->source());
        QApplication::sendEvent(parent, &passed);
    }
    return true;
}

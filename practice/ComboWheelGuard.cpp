/*
 * Intercepts the wheel events of one combo box while its list is closed, resends them to the
 * parent widget and leaves other events alone.
 */
#include "ComboWheelGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

ComboWheelGuard::ComboWheelGuard(QComboBox* combo)
    : QObject(combo)
    , m_combo(combo)
{
    combo->installEventFilter(this);
}

bool ComboWheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_combo || event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    if (m_combo->view() && m_combo->view()->isVisible())
        return false;
    QWidget* parent = m_combo->parentWidget();
    if (parent) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A new event is needed because the local position must be in the parent's coordinates;
        // the global one stays.
        QWheelEvent passed(parent->mapFromGlobal(wheel->globalPosition().toPoint()), wheel->globalPosition(),
                           wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                           wheel->phase(), wheel->inverted(), wheel->source());
        QApplication::sendEvent(parent, &passed);
    }
    // Consumed even without a parent, so the choice stays put.
    return true;
}

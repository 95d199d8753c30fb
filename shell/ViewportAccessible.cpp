/*
 * Corrects the focused state that Qt reports for scroll area viewports, which the factory knows by
 * class and object name.
 */
#include "ViewportAccessible.h"

#include <QApplication>
#include <QWidget>

void ViewportAccessible::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&ViewportAccessible::factory);
}

ViewportAccessible::ViewportAccessible(QWidget* viewport)
    : QAccessibleWidget(viewport, QAccessible::Client)
{
}

QAccessible::State ViewportAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // The base class asks hasFocus, which follows the focus proxy; focusWidget gives the real
    // holder. The flag is only cleared here, never set.
    if (QApplication::focusWidget() != widget())
        state.focused = false;
    return state;
}

QAccessibleInterface* ViewportAccessible::factory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType()
        || object->objectName() != QLatin1String("qt_scrollarea_viewport"))
        return nullptr;
    return new ViewportAccessible(static_cast<QWidget*>(object));
}

#pragma once

#include <QAccessibleWidget>

// A scroll area (a text box, a list, the question area) is the focus proxy
// of its viewport, so Qt read the viewport as focused beside the box that
// holds the focus: a reader met two focused objects. Here the viewport
// reads as focused only when it holds the focus itself.
class ViewportAccessible : public QAccessibleWidget
{
public:
    // Once per program, before the viewports are first read.
    static void install();

    explicit ViewportAccessible(QWidget* viewport);
    QAccessible::State state() const override;

private:
    static QAccessibleInterface* factory(const QString& className, QObject* object);
};

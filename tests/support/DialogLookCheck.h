#pragma once

#include <QString>
#include <qnamespace.h>

class QWidget;

// Checks of the small dialogs' frameless look. Each answers an empty text
// when the window is as asked, else what differs.
class DialogLookCheck
{
public:
    // A frameless, application-modal top-level window with exactly `hints`
    // beside its window type; `seeThrough` where a compositor draws the
    // margin around its panel.
    static QString setupFault(const QWidget* window, Qt::WindowFlags hints, bool deleteOnClose, bool seeThrough);
    // Shows `window`: it is exactly its panel. What it draws covers it to
    // every edge and corner and it is not cut to a shape, so a compositor,
    // which shadows the whole window, shows no grey slab past the panel and
    // no dark corners.
    static QString panelFault(QWidget* window);
};

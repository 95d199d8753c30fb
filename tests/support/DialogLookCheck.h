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
    // Shows `window`: its shape keeps the centre and cuts the four corners away.
    static QString cutFault(QWidget* window);
};

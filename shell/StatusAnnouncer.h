#pragma once

#include <QString>

class QWidget;

// A status text a screen reader speaks when it appears (a count found, a
// failure, "您已备份成功!"): Qt 5 has no announcement event, and readers
// speak a change of the focused object's description. The text becomes
// the description of the widget in focus in `source`'s window (else of
// `source`) until the focus moves on; the change is sent at once.
class StatusAnnouncer
{
public:
    static void tell(QWidget* source, const QString& text);
    // The text last told on `widget`, while it still stands.
    static QString toldOn(const QWidget* widget);
};

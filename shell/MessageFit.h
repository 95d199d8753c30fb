#pragma once

#include <QList>

class QLabel;
class QWidget;

// A message box's text shown whole: the label grows to the height its
// lines need (never below `minimumHeight`), and the widgets under it and
// the box move and grow with it.
class MessageFit
{
public:
    // How much the label grew (negative: shrank back); 0 when it fits.
    static int grow(QLabel* label, int minimumHeight, const QList<QWidget*>& below, QWidget* box);
};

#pragma once

#include <QString>

class QLabel;

// Shows a text from a setting or a bank in a one-line label without letting
// it widen the window: the text is elided to a width budget and the whole
// text becomes the tooltip.
class LabelElider
{
public:
    // `maxWidth` in pixels; -1: the label's present width (for labels
    // placed at a fixed geometry).
    static void setText(QLabel* label, const QString& text, int maxWidth = -1);
};

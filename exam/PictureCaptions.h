#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// Texts that a panel's picture draws (the candidate card, the seat number,
// the instructions of the dialogue exam's screens) made readable: each is a
// label that draws nothing, named by the text and laid over the place where
// the picture shows it, so a screen reader finds it in the tree, in reading
// order, where the eye does.
class PictureCaptions
{
public:
    // One caption of `panel` at `where` (the panel's own coordinates).
    static QLabel* add(QWidget* panel, const QRect& where, const QString& text);
};

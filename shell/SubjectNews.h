#pragma once

#include <QString>

class QWidget;

// What the subject chooser or the data repair left to be told in the window
// it opened (a subject downloaded or chosen, a repair finished). It is shown
// in a notice over that window, which leaves the focus where it is and goes
// with the notice's 确定 or as soon as the student goes on in the window (a
// key or a click); Enter, Space and Esc close it as its 确定 does, and go
// no further. The keys start on the window's first page, not in its
// title bar, and a screen reader hears the news there, once the focus has
// arrived (told earlier, it would go with the chooser's focus).
class SubjectNews
{
public:
    static void tellIn(QWidget* window, QWidget* firstPage, const QString& skinColour = QString());
    // `text` in the same notice over `window`, the focus left where it is:
    // the caller tells it there, and it is told again where the focus comes
    // back to the window while the notice stands.
    static void showOver(QWidget* window, const QString& text, const QString& skinColour = QString());
};

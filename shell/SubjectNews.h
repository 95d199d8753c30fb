#pragma once

class QWidget;

// What the subject chooser left to be heard in the window it opened (a
// subject downloaded or chosen): the keys start on that window's first page,
// not in its title bar, and a screen reader hears which subject is open,
// once the focus has arrived there (told earlier, it would go with the
// chooser's focus).
class SubjectNews
{
public:
    static void tellIn(QWidget* window, QWidget* firstPage);
};

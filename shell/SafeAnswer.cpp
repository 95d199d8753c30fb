#include "SafeAnswer.h"

#include <QPushButton>

void SafeAnswer::startOn(QPushButton* safe, const QList<QPushButton*>& others)
{
    if (!safe)
        return;
    // Buttons a form kept out of the focus chain for looks: the focus frame
    // shows where the focus is.
    for (QPushButton* button : others) {
        if (button)
            button->setFocusPolicy(Qt::StrongFocus);
    }
    safe->setFocusPolicy(Qt::StrongFocus);
    // A dialog shown with an auto-default button in focus presses that one
    // on Enter, never the first of its form.
    safe->setFocus(Qt::OtherFocusReason);
}

#pragma once

#include <QList>

class QPushButton;

// A question that ends or locks something (handing in a paper, entering the
// next part, leaving, clearing records) opens with the focus on its safe
// answer, 取消: Enter presses the button in focus, so one Enter never does
// what cannot be undone, and what is seen is what Enter does. Tab reaches
// the others. Called once the dialog's form is set up, before it is shown.
class SafeAnswer
{
public:
    static void startOn(QPushButton* safe, const QList<QPushButton*>& others);
};

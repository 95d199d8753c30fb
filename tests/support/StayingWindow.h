#pragma once

#include "ExamRooms.h"

#include <QCloseEvent>
#include <QWidget>

// A window that may refuse to close, as an exam with answers not handed in
// does until its student says to leave it; counts the times it was asked.
// Kept as an exam room, it answers a step at once that it stays.
class StayingWindow : public QWidget
{
public:
    bool stay = true;
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++asked;
        event->setAccepted(!stay);
        if (stay)
            ExamRooms::answered(this, false);
    }
};

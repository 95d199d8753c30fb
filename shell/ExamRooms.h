#pragma once

#include <QString>

class QWidget;

// The exam rooms open in the program, known to the shell and the data
// services without their area: a step that takes the bank from under a
// room (another subject, a data repair) closes the rooms first, each as
// its own close would, so that one holding answers not handed in asks
// 退出考试 (on 取消) and the step waits for it.
class ExamRooms
{
public:
    // Kept until the room is destroyed.
    static void add(QWidget* room);
    static bool anyOpen();
    // Closes every open room; false while one stays open (its question is
    // then shown), and the caller's step does not go ahead.
    static bool closeAll();
    // Told where a step was refused for a room still open.
    static QString stayedText();
};

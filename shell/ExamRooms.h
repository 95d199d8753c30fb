#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

// The exam rooms open in the program, known to the shell and the data
// services without their area: a step that takes the bank from under a
// room (another subject, a data repair, leaving the program) closes the
// rooms first, each as its own close would. A room holding answers not
// handed in asks 退出考试 without blocking; the step waits for its answer
// and goes on at once on yes.
class ExamRooms
{
public:
    // Kept until the room is destroyed.
    static void add(QWidget* room);
    static bool anyOpen();
    // Closes every open room, then calls `then` once: true when all are
    // gone, false when one was answered to stay. At once when none asks;
    // after the answer otherwise, from the event loop, and never once
    // `context` is gone. A context already waiting waits once: its room's
    // question comes in front again and the first `then` stands.
    static void closeAll(QObject* context, std::function<void(bool closed)> then);
    // Whether `context` waits for a room's answer.
    static bool isAsking(const QObject* context);
    // A room's answer to its own 退出考试: `left` when it has closed.
    static void answered(QWidget* room, bool left);
    // Told where a step was refused for a room still open.
    static QString stayedText();
    // A room's 退出考试 once its paper has been handed in while it asked.
    static QString handedInText();
    // Brings the window of `at` in front again and tells `text` on its
    // focus, `at` unless the focus stands elsewhere in it, once it has the
    // focus: a reader hears it where the focus comes back.
    static void tellStayed(QWidget* at, const QString& text = stayedText());
};

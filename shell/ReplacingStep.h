#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

// The one order of every step that replaces or switches the bank, or ends
// the program (数据修复, the chooser's 下载 and 学习, leaving): fetch, then
// ask, then replace. The step downloads and checks by itself, and calls
// ready() only when nothing is left but to replace: the exam rooms are
// asked then and no sooner, so a step that fails before never takes a
// room's paper, and the student's data is taken only in `replace`, once
// every room has answered. One step has the turn at a time, from ready()
// until its `replace` or `stayed` has run (or, for one that goes on after
// `replace`, until finished()).
class ReplacingStep
{
public:
    // Ready to replace. With no room open `replace` runs at once. Otherwise
    // every room is closed as its own close would (one with answers asks
    // 退出考试, over `window`, which stops staying on top meanwhile) and the
    // answer is waited for: on yes `replace` runs at once; on no nothing is
    // replaced, `stayed` shows why (ExamRooms::stayedText()) in the step's
    // own window, and the step tells it where its focus comes back. While
    // another window's step has the turn nothing is asked: that step's
    // question comes in front again, and `stayed` is told why.
    static void ready(QWidget* window, std::function<void()> replace, std::function<void(const QString& why)> stayed);
    // Leaving the program: asked as ready() asks, but it takes no turn (it
    // replaces nothing, and a step it closes replaces nothing either); while
    // another step waits on a room, that question comes in front again and
    // `stayed` runs.
    static void leave(QWidget* window, std::function<void()> replace, std::function<void()> stayed);
    // While `window`'s step waits for a room's answer, its question comes
    // in front again: true then, and the caller starts nothing.
    static bool askingAgain(QWidget* window);
    // Called inside `replace` by a step that goes on after it (a merge on
    // a worker): the turn stays with `window` until finished(window), or
    // until the window is gone.
    static void goesOn(QWidget* window);
    static void finished(QWidget* window);
    // Told to a step refused while another waits on a room's answer.
    static QString otherAskingText();
    // Told to a step refused while another replaces the bank.
    static QString otherReplacingText();
};

#pragma once

#include <functional>

class QObject;
class QWidget;

// The one order of every step that replaces or switches the bank, or ends
// the program (数据修复, the chooser's 下载 and 学习, leaving): fetch, then
// ask, then replace. The step downloads, checks and merges on copies by
// itself, and calls ready() only when nothing is left but to replace: the
// exam rooms are asked then and no sooner, so a step that fails before
// never takes a room's paper.
class ReplacingStep
{
public:
    // Ready to replace. With no room open `replace` runs at once. Otherwise
    // every room is closed as its own close would (one with answers asks
    // 退出考试, over `window`, which stops staying on top meanwhile) and the
    // answer is waited for: on yes `replace` runs at once; on no nothing is
    // replaced, `stayed` shows why in the step's own window, and the step
    // tells ExamRooms::stayedText() where its focus comes back.
    static void ready(QWidget* window, std::function<void()> replace, std::function<void()> stayed);
    // While `window`'s step waits for a room's answer, its question comes
    // in front again: true then, and the caller starts nothing.
    static bool askingAgain(QWidget* window);
};

#!/usr/bin/python3
"""Walks the running program's tree on the accessibility bus, as a screen
reader sees it: the home page, a practice page with an answered question, a
B1 question answered by keys, the search results and the exam room. Fails (exit 1) on a focusable or actionable object without a
name, a name with blanks before it, markup or an unnamed picture (U+FFFC) in
a name or description, more than one object holding the focus, an
option cell without its letter and text, and a page control that takes no
focus. Exit 77: no accessibility bus to ask; 3: the program is not on it.

    a11y_walk.py <pid of the program>
    a11y_walk.py --probe     (exit 0 once the registry answers)
"""
import re
import subprocess
import sys
import time

import pyatspi

if sys.argv[1] == "--probe":
    try:
        pyatspi.Registry.getDesktop(0).childCount
    except Exception:
        sys.exit(1)
    sys.exit(0)
PID = int(sys.argv[1])
MARKUP = re.compile(r"<\s*/?\s*(html|head|body|p|span|br|b|i|u|font|img|div|table|tr|td|a|qt)\b[^>]*>"
                    r"|&(nbsp|lt|gt|amp|quot);", re.I)
OPTION = re.compile(r"^选项 [A-Z]：\S")
# Controls a user works by keys: each one showing must take the focus.
# Qt 5 gives lists, trees and tables no state at all on the bus, focusable
# or not: tst_keyboardonly reaches those by Tab.
CONTROLS = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER,
}
# Slow under the sanitizers and on a loaded machine.
PATIENCE = 60
faults = []


def state(acc, s):
    try:
        return acc.getState().contains(s)
    except Exception:
        return False


def actions(acc):
    try:
        return acc.queryAction().nActions
    except (NotImplementedError, Exception):
        return 0


def children(acc):
    try:
        return [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except Exception:
        return []


def label(acc):
    path = []
    a = acc
    while a is not None and len(path) < 6:
        try:
            path.append("%s[%s]#%d" % (a.getRoleName(), a.name, a.getIndexInParent()))
            a = a.parent
        except Exception:
            break
    return " < ".join(path)


def shown(acc):
    """Every showing object under acc (acc included)."""
    out = []
    stack = [acc]
    while stack:
        a = stack.pop()
        if a is None or not state(a, pyatspi.STATE_SHOWING):
            continue
        out.append(a)
        stack.extend(reversed(children(a)))
    return out


def application(timeout=PATIENCE):
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
        except Exception as error:
            print("no accessibility registry: %s" % error)
            sys.exit(77)
        for app in children(desktop):
            try:
                if app is not None and app.get_process_id() == PID:
                    return app
            except Exception:
                pass
        time.sleep(0.3)
    try:
        present = ["%s (%s)" % (a.name, a.get_process_id()) for a in children(pyatspi.Registry.getDesktop(0)) if a]
    except Exception:
        present = []
    print("the program did not register on the accessibility bus; there: %s" % ", ".join(present))
    sys.exit(3)


def windows(app):
    return [w for w in children(app) if w is not None and state(w, pyatspi.STATE_SHOWING)]


def window(app, name, timeout):
    # A frameless top-level widget is a filler, not a frame, to AT-SPI.
    deadline = time.time() + timeout
    while time.time() < deadline:
        for w in windows(app):
            if w.name == name:
                return w
        time.sleep(0.3)
    return None


def find(app, predicate, timeout=PATIENCE):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for w in windows(app):
            for a in shown(w):
                try:
                    if predicate(a):
                        return a
                except Exception:
                    pass
        time.sleep(0.3)
    return None


def named(role, name):
    return lambda a: a.getRole() == role and a.name == name


def press(app, name):
    button = find(app, named(pyatspi.ROLE_PUSH_BUTTON, name))
    if button is None:
        faults.append("no button %s to press" % name)
        return False
    button.queryAction().doAction(0)
    return True


def click(acc):
    extents = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y, w, h = extents.x, extents.y, extents.width, extents.height
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=False)


def click_in(frame, dx, dy):
    extents = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x, extents.y
    subprocess.run(["xdotool", "mousemove", str(x + dx), str(y + dy), "click", "1"], check=False)


def option_cells(app, window_name=None):
    def table(a):
        if a.getRole() != pyatspi.ROLE_TABLE or a.name != "选项":
            return False
        return window_name is None or a.getApplication() and top(a).name == window_name
    found = find(app, lambda a: table(a) and any(c.getRole() == pyatspi.ROLE_TABLE_CELL for c in children(a)))
    cells = [c for c in children(found) if c is not None and c.getRole() == pyatspi.ROLE_TABLE_CELL] if found else []
    return found, cells


def top(acc):
    a = acc
    while a.parent is not None and a.parent.getRole() != pyatspi.ROLE_APPLICATION:
        a = a.parent
    return a


def check(where, app):
    seen = 0
    for w in windows(app):
        for a in shown(w):
            seen += 1
            try:
                name = a.name or ""
                description = a.description or ""
                role = a.getRoleName()
            except Exception:
                continue
            if (state(a, pyatspi.STATE_FOCUSABLE) or actions(a) > 0) and not name.strip():
                faults.append("%s: unnamed %s" % (where, label(a)))
            if name != name.lstrip():
                faults.append("%s: blanks before the name of %s" % (where, label(a)))
            for text in (name, description):
                if MARKUP.search(text):
                    faults.append("%s: markup in %s: %r" % (where, label(a), text[:80]))
                # A picture left in a text as U+FFFC is spelt out, not named.
                if "\ufffc" in text:
                    faults.append("%s: an unnamed picture in %s: %r" % (where, label(a), text[:80]))
            if name.startswith("选项") and role == "table cell" and not OPTION.match(name):
                faults.append("%s: option without its letter and text: %s" % (where, label(a)))
            if not state(a, pyatspi.STATE_FOCUSABLE) and state(a, pyatspi.STATE_SENSITIVE) and (
                    a.getRole() in CONTROLS or (a.getRole() == pyatspi.ROLE_TEXT and state(a, pyatspi.STATE_EDITABLE))):
                faults.append("%s: takes no focus: %s" % (where, label(a)))
    print("%s: %d objects walked" % (where, seen))


def focused(app):
    """The showing objects that hold the focused state."""
    out = []
    for w in windows(app):
        for a in shown(w):
            if state(a, pyatspi.STATE_FOCUSED):
                out.append(a)
    return out


def describe(objects):
    return ", ".join("%s[%s|%s]" % (a.getRoleName(), a.name, a.description) for a in objects) or "nothing"


def wait_focused(app, predicate, timeout=PATIENCE):
    """The focused object once predicate holds for it, else None."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for a in focused(app):
            try:
                if predicate(a):
                    return a
            except Exception:
                pass
        time.sleep(0.3)
    return None


def press_in(app, window_name, name):
    """Presses the button `name` of the window `window_name`."""
    w = window(app, window_name, PATIENCE)
    button = None
    if w is not None:
        button = next((a for a in shown(w) if a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == name), None)
    if button is None:
        faults.append("no button %s in %s to press" % (name, window_name))
        return False
    button.queryAction().doAction(0)
    return True


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "80"] + list(names), check=False)


def check_options(where, cells):
    if not cells:
        faults.append("%s: no option cells" % where)
    for c in cells:
        if not OPTION.match(c.name or ""):
            faults.append("%s: option cell without its letter and text: %r" % (where, c.name))


def main():
    app = application()
    frame = window(app, "Kestrova", PATIENCE)
    if frame is None:
        print("FAIL: no main window on the bus")
        return 1
    check("home", app)

    # The first section of the first chapter, its first question answered.
    if press(app, "考试题库"):
        # The first section's 开始学习, once the sections are in: a table's
        # cell widgets are not on the bus, so it is clicked where it shows.
        sections = find(app, lambda a: a.getRole() == pyatspi.ROLE_TABLE and a.name == "本章各节"
                        and any(c.getRole() == pyatspi.ROLE_TABLE_CELL for c in children(a)))
        if sections is None:
            faults.append("practice: the chapter's sections never showed")
        else:
            # Only the control in focus reads as focused, not the current
            # cell of the chapter tree or the sections beside it.
            time.sleep(1)
            holders = focused(app)
            if len(holders) > 1:
                faults.append("exam questions: more than one object holds the focus: %s" % describe(holders))
        click_in(frame, 833, 126)
        table, cells = option_cells(app)
        check_options("practice", cells)
        if cells:
            click(cells[min(2, len(cells) - 1)])
            judged = None
            deadline = time.time() + PATIENCE
            while judged is None and time.time() < deadline:
                judged = next((c for c in children(table) if "已选" in (c.description or "")), None)
                time.sleep(0.2)
            if judged is None:
                faults.append("practice: the picked option does not read 已选")
            else:
                print("practice: %s / %s" % (judged.name, judged.description))
            # The question in focus tells the verdict and the right answer.
            told = wait_focused(app, lambda a: (a.description or "").startswith("回答")
                                and "正确答案：" in (a.description or ""))
            if told is None:
                faults.append("practice: no focused object tells the verdict; focused: %s" % describe(focused(app)))
            else:
                print("practice: focused %s / %s" % (told.name, told.description))
                others = [a for a in focused(app) if a != told]
                if others:
                    faults.append("practice: more than one object holds the focus: %s" % describe(focused(app)))
        check("practice", app)

    # A B1 question (the fourth of the first chapter's third section): its
    # answer box takes the focus by Tab, is read by its question, its arrows
    # only open the list, and a letter answers it, the verdict told on it.
    if press(app, "考试题库"):
        time.sleep(1)
        click_in(frame, 833, 234)
        if wait_focused(app, lambda a: a.name == "第1题") is None:
            faults.append("B1: the third section did not open on its first question")
        else:
            key("Right", "Right", "Right")
            if wait_focused(app, lambda a: a.name == "第4题") is None:
                faults.append("B1: → did not reach the fourth question; focused: %s" % describe(focused(app)))
            key("Tab")
            box = wait_focused(app, lambda a: a.getRole() == pyatspi.ROLE_COMBO_BOX)
            if box is None:
                faults.append("B1: Tab gives the answer box no focus; focused: %s" % describe(focused(app)))
            else:
                labels = [r.getTarget(0).name for r in box.getRelationSet()
                          if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
                if not any(name.startswith("答案：") and len(name) > 3 for name in labels):
                    faults.append("B1: the answer box is not read by its question: %s / %s" % (box.name, labels))
                key("Down")
                time.sleep(0.5)
                key("Down", "Escape")
                time.sleep(0.5)
                if len(focused(app)) > 1:
                    faults.append("B1: more than one object holds the focus: %s" % describe(focused(app)))
                if (box.name or "") != "请选择答案" and "回答" in (box.description or ""):
                    faults.append("B1: the arrows chose an answer: %s / %s" % (box.name, box.description))
                key("b")
                told = wait_focused(app, lambda a: a.getRole() == pyatspi.ROLE_COMBO_BOX
                                    and (a.description or "").startswith("回答"))
                if told is None:
                    faults.append("B1: a letter did not answer, or no verdict told; focused: %s" % describe(focused(app)))
                else:
                    print("B1: %s / %s" % (told.name, told.description))

    # The search results name the pictures their texts leave out.
    if press(app, "试题查找"):
        search_box = find(app, lambda a: a.getRole() == pyatspi.ROLE_TEXT and a.name == "搜索关键词")
        if search_box is None:
            faults.append("search: no search box")
        else:
            search_box.queryComponent().grabFocus()
            time.sleep(0.3)
            subprocess.run(["xdotool", "type", "--delay", "120", "心电图"], check=False)
            key("Return")
            counted = wait_focused(app, lambda a: "搜索到" in (a.description or ""))
            if counted is None:
                faults.append("search: the number found is not told; focused: %s" % describe(focused(app)))
            pictured = find(app, lambda a: a.getRole() == pyatspi.ROLE_TABLE_CELL and "心电图（Ⅱ导联）" in (a.name or ""))
            if pictured is None:
                faults.append("search: the result with a picture never showed")
            elif "题目图片 1" not in pictured.name:
                faults.append("search: a result's picture is not named: %s" % pictured.name)
            else:
                print("search: %s" % pictured.name)

    # The mock exam from 模拟考场.
    if press(app, "模拟考场") and press(app, "开始考试"):
        room = window(app, "模拟考场", PATIENCE)
        if room is None:
            faults.append("exam room: not on the bus")
        else:
            _, cells = option_cells(app, "模拟考场")
            check_options("exam room", cells)
            check("exam room", app)
            # The question holds the focus, named by its number; → moves it
            # to the next one.
            # The paper's description, then each part's: 确定 until it goes.
            for _ in range(4):
                if window(app, "试卷描述", 5) is None:
                    break
                press_in(app, "试卷描述", "确定")
                time.sleep(1)
            first = wait_focused(app, lambda a: a.name == "第1题")
            if first is None:
                faults.append("exam room: the first question does not hold the focus; focused: %s"
                              % describe(focused(app)))
            key("a")
            key("Right")
            if wait_focused(app, lambda a: a.name == "第2题") is None:
                faults.append("exam room: → gave the next question no focus; focused: %s" % describe(focused(app)))
            # Submitted and graded: the card reads 正确, 错误 or 未答.
            key("ctrl+Return")
            if press_in(app, "交卷确认", "确定"):
                graded = None
                deadline = time.time() + PATIENCE
                while graded is None and time.time() < deadline:
                    numbers = [a for w in windows(app) for a in shown(w)
                               if a.getRole() == pyatspi.ROLE_PUSH_BUTTON and re.match(r"^第\d+(\.\d+)?题$", a.name or "")]
                    states = [a.description for a in numbers]
                    if numbers and all(d in ("正确", "错误", "未答") for d in states) and any(d != "未答" for d in states):
                        graded = states
                    time.sleep(0.3)
                if graded is None:
                    faults.append("exam room: the graded card does not read 正确/错误/未答: %s" % describe(numbers))
                else:
                    print("exam room: graded card %s" % ", ".join(graded))

    for fault in dict.fromkeys(faults):
        print("FAIL: " + fault)
    return 1 if faults else 0


sys.exit(main())

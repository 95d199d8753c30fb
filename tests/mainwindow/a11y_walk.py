#!/usr/bin/python3
"""Walks the running program's tree on the accessibility bus, as a screen
reader sees it: the home page, a practice page with an answered question, a
B1 question answered by keys, the search results, the exam room (its
calculator, leaving it with an answer, and after grading), 人机对话's
screens and, with a records server, 用户登录. Fails (exit 1) on a focusable or
actionable object without a name, a name with blanks before it, markup or an
unnamed picture (U+FFFC) in a name or description, more than one object
holding the focus, a hidden object that reads as focused, an option cell
without its letter and text, a page control that takes no focus, and
anything the user just did (a verdict, a pick, a favourite, a calculator's
result) that a reader does not hear: a reader follows the focus
events and speaks the description changes of the object they left focused.
Exit 77: no accessibility bus to ask; 3: the program is not on it.

    a11y_walk.py <pid of the program>
    a11y_walk.py --probe     (exit 0 once the registry answers)
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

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


class Reader:
    """What a screen reader follows: the object the last focus event went
    to, and the description changes it speaks for that object."""

    def __init__(self):
        self.focus = None
        self.heard = []
        # Whether each description heard was on the object in focus then.
        self.on_focus = []
        # The names of the objects the focus went to, in turn.
        self.trail = []
        pyatspi.Registry.registerEventListener(self._focused, "object:state-changed:focused")
        pyatspi.Registry.registerEventListener(self._described, "object:property-change:accessible-description")

    def _focused(self, event):
        if event.detail1:
            self.focus = event.source
            try:
                self.trail.append(event.source.name or "")
            except Exception:
                pass

    def _described(self, event):
        key = same_key(event.source)
        try:
            text = event.source.description or ""
        except Exception:
            # Gone before it was read (a window that closed at once).
            self.on_focus.append((key is not None and key == same_key(self.focus), None))
            return
        self.heard.append((key, text))
        self.on_focus.append((key is not None and key == same_key(self.focus), text))

    def pump(self, seconds):
        deadline = time.time() + seconds
        context = GLib.MainContext.default()
        while time.time() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.05)

    def forget(self):
        self.pump(0.5)
        self.heard = []
        self.on_focus = []

    def heard_on_focus(self, predicate, timeout=PATIENCE):
        """A description spoken for the object in focus as it was spoken
        (the focus may have moved on since), else None; "" for one whose
        object went, or was emptied, before its text could be read."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.pump(0.2)
            for focused, text in self.on_focus:
                if focused and (not text or predicate(text)):
                    return text or ""
        return None

    def hears(self, predicate, timeout=PATIENCE):
        """The description spoken for the object in focus once predicate
        holds for it, else None."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.pump(0.2)
            focus = same_key(self.focus)
            for key, text in self.heard:
                if key == focus and predicate(text):
                    return text
        return None

    def where(self):
        try:
            return "%s[%s|%s]" % (self.focus.getRoleName(), self.focus.name, self.focus.description)
        except Exception:
            return "nothing"


def same_key(acc):
    try:
        return acc.path
    except Exception:
        return None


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


def type_into(field, text, delay="120"):
    """Types text into the focused field by keys, again while the field
    reads otherwise: on a loaded machine xdotool's remapped key for a
    Chinese character can be pressed before the program has seen the
    remapping, and the character is lost."""
    for _ in range(3):
        key("ctrl+a")
        subprocess.run(["xdotool", "type", "--delay", delay, text], check=False)
        time.sleep(0.3)
        try:
            if field.queryText().getText(0, -1) == text:
                return
        except Exception:
            return
    # Still short of characters on a loaded machine: the text is put in as
    # a reader's own editing would, so the walk goes on to what it checks.
    try:
        field.queryEditableText().setTextContents(text)
        time.sleep(0.3)
    except Exception:
        pass


def hear(reader, where, what, predicate):
    """A fault unless the object in focus is heard saying what predicate
    wants."""
    said = reader.hears(predicate)
    if said is None:
        faults.append("%s: %s is not heard on the object in focus (%s); heard: %s"
                      % (where, what, reader.where(), [t for _, t in reader.heard][-4:]))
    else:
        print("%s: heard on %s: %s" % (where, reader.where(), said[:60]))
    return said


def check_options(where, cells):
    if not cells:
        faults.append("%s: no option cells" % where)
    for c in cells:
        if not OPTION.match(c.name or ""):
            faults.append("%s: option cell without its letter and text: %r" % (where, c.name))


def next_question(app, text):
    """→ until the question in focus has `text`, within the section."""
    before = wait_focused(app, lambda a: (a.name or "").startswith("第"), 10)
    for _ in range(8):
        left = before.name if before is not None else None
        key("Right")
        # The next question, or the section's end (its buttons).
        before = wait_focused(app, lambda a: a.name != left and ((a.name or "").startswith("第")
                                                                or a.getRole() == pyatspi.ROLE_PUSH_BUTTON), 10)
        if before is None or before.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            return None
        if text in (before.description or ""):
            return before
    return None


def tab_once(reader):
    """Tab, then the focus event it brings (up to 15 s)."""
    before = same_key(reader.focus)
    key("Tab")
    deadline = time.time() + 15
    while same_key(reader.focus) == before and time.time() < deadline:
        reader.pump(0.2)


def tab_to(reader, predicate, presses=12):
    """Tab until the focus goes to an object predicate holds for, else
    None. Each press waits for the focus to move: presses queued behind a
    slow program would all be handled at once and pass the object by."""
    # Focus events still queued would read as this press's move.
    reader.pump(0.5)
    for _ in range(presses):
        tab_once(reader)
        try:
            if reader.focus is not None and predicate(reader.focus):
                return reader.focus
        except Exception:
            pass
    return None


def set_counts(reader, wanted):
    """On 模拟考场 by keys: each question count in turn, the rows named in
    `wanted` (by type name) to their count and every other row to 0, up to
    开始考试."""
    for _ in range(80):
        # Typed only once the focus has moved: a slow program still holds
        # the last count.
        tab_once(reader)
        # A count's cell is told first, then its box.
        reader.pump(0.6)
        focus = reader.focus
        try:
            name, role = focus.name or "", focus.getRole()
        except Exception:
            continue
        if role == pyatspi.ROLE_PUSH_BUTTON and name == "开始考试":
            return True
        if role == pyatspi.ROLE_TEXT and name.endswith("题数"):
            count = next((n for kind, n in wanted.items() if kind in name), "0")
            type_into(focus, count, "80")
    faults.append("exam room: Tab never reached 开始考试 through the counts")
    return False


def check_b1_options(app, reader):
    """On a B1 group just entered: its shared options are told on the
    question, and Tab reaches them, read one by one by ↓."""
    group = wait_focused(app, lambda a: (a.description or "").startswith("共用选项：A. "), 10)
    if group is None:
        faults.append("B1: entering the group does not tell its options; focused: %s" % describe(focused(app)))
    else:
        print("B1: focused %s / %s" % (group.name, group.description[:60]))
    key("Tab")
    first = wait_focused(app, lambda a: a.getRole() == pyatspi.ROLE_TABLE_CELL and (a.name or "").startswith("选项 A："), 10)
    if first is None:
        faults.append("B1: Tab does not reach the group's options; focused: %s" % describe(focused(app)))
        return
    key("Down")
    second = wait_focused(app, lambda a: a.getRole() == pyatspi.ROLE_TABLE_CELL and (a.name or "").startswith("选项 B："), 10)
    if second is None:
        faults.append("B1: ↓ does not go along the options; focused: %s" % describe(focused(app)))
    else:
        print("B1: options read by keys: %s, %s" % (first.name[:20], second.name[:20]))


def walk_case_group(app, reader, frame):
    """The first section of the second chapter by keys and its A3 group:
    the case is told on the group's first question, not on the next."""
    if not press(app, "考试题库"):
        return
    chapter = find(app, lambda a: a.getRole() in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM)
                   and (a.name or "").startswith("第二章"))
    if chapter is None:
        faults.append("A3: the second chapter is not in the chapter tree")
        return
    click(chapter)
    time.sleep(1)
    click_in(frame, 833, 126)
    if wait_focused(app, lambda a: a.name == "第1题") is None:
        faults.append("A3: the second chapter's first section did not open on its first question")
        return
    told = next_question(app, "该患者左心室的每搏输出量约为")
    if told is None:
        faults.append("A3: → did not reach the case question; focused: %s" % describe(focused(app)))
        return
    case = "共用题干：男，60岁。高血压病史10年。"
    if not (told.description or "").startswith(case):
        faults.append("A3: entering the group does not tell its case: %s / %s" % (told.name, told.description))
    else:
        print("A3: focused %s / %s" % (told.name, told.description[:60]))
    key("Right")
    after = wait_focused(app, lambda a: a.name not in (None, told.name) and (a.name or "").startswith("第"), 10)
    if after is None:
        faults.append("A3: → did not reach the group's next question; focused: %s" % describe(focused(app)))
    elif case in (after.description or ""):
        faults.append("A3: the case is told again within its group: %s / %s" % (after.name, after.description))


def walk_search_true_false(app, reader):
    """试题查找: a true/false question found and answered by its keys, the
    verdict heard where the focus is; Enter keeps the question."""
    if not press(app, "试题查找"):
        return
    search_box = find(app, lambda a: a.getRole() == pyatspi.ROLE_TEXT and a.name == "搜索关键词")
    if search_box is None:
        faults.append("search: no search box")
        return
    search_box.queryComponent().grabFocus()
    time.sleep(0.3)
    type_into(search_box, "易化扩散是顺浓度梯度")
    key("Return")
    if wait_focused(app, lambda a: "搜索到[1]个" in (a.description or "")) is None:
        faults.append("search: the true/false question is not found; focused: %s" % describe(focused(app)))
        return
    key("Down", "Return")
    # Tabbed only once the question shows: Tabs pressed while a slow
    # program still opens it go round the page without it.
    if find(app, lambda a: a.getRole() == pyatspi.ROLE_RADIO_BUTTON) is None:
        faults.append("search: Enter on the result did not open the question; focused: %s" % describe(focused(app)))
        return
    tab_to(reader, lambda a: a.getRole() == pyatspi.ROLE_RADIO_BUTTON)
    choice = wait_focused(app, lambda a: a.getRole() == pyatspi.ROLE_RADIO_BUTTON, 3)
    if choice is None:
        faults.append("search: Tab gives the true/false question's choice no focus; focused: %s" % describe(focused(app)))
        return
    reader.forget()
    key("n")
    hear(reader, "search", "a true/false verdict by N", lambda t: t.startswith("回答错误，正确答案：A"))
    reader.forget()
    key("Return")
    hear(reader, "search", "a true/false verdict by Enter", lambda t: t.startswith("回答"))
    if wait_focused(app, lambda a: a.getRole() == pyatspi.ROLE_RADIO_BUTTON, 5) is None:
        faults.append("search: Enter on the question's choice took the focus away: %s" % describe(focused(app)))
    # Ctrl+F from the question: to the search box, never by the title bar.
    reader.pump(1)
    reader.trail = []
    key("ctrl+f")
    if wait_focused(app, lambda a: a.name == "搜索关键词", 10) is None:
        faults.append("search: Ctrl+F does not go to the search box; focused: %s" % describe(focused(app)))
    reader.pump(1)
    print("search: Ctrl+F focus trail %s" % reader.trail)
    if "自动同步" in reader.trail:
        faults.append("search: Ctrl+F passes the focus through 自动同步: %s" % reader.trail)


def walk_subject_chooser(app, reader):
    """菜单 → 在线下载科目 by keys, on the records server's catalogue: the
    subject row is read with its name, state and keys; Enter downloads it
    and the window that opens it says so where the focus is."""
    menu = find(app, named(pyatspi.ROLE_PUSH_BUTTON, "菜单"))
    if menu is None:
        faults.append("chooser: no title-bar button 菜单")
        return
    menu.queryComponent().grabFocus()
    time.sleep(0.5)
    reader.forget()
    key("Return")
    hear(reader, "menu", "the opened menu", lambda t: t.startswith("菜单已打开：在线下载科目"))
    key("Down", "Return")
    chooser = window(app, "选择科目", PATIENCE)
    if chooser is None:
        faults.append("chooser: not on the bus; windows: %s" % [w.name for w in windows(app)])
        return
    if find(app, lambda a: a.getRole() == pyatspi.ROLE_TABLE_CELL and top(a).name == "选择科目"
            and (a.name or "") == "医师资格") is None:
        faults.append("chooser: the catalogue never showed")
        return
    # Tab to the list, then into the category and sub-category.
    for _ in range(10):
        if wait_focused(app, lambda a: a.getRole() == pyatspi.ROLE_TABLE_CELL, 2) is not None:
            break
        key("Tab")
    row = None
    for _ in range(12):
        row = wait_focused(app, lambda a: (a.name or "").startswith("六项测试"), 2)
        if row is not None:
            break
        key("Right", "Down")
    if row is None:
        faults.append("chooser: the keys never reached the subject's row; focused: %s" % reader.where())
        return
    wanted = "六项测试，未下载。Enter 下载"
    if row.name != wanted:
        faults.append("chooser: the row reads %r, not %r" % (row.name, wanted))
    else:
        print("chooser: row %s" % row.name)
    check("chooser", app)
    reader.forget()
    key("Return")
    # Told on the row in focus, not on the row above it (nor on another
    # object of the row): the chooser may close before it is read.
    said = reader.heard_on_focus(lambda t: t == "正在下载科目“六项测试”，请稍候", 30)
    if said is None:
        faults.append("chooser: 正在下载 is not heard on the row in focus (%s); heard: %s"
                      % (reader.where(), reader.on_focus[:4]))
    else:
        print("chooser: heard on the row: %s" % said)
    said = reader.hears(lambda t: t == "科目“六项测试”下载完成，已打开", 120)
    if said is None:
        faults.append("chooser: the download's outcome is not heard where the focus is (%s); heard: %s"
                      % (reader.where(), [t for _, t in reader.heard][-4:]))
    else:
        print("chooser: heard on %s: %s" % (reader.where(), said))
        try:
            where = reader.focus.name or ""
        except Exception:
            where = ""
        if where in ("最小化", "自动同步", "菜单", "换肤", "关闭"):
            faults.append("chooser: the opened subject leaves the focus in the title bar: %s" % where)


def everything_focused(app):
    """Every object of the program's windows that reads as focused, shown
    or not, with whether it shows: a hidden page's objects included."""
    out = []
    for w in children(app):
        stack = [(w, True)]
        while stack:
            a, showing = stack.pop()
            if a is None:
                continue
            showing = showing and state(a, pyatspi.STATE_SHOWING)
            if state(a, pyatspi.STATE_FOCUSED):
                out.append((a, showing))
            stack.extend((c, showing) for c in children(a))
    return out


def no_hidden_focus(app, where, timeout=10):
    """A fault for each object that reads as focused where it is not shown,
    and for more than one object that does, once the focus has had
    `timeout` seconds to settle."""
    deadline = time.time() + timeout
    found = everything_focused(app)
    while time.time() < deadline and (len(found) > 1 or any(not showing for _, showing in found)):
        time.sleep(0.5)
        found = everything_focused(app)
    hidden = [a for a, showing in found if not showing]
    if hidden:
        faults.append("%s: a hidden object reads as focused: %s" % (where, describe(hidden)))
    shown_ones = [a for a, showing in found if showing]
    if len(shown_ones) > 1:
        faults.append("%s: more than one object holds the focus: %s" % (where, describe(shown_ones)))


def room_leave_asks(app, reader):
    """Alt+F4 in the room with an answer asks 退出考试 on 取消, and Enter
    there keeps the room and the answer."""
    key("alt+F4")
    asked = window(app, "退出考试", PATIENCE)
    if asked is None:
        faults.append("exam room: Alt+F4 with an answer asks nothing; windows: %s" % [w.name for w in windows(app)])
        return
    reader.pump(1)
    if reader.focus is None or reader.focus.name != "取消":
        faults.append("exam room: 退出考试 opens on %s, not 取消" % reader.where())
    key("Return")
    if wait_focused(app, lambda a: a.name == "第1题") is None:
        faults.append("exam room: Enter on 取消 did not keep the room's question; windows: %s; focused: %s"
                      % ([w.name for w in windows(app)], describe(focused(app))))
    if window(app, "退出考试", 2) is not None:
        faults.append("exam room: 退出考试 stayed after Enter on 取消")
    card = find(app, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "第1题", 5)
    print("exam room: after 取消, card %s" % (describe([card]) if card else "gone"))


def room_calculator(app, reader):
    """2 opens the calculator with the focus on it; 1 + 2 Enter is heard on
    it; Ctrl+W gives the question the focus back."""
    key("2")
    calculator = wait_focused(app, lambda a: a.name == "计算器")
    if calculator is None:
        faults.append("exam room: the calculator takes no focus; focused: %s" % describe(focused(app)))
    else:
        reader.forget()
        key("1", "plus", "2", "Return")
        hear(reader, "exam room", "the calculator's result", lambda t: t == "计算结果：3")
        no_hidden_focus(app, "exam room calculator")
    key("ctrl+w")
    if wait_focused(app, lambda a: (a.name or "").startswith("第")) is None:
        faults.append("exam room: the question did not get the focus back from the calculator; focused: %s"
                      % describe(focused(app)))


def room_after_grading(app):
    """After grading the clock runs on, 交卷 only says the paper is in, and
    Alt+F4 closes the room asking nothing."""
    bar = find(app, lambda a: a.getRole() == pyatspi.ROLE_PROGRESS_BAR and a.name == "已用时间", 5)
    if bar is not None:
        before = bar.queryValue().currentValue
        # Its next second, however late a loaded machine ticks it.
        deadline = time.time() + PATIENCE
        while bar.queryValue().currentValue <= before and time.time() < deadline:
            time.sleep(0.3)
        if bar.queryValue().currentValue <= before:
            faults.append("exam room: the clock stopped with the graded paper (%s)" % before)
    if press_in(app, "模拟考场", "交卷"):
        told = window(app, "提示", PATIENCE)
        if told is None or not any((a.name or "") == "您已经提交过了。" for a in shown(told)):
            faults.append("exam room: 交卷 after grading does not say 您已经提交过了。; windows: %s"
                          % [w.name for w in windows(app)])
        else:
            press_in(app, "提示", "确定")
    time.sleep(1)
    key("alt+F4")
    deadline = time.time() + PATIENCE
    while window(app, "模拟考场", 1) is not None and time.time() < deadline:
        if window(app, "退出考试", 1) is not None:
            faults.append("exam room: closing the graded room asks to leave")
            press_in(app, "退出考试", "确定")
    if window(app, "模拟考场", 1) is not None:
        faults.append("exam room: Alt+F4 did not close the graded room")


def hidden_page_focus(app, reader):
    """On 模拟考场, from a count Alt+1: the hidden count keeps no focus."""
    key("alt+7")
    time.sleep(2)
    for _ in range(40):
        focus = reader.focus
        try:
            if focus.getRole() == pyatspi.ROLE_TEXT and (focus.name or "").endswith("题数"):
                break
        except Exception:
            pass
        key("Tab")
        reader.pump(0.5)
    else:
        faults.append("模拟考场: Tab reached no count; focused: %s" % describe(focused(app)))
        return
    key("alt+1")
    reader.pump(2)
    no_hidden_focus(app, "home after a count")


def main():
    app = application()
    reader = Reader()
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

        # S: the question keeps the focus and tells the favourite.
        reader.forget()
        key("s")
        hear(reader, "practice", "a favourite by S", lambda t: t.startswith("已收藏") or t.startswith("已取消收藏"))
        # The multiple choice: its ticks and then its verdict after Enter,
        # on the question, which keeps the focus.
        if next_question(app, "继发性主动转运") is None:
            faults.append("practice: → did not reach the multiple choice; focused: %s" % describe(focused(app)))
        else:
            reader.forget()
            key("a", "e")
            hear(reader, "practice", "the ticks of a multiple choice", lambda t: t.startswith("已选 A、E"))
            reader.forget()
            key("Return")
            hear(reader, "practice", "a multiple-choice verdict", lambda t: t.startswith("回答错误，正确答案：ABC"))
        # The true/false question, answered from its radio button.
        if next_question(app, "易化扩散是顺浓度梯度") is None:
            faults.append("practice: → did not reach the true/false question; focused: %s" % describe(focused(app)))
        else:
            key("Tab")
            if wait_focused(app, lambda a: a.getRole() == pyatspi.ROLE_RADIO_BUTTON) is None:
                faults.append("practice: Tab gives no option button the focus; focused: %s" % describe(focused(app)))
            else:
                reader.forget()
                key("space")
                hear(reader, "practice", "a true/false verdict from its button", lambda t: t.startswith("回答"))

    # A B1 question (the fourth of the first chapter's third section): its
    # answer box takes the focus by Tab, is read by its question, its arrows
    # only open the list, and a letter answers it, the verdict told on it.
    if press(app, "考试题库"):
        time.sleep(1)
        click_in(frame, 833, 234)
        if wait_focused(app, lambda a: a.name == "第1题") is None:
            faults.append("B1: the third section did not open on its first question")
        else:
            # One question at a time: a key pressed while a slow program
            # still shows the last one is not lost that way.
            for number in ("第2题", "第3题", "第4题"):
                key("Right")
                if wait_focused(app, lambda a, n=number: a.name == n) is None:
                    faults.append("B1: → did not reach the fourth question; focused: %s" % describe(focused(app)))
                    break
            check_b1_options(app, reader)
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
            type_into(search_box, "心电图")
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

    # The mock exam from 模拟考场, its counts set by keys: two A1 questions
    # and a B1 group.
    key("alt+7")
    time.sleep(2)
    if set_counts(reader, {"A1型题": "2", "B1型题": "1"}) and press(app, "开始考试"):
        room = window(app, "模拟考场", PATIENCE)
        if room is None:
            faults.append("exam room: not on the bus")
        else:
            _, cells = option_cells(app, "模拟考场")
            check_options("exam room", cells)
            check("exam room", app)
            # The question holds the focus, named by its number; → moves it
            # to the next one.
            # The paper's description, then each part's (the same window,
            # named 题型描述 once it turns): 确定 until it goes.
            for _ in range(4):
                tip = next((n for n in ("试卷描述", "题型描述") if window(app, n, 3) is not None), None)
                if tip is None:
                    break
                press_in(app, tip, "确定")
                time.sleep(1)
            first = wait_focused(app, lambda a: a.name == "第1题")
            if first is None:
                faults.append("exam room: the first question does not hold the focus; focused: %s"
                              % describe(focused(app)))
            # An A1 pick is heard on the question, which keeps the focus.
            reader.forget()
            key("a")
            hear(reader, "exam room", "an A1 pick", lambda t: t.startswith("已选 A"))
            room_calculator(app, reader)
            room_leave_asks(app, reader)
            key("Right")
            if wait_focused(app, lambda a: a.name == "第2题") is None:
                faults.append("exam room: → gave the next question no focus; focused: %s" % describe(focused(app)))
            key("b", "Right")
            # Entering the B1 part locks the A1 part: asked on 取消.
            if window(app, "进入下一题型", PATIENCE) is None:
                faults.append("exam room: → at the end of a part asks nothing")
            else:
                reader.pump(1)
                if reader.focus is None or reader.focus.name != "取消":
                    faults.append("exam room: 进入下一题型 opens on %s, not 取消" % reader.where())
                press_in(app, "进入下一题型", "确定")
                group = wait_focused(app, lambda a: (a.name or "").startswith("第3"))
                if group is None:
                    faults.append("exam room: the B1 group does not hold the focus; focused: %s"
                                  % describe(focused(app)))
                else:
                    reader.forget()
                    key("c")
                    hear(reader, "exam room", "a B1 pick", lambda t: "已选 C" in t)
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
                press_in(app, "考试结果", "确定")
                room_after_grading(app)
        hidden_page_focus(app, reader)

    # 人机对话: the welcome's admission number is named, and the login
    # screen's candidate card, seat and instructions are in the tree.
    if press(app, "人机对话") and press(app, "进入人机对话"):
        welcome = window(app, "人机对话欢迎", PATIENCE)
        if welcome is None:
            faults.append("人机对话: the welcome screen is not on the bus")
        else:
            fields = [a for a in shown(welcome) if a.getRole() == pyatspi.ROLE_TEXT]
            if not fields or any(f.name != "准考证号" for f in fields):
                faults.append("人机对话: the welcome's field is not named 准考证号: %s" % describe(fields))
            check("人机对话欢迎", app)
            press_in(app, "人机对话欢迎", "登录")
            login = window(app, "人机对话登录", PATIENCE)
            if login is None:
                faults.append("人机对话: the login screen is not on the bus")
            else:
                names = [a.name or "" for a in shown(login)]
                for wanted in ("姓名：", "准考证号：", "考场：", "座位号：", "操作说明"):
                    if not any(n.startswith(wanted) for n in names):
                        faults.append("人机对话: the login screen has no %s in the tree" % wanted)
                check("人机对话登录", app)
                key("Escape")

    walk_search_true_false(app, reader)
    walk_case_group(app, reader, frame)
    if os.environ.get("KESTROVA_A11Y_CATALOGUE"):
        walk_subject_chooser(app, reader)
        frame = window(app, "Kestrova", PATIENCE) or frame

    # 用户登录, when a records server asks for it.
    if os.environ.get("KESTROVA_A11Y_RECORDS") and press(app, "数据同步") and press(app, "开始同步数据"):
        login = window(app, "用户登录", PATIENCE)
        if login is None:
            faults.append("用户登录: no window of that name; windows: %s" % [w.name for w in windows(app)])
        else:
            fields = [a for a in shown(login) if a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT)]
            names = sorted(f.name or "" for f in fields)
            if "密码" not in names or "" in names:
                faults.append("用户登录: the fields are not named: %s" % names)
            else:
                print("用户登录: fields %s" % ", ".join(names))
            check("用户登录", app)
            key("Escape")

    for fault in dict.fromkeys(faults):
        print("FAIL: " + fault)
    return 1 if faults else 0


sys.exit(main())

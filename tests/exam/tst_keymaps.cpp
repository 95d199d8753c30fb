// The key maps of the question pages, the exam rooms and the main window,
// decided without a window: which key does what, and that nothing fires
// while the user types.
#include "ExamRoomKeys.h"
#include "PracticeKeyMap.h"
#include "ShellKeys.h"

#include <QDialog>
#include <QtTest>

// Runs tables of key presses through three key maps and compares each result with the action or
// page the row expects. Each slot ending in _data fills a table, and QtTest calls the slot of the
// same name without that ending once per row, where the columns are fetched by name. No key event
// is sent: the maps are called directly with key, modifiers and context, so a row depends on
// nothing but its own values. The Escape test has no table and questions widgets that are never
// shown. The metatype declarations let the enums and the modifier flags travel as table columns.
Q_DECLARE_METATYPE(PracticeKeyMap::CellKind)
Q_DECLARE_METATYPE(PracticeKeyMap::Kind)
Q_DECLARE_METATYPE(ExamRoomKeys::Action)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TstKeyMaps : public QObject
{
    Q_OBJECT

private slots:
    void practiceKeys_data();
    void practiceKeys();
    void examRoomKeys_data();
    void examRoomKeys();
    void windowKeys_data();
    void windowKeys();
    void escapeClosesDialogsOnly();
};

// Rows are grouped by what they probe: option letters and digits, true/false keys, commands,
// moves, modifiers and at last typing. An expected option of -1 is a filler wherever the action is
// not PickOption, as practiceKeys() leaves it unchecked there.
void TstKeyMaps::practiceKeys_data()
{
    // The order of the columns is the order in which each row streams its values. QtTest checks
    // the type of a value against its column at run time, hence the int() round every key code.
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<PracticeKeyMap::CellKind>("cell");
    QTest::addColumn<int>("optionCount");
    QTest::addColumn<bool>("typing");
    QTest::addColumn<bool>("typingInCell");
    QTest::addColumn<PracticeKeyMap::Kind>("kind");
    QTest::addColumn<int>("option");

    using M = PracticeKeyMap;
    // Typed as the flags, not the single enumerator, so that it matches the modifiers column.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // key, modifiers, cell, options, typing, in cell -> action, option
    QTest::newRow("A picks the first option") << int(Qt::Key_A) << none << M::Choice << 5 << false << false
                                              << M::PickOption << 0;
    // Options count from 0: A is 0, so E is 4, the last index of five options.
    QTest::newRow("E picks the fifth option") << int(Qt::Key_E) << none << M::Choice << 5 << false << false
                                              << M::PickOption << 4;
    QTest::newRow("F picks the sixth option") << int(Qt::Key_F) << none << M::Choice << 6 << false << false
                                              << M::PickOption << 5;
    // Same key as two rows above, but four options end at index 3, so index 4 must give no action
    // instead of an option that does not exist.
    QTest::newRow("E beyond four options") << int(Qt::Key_E) << none << M::Choice << 4 << false << false
                                           << M::None << -1;
    // Seven options are the most the letters A to G can reach, and J still means the note here.
    QTest::newRow("J is the note") << int(Qt::Key_J) << none << M::Choice << 7 << false << false << M::Note << -1;
    QTest::newRow("E on true/false") << int(Qt::Key_E) << none << M::TrueFalse << 0 << false << false << M::None
                                     << -1;
    QTest::newRow("G picks the seventh") << int(Qt::Key_G) << none << M::Choice << 7 << false << false
                                         << M::PickOption << 6;
    QTest::newRow("G beyond the options") << int(Qt::Key_G) << none << M::Choice << 5 << false << false << M::None
                                          << -1;
    // With eight options index 7 would be in range, so this row shows that the letters stop at G
    // whatever the count.
    QTest::newRow("H is no option key") << int(Qt::Key_H) << none << M::Choice << 8 << false << false << M::None
                                        << -1;
    // Digits count from 1 and options from 0: 3 gives index 2.
    QTest::newRow("3 picks C") << int(Qt::Key_3) << none << M::Choice << 5 << false << false << M::PickOption << 2;
    // The keypad flag has to be let through, while Ctrl and Shift further down turn a key into no
    // action.
    QTest::newRow("keypad 2 picks B") << int(Qt::Key_2) << Qt::KeyboardModifiers(Qt::KeypadModifier) << M::Choice
                                      << 5 << false << false << M::PickOption << 1;
    QTest::newRow("B1 letters answer its question") << int(Qt::Key_B) << none << M::B1 << 5 << false << false
                                                   << M::PickOption << 1;
    // True/false cells have an option count of 0, so their keys cannot be decided by the range
    // check used for choices. Y, A and 2 are tried here and answer with ChooseTrue or ChooseFalse,
    // not with an option index.
    QTest::newRow("Y on true/false") << int(Qt::Key_Y) << none << M::TrueFalse << 0 << false << false
                                     << M::ChooseTrue << -1;
    QTest::newRow("2 on true/false") << int(Qt::Key_2) << none << M::TrueFalse << 0 << false << false
                                     << M::ChooseFalse << -1;
    QTest::newRow("A on true/false") << int(Qt::Key_A) << none << M::TrueFalse << 0 << false << false
                                     << M::ChooseTrue << -1;
    QTest::newRow("B on true/false") << int(Qt::Key_B) << none << M::TrueFalse << 0 << false << false
                                     << M::ChooseFalse << -1;
    QTest::newRow("C on true/false") << int(Qt::Key_C) << none << M::TrueFalse << 0 << false << false << M::None
                                     << -1;
    QTest::newRow("Enter submits a choice") << int(Qt::Key_Return) << none << M::Choice << 5 << false << false
                                            << M::Submit << -1;
    // Qt has two codes for this key: Key_Return on the main block and Key_Enter on the keypad.
    // Both must submit, the second with the keypad flag set.
    QTest::newRow("keypad Enter submits") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                          << M::FillIn << 0 << false << false << M::Submit << -1;
    QTest::newRow("Space shows the answer") << int(Qt::Key_Space) << none << M::FillIn << 0 << false << false
                                            << M::ShowAnswer << -1;
    QTest::newRow("S favourite") << int(Qt::Key_S) << none << M::TrueFalse << 0 << false << false << M::Favourite
                                 << -1;
    // F is an option letter on a choice with six options; without options it must do nothing, and
    // it is not a second key for the favourite, which is S.
    QTest::newRow("F on true/false") << int(Qt::Key_F) << none << M::TrueFalse << 0 << false << false << M::None
                                     << -1;
    QTest::newRow("R error report") << int(Qt::Key_R) << none << M::Choice << 5 << false << false
                                    << M::ErrorReport << -1;
    QTest::newRow("Right next page") << int(Qt::Key_Right) << none << M::Choice << 5 << false << false
                                     << M::NextPage << -1;
    // Page keys work with no cell at all, whereas the letter A under NoCell further down does
    // nothing.
    QTest::newRow("PageUp previous page") << int(Qt::Key_PageUp) << none << M::NoCell << 0 << false << false
                                          << M::PreviousPage << -1;
    QTest::newRow("Down next question") << int(Qt::Key_Down) << none << M::Choice << 5 << false << false
                                        << M::NextCell << -1;
    QTest::newRow("Up previous question") << int(Qt::Key_Up) << none << M::FillIn << 0 << false << false
                                          << M::PreviousCell << -1;
    QTest::newRow("no cell, no letters") << int(Qt::Key_A) << none << M::NoCell << 0 << false << false << M::None
                                         << -1;
    QTest::newRow("Ctrl+A is not A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << M::Choice
                                     << 5 << false << false << M::None << -1;
    QTest::newRow("Shift+S is not S") << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::ShiftModifier) << M::Choice
                                      << 5 << false << false << M::None << -1;
    // Typing: every key is text, except Enter in the cell's own answer box.
    QTest::newRow("typing A") << int(Qt::Key_A) << none << M::Choice << 5 << true << false << M::None << -1;
    // Both flags are true: the focus is in a text field, and that field belongs to the cell. S
    // would otherwise mark a favourite in the middle of an answer.
    QTest::newRow("typing S in the answer box") << int(Qt::Key_S) << none << M::FillIn << 0 << true << true
                                                << M::None << -1;
    QTest::newRow("typing arrows") << int(Qt::Key_Right) << none << M::FillIn << 0 << true << true << M::None
                                   << -1;
    QTest::newRow("typing Space") << int(Qt::Key_Space) << none << M::FillIn << 0 << true << true << M::None << -1;
    QTest::newRow("Enter in the answer box submits") << int(Qt::Key_Return) << none << M::FillIn << 0 << true
                                                     << true << M::Submit << -1;
    // The exception for Enter holds without Shift only.
    QTest::newRow("Shift+Enter in the answer box") << int(Qt::Key_Return)
                                                   << Qt::KeyboardModifiers(Qt::ShiftModifier) << M::FillIn << 0
                                                   << true << true << M::None << -1;
    // Here typing is true but typingInCell is false. The cell is still a fill-in one, so only the
    // second flag keeps Enter in some other field from submitting the answer.
    QTest::newRow("Enter in the page-size box") << int(Qt::Key_Return) << none << M::FillIn << 0 << true << false
                                                << M::None << -1;
}

void TstKeyMaps::practiceKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(PracticeKeyMap::CellKind, cell);
    QFETCH(int, optionCount);
    QFETCH(bool, typing);
    QFETCH(bool, typingInCell);
    QFETCH(PracticeKeyMap::Kind, kind);
    QFETCH(int, option);

    PracticeKeyMap::Context context;
    context.cell = cell;
    context.optionCount = optionCount;
    context.typing = typing;
    context.typingInCell = typingInCell;
    const PracticeKeyMap::Action action = PracticeKeyMap::map(key, modifiers, context);
    QCOMPARE(action.kind, kind);
    // The index has a meaning for PickOption alone, so a stray index on another action would pass
    // unnoticed.
    if (kind == PracticeKeyMap::PickOption)
        QCOMPARE(action.option, option);
}

// The onCard column decides most rows: the same key is often listed twice, once on the answer card
// and once off it, with different actions.
void TstKeyMaps::examRoomKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("onCard");
    QTest::addColumn<ExamRoomKeys::Action>("action");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QTest::newRow("Ctrl+Enter submits") << int(Qt::Key_Return) << ctrl << false << ExamRoomKeys::Submit;
    // On the card a plain Enter opens a number, so this row also shows that Ctrl+Enter is decided
    // before the card's own keys.
    QTest::newRow("Ctrl+keypad Enter submits")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::KeypadModifier) << true
        << ExamRoomKeys::Submit;
    QTest::newRow("F1 help") << int(Qt::Key_F1) << none << false << ExamRoomKeys::Help;
    // Off the card the arrows stay the form's previous/next buttons.
    QTest::newRow("Right off the card") << int(Qt::Key_Right) << none << false << ExamRoomKeys::None;
    QTest::newRow("Enter off the card") << int(Qt::Key_Return) << none << false << ExamRoomKeys::None;
    QTest::newRow("Right on the card") << int(Qt::Key_Right) << none << true << ExamRoomKeys::CardNext;
    QTest::newRow("Left on the card") << int(Qt::Key_Left) << none << true << ExamRoomKeys::CardPrevious;
    QTest::newRow("Down on the card") << int(Qt::Key_Down) << none << true << ExamRoomKeys::CardDown;
    QTest::newRow("Up on the card") << int(Qt::Key_Up) << none << true << ExamRoomKeys::CardUp;
    QTest::newRow("Enter on the card") << int(Qt::Key_Return) << none << true << ExamRoomKeys::CardOpen;
    // On the card a letter or digit answers nothing (the form's own digit
    // buttons keep theirs, in the window).
    QTest::newRow("A on the card") << int(Qt::Key_A) << none << true << ExamRoomKeys::CardIgnore;
    // CardIgnore and None are different results: a plain letter or digit on the card gives the
    // first, Ctrl+A on the card the second.
    QTest::newRow("1 on the card") << int(Qt::Key_1) << none << true << ExamRoomKeys::CardIgnore;
    QTest::newRow("Ctrl+A on the card") << int(Qt::Key_A) << ctrl << true << ExamRoomKeys::None;
    QTest::newRow("Esc on the card") << int(Qt::Key_Escape) << none << true << ExamRoomKeys::CardLeave;
    QTest::newRow("Esc off the card") << int(Qt::Key_Escape) << none << false << ExamRoomKeys::None;
    // A letter off the card answers a B1 group (a choice cell has its own).
    QTest::newRow("G off the card") << int(Qt::Key_G) << none << false << ExamRoomKeys::Letter;
    // The letters end at G here as they do in the practice map.
    QTest::newRow("H off the card") << int(Qt::Key_H) << none << false << ExamRoomKeys::None;
    QTest::newRow("Ctrl+A off the card") << int(Qt::Key_A) << ctrl << false << ExamRoomKeys::None;
    // Off the card a digit gives None, although a letter up to G gives Letter.
    QTest::newRow("4") << int(Qt::Key_4) << none << false << ExamRoomKeys::None;
}

void TstKeyMaps::examRoomKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, onCard);
    QFETCH(ExamRoomKeys::Action, action);
    QCOMPARE(ExamRoomKeys::map(key, modifiers, onCard), action);
}

// Expected pages are index numbers, not positions in the sidebar, and -1 stands for no page.
void TstKeyMaps::windowKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("page");

    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    QTest::newRow("Alt+1 home") << int(Qt::Key_1) << alt << 0;
    QTest::newRow("Alt+2 chapters") << int(Qt::Key_2) << alt << 1;
    // Page 11 sits in third place, which moves the later digits: Alt+2 gives page 1, but Alt+4
    // gives 2 and Alt+9 gives 7, the digit less two.
    QTest::newRow("Alt+3 predicted papers, third in the sidebar") << int(Qt::Key_3) << alt << 11;
    QTest::newRow("Alt+4 wrong questions") << int(Qt::Key_4) << alt << 2;
    QTest::newRow("Alt+9 search") << int(Qt::Key_9) << alt << 7;
    // 0 counts as the tenth key, so the same rule gives 10 - 2 = 8.
    QTest::newRow("Alt+0 review by hand, tenth") << int(Qt::Key_0) << alt << 8;
    QTest::newRow("Alt+Q quick recital") << int(Qt::Key_Q) << alt << 9;
    QTest::newRow("Alt+R learning report") << int(Qt::Key_R) << alt << 10;
    QTest::newRow("Alt+M is the popup, no page") << int(Qt::Key_M) << alt << -1;
    QTest::newRow("Ctrl+R nothing") << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::ControlModifier) << -1;
    QTest::newRow("plain 1 nothing") << int(Qt::Key_1) << Qt::KeyboardModifiers(Qt::NoModifier) << -1;
    QTest::newRow("Ctrl+1 nothing") << int(Qt::Key_1) << Qt::KeyboardModifiers(Qt::ControlModifier) << -1;
    // Leads to the same page as Alt+9. The two modifiers are not interchangeable: Alt+F and Ctrl+1
    // both give -1.
    QTest::newRow("Ctrl+F search") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::ControlModifier) << 7;
    QTest::newRow("Alt+F nothing") << int(Qt::Key_F) << alt << -1;
}

void TstKeyMaps::windowKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, page);
    QCOMPARE(ShellKeys::pageOfKey(key, modifiers), page);
}

// The answer is read from window flags, modality, type and parent, so none of the widgets has to
// be shown.
void TstKeyMaps::escapeClosesDialogsOnly()
{
    QWidget plain;
    QVERIFY(!ShellKeys::closesOnEscape(&plain));
    QWidget tool(nullptr, Qt::Tool);
    QVERIFY(ShellKeys::closesOnEscape(&tool));
    // Both flags are set together, so this check does not tell which of them decides.
    QWidget onTop(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QVERIFY(ShellKeys::closesOnEscape(&onTop));
    // Differs from the plain window above only in its modality, which alone turns the answer to
    // true.
    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    QVERIFY(ShellKeys::closesOnEscape(&modal));
    // A QDialog closes itself; a child is no window.
    QDialog dialog;
    QVERIFY(!ShellKeys::closesOnEscape(&dialog));
    // Its parent is the tool window that does close on Escape, so the parent's answer must not
    // pass to the child. Declared after the parent, it is also destroyed first; the other way
    // round the parent would delete an object on the stack.
    QWidget child(&tool);
    QVERIFY(!ShellKeys::closesOnEscape(&child));
}

// Supplies main() with the application object that the widgets of the Escape test need.
QTEST_MAIN(TstKeyMaps)
#include "tst_keymaps.moc"

#include "PracticeKeyMap.h"

namespace {

// A to G and 1 to 7 reach the first seven options.
const int kOptionKeys = 7;

PracticeKeyMap::Action action(PracticeKeyMap::Kind kind, int option = -1)
{
    PracticeKeyMap::Action result;
    result.kind = kind;
    result.option = option;
    return result;
}

} // namespace

PracticeKeyMap::Action PracticeKeyMap::map(int key, Qt::KeyboardModifiers modifiers, const Context& context)
{
    // The keypad sends digits and Enter with its own flag.
    modifiers &= ~Qt::KeypadModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (context.typing) {
        // Typed text stays text; only a plain Enter in the cell's own answer
        // box hands the answer in (Shift+Enter keeps a line break).
        if (enter && modifiers == Qt::NoModifier && context.typingInCell
            && context.cell == FillIn)
            return action(Submit);
        return action(None);
    }
    if (modifiers != Qt::NoModifier)
        return action(None);

    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        return action(PreviousPage);
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        return action(NextPage);
    case Qt::Key_Up:
        return action(PreviousCell);
    case Qt::Key_Down:
        return action(NextCell);
    default:
        break;
    }
    if (context.cell == NoCell)
        return action(None);

    // The letters A to G are the options' alone, on every kind of cell.
    switch (key) {
    case Qt::Key_S:
        return action(Favourite);
    case Qt::Key_J:
        return action(Note);
    case Qt::Key_R:
        return action(ErrorReport);
    case Qt::Key_Space:
        return action(ShowAnswer);
    default:
        break;
    }
    if (enter)
        return action(context.cell == B1 ? None : Submit);

    if (context.cell == TrueFalse) {
        // Shown as "A.正确" and "B.错误".
        if (key == Qt::Key_A || key == Qt::Key_Y || key == Qt::Key_1)
            return action(ChooseTrue);
        if (key == Qt::Key_B || key == Qt::Key_N || key == Qt::Key_2)
            return action(ChooseFalse);
        return action(None);
    }
    if (context.cell == Choice || context.cell == B1) {
        int option = -1;
        if (key >= Qt::Key_A && key < Qt::Key_A + kOptionKeys)
            option = key - Qt::Key_A;
        else if (key >= Qt::Key_1 && key < Qt::Key_1 + kOptionKeys)
            option = key - Qt::Key_1;
        if (option >= 0 && option < context.optionCount)
            return action(PickOption, option);
    }
    return action(None);
}

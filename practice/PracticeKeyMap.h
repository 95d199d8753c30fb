#pragma once

#include <Qt>

// What a key does on the practice page and in the one-question view, decided
// without a window from the key and what holds the focus.
class PracticeKeyMap
{
public:
    // The kind of question cell the key acts on.
    enum CellKind { NoCell, Choice, TrueFalse, FillIn, B1 };

    struct Context
    {
        CellKind cell = NoCell;
        int optionCount = 0;        // options of a choice cell or of the B1 question in turn
        bool typing = false;        // the focus is in a text box
        bool typingInCell = false;  // ... and that box is the cell's answer box
    };

    enum Kind {
        None,
        PickOption,     // option: 0 for A or 1, ... (a B1 cell: its question in turn)
        ChooseTrue,
        ChooseFalse,
        Submit,         // the cell's own answer button
        ShowAnswer,
        PreviousPage,
        NextPage,
        PreviousCell,
        NextCell,
        Favourite,
        Note,
        ErrorReport,
    };

    struct Action
    {
        Kind kind = None;
        int option = -1;
    };

    static Action map(int key, Qt::KeyboardModifiers modifiers, const Context& context);
};

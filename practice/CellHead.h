#pragma once

class QLabel;
class QString;

// The head of a question cell, one layout for every question type: the
// number and the type name on one line, the number clear of the frame and
// apart from the type name, and the group's shared stem (or the type's
// instruction) on its own lines under them, where the question's text
// starts. A stem beside the head pushed the number and type down to the
// middle of a tall stem with its picture, and ran the type name into the
// instruction ("[填空题]请在横线处…").
class CellHead
{
public:
    // Where the glyphs of the number start, from the cell's left edge.
    static constexpr int NumberInset = 10;
    // At least this much between the number and the type name.
    static constexpr int Gap = 8;

    // Rearranges the row that holds `number`, `type` and `stem` (as the
    // forms have them) once, after setupUi; `indent` is where the question's
    // text starts. `type` and `stem` may be null.
    static void arrange(QLabel* number, QLabel* type, QLabel* stem, int indent);
    // The stem's text, and the stem line only where there is one.
    static void setStem(QLabel* stem, const QString& html);
};

#pragma once

#include <QString>

// How a kept answer is judged against an answer key without a question
// cell: for the types whose answers are option letters, as the cells judge
// them. Used where a repair brings a corrected key.
class KeyVerdict
{
public:
    // Whether answers to questions of `typeId` are option letters that the
    // key alone judges (the choice types and true/false).
    static bool judgedByLetters(int typeId);
    // The same set of letters (blanks, order, repeats and case aside).
    static bool right(const QString& userAnswer, const QString& key);
};

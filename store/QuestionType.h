#pragma once

#include <QString>

// One row of tQueType, taken by column position. The store's type map owns
// these; question groups only borrow them.
class QuestionType
{
public:
    int queTypeId = 0;      // column 0
    QString queTypeName;    // column 1
    QString memo;           // column 2: the tip shown on exam papers
    int examCount = 0;      // column 5: questions of this type in a mock exam
    int value3 = 0;         // column 3
    int value4 = 0;         // column 4
};

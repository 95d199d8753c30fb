#pragma once

#include <QString>

// One answer option of a question (a row of tQueOpt).
class QuestionOption
{
public:
    int optId = 0;
    int queId = 0;
    QString optName;   // the option's letter
    QString optText;
    bool selected = false;
};

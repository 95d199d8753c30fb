/*
 * Frees a group's questions with the group and maps type ids to answer modes and group types.
 */
#include "MainQuestion.h"

#include "SubQuestion.h"

MainQuestion::~MainQuestion()
{
    while (!subQuestions.isEmpty())
        delete subQuestions.takeFirst();
}

void MainQuestion::setQueType(int typeId)
{
    switch (typeId) {
    case 3:
    case 4:
    case 6:
        answerMode = 1;
        break;
    case 10:
    case 15:
        answerMode = 3;
        break;
    default:
        answerMode = 0;
        break;
    }
}

bool MainQuestion::isGroupType(int typeId)
{
    // Type 7 is a group, yet setQueType() gives it mode 0.
    return typeId == 3 || typeId == 4 || typeId == 7;
}

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class QuestionOption;

// One question (a row of tQue) with its options, which it owns.
class SubQuestion
{
public:
    SubQuestion();
    ~SubQuestion();

    QString stem;              // the group's shared stem, where the loader fills it
    int queId = 0;
    int groupId = 0;           // tQue.cateListId
    QString queText;
    QString answer;            // the stored right answer
    QString prompt;            // the explanation; empty, never null
    bool isDel = false;
    QList<QuestionOption*> options;
    QString userAnswer;
    bool userFav = false;
    QString userNote;
    QDateTime userTime;
    int userStatus = 0;        // 0 not answered, 1 shown, 2 wrong, 3 right

private:
    SubQuestion(const SubQuestion&) = delete;
    SubQuestion& operator=(const SubQuestion&) = delete;
};

#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

class QuestionType;
class SubQuestion;

// A question group (a single question is a group of one). Owns its
// questions; borrows its type record from the store's type map.
class MainQuestion
{
public:
    MainQuestion() = default;
    ~MainQuestion();

    int groupId = 0;           // tCateList.cateListId
    int cateId = 0;
    int queTypeId = 0;
    QString publicQueText;     // the shared stem; empty for a single question
    QList<SubQuestion*> subQuestions;
    int answerMode = 0;        // 0 one option, 1 several options, 3 fill-in
    QuestionType* queType = nullptr;

    // Sets the answer mode from a type id; leaves queTypeId alone.
    void setQueType(int typeId);

    static bool isGroupType(int typeId);         // 3, 4, 7

private:
    MainQuestion(const MainQuestion&) = delete;
    MainQuestion& operator=(const MainQuestion&) = delete;
};

Q_DECLARE_METATYPE(MainQuestion*)

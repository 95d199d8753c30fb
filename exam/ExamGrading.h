#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class PaperPart;

// Counting and grading an exam paper by the answer status of its questions:
// 3 right, 2 wrong, anything else not answered.
class ExamGrading
{
public:
    struct Counts
    {
        int right = 0;
        int wrong = 0;
        int notAnswered = 0;
        int total() const { return right + wrong + notAnswered; }
    };

    static Counts grade(const QList<PaperPart*>& parts);
    // Questions with any answer status but 0.
    static int answeredCount(const QList<PaperPart*>& parts);
    static int questionCount(const QList<PaperPart*>& parts);

    // The answer-card colour of a graded question: 2 right, 1 wrong, 0 not
    // answered.
    static int gradedCardState(int answerStatus);

    // "试题总数：%1题      已答：%2题"
    static QString progressText(int total, int answered);
    // The submission question, naming the numbers left unanswered.
    static QString submitQuestion(const QStringList& unansweredNumbers);
    static QString resultText(const Counts& counts);
    // A paper that could not be stored, by the store's reason: it stays in
    // the room to be handed in again.
    static QString handInFailed(const QString& storeError);
    // Asked before a room whose paper is not handed in closes with
    // `answered` questions answered: the answers go with it.
    static QString leaveQuestion(int answered);
};

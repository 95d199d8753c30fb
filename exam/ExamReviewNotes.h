#pragma once

#include <QList>
#include <QPair>
#include <QVector>

class MainQuestion;
class PaperPart;
class ReviewBook;

// What a graded paper tells the review schedule: each question answered
// wrong or right, once (question id, right). Unanswered questions tell
// nothing. A predicted paper's questions come from tables of their own whose
// ids are not the bank's questions: such a paper tells nothing.
class ExamReviewNotes
{
public:
    static constexpr int kPredictedPaper = 2;

    static QVector<QPair<int, bool>> judged(const QList<PaperPart*>& parts, int paperMode);
    static QVector<QPair<int, bool>> judged(const QList<MainQuestion*>& entries);

    // Hands the judged answers to `book`, the schedule of the paper's bank.
    static void note(ReviewBook& book, const QList<PaperPart*>& parts, int paperMode);
    static void note(ReviewBook& book, const QList<MainQuestion*>& entries);
};

#include "ExamReviewNotes.h"

#include "BankSchema.h"
#include "MainQuestion.h"
#include "PaperPart.h"
#include "ReviewBook.h"
#include "SubQuestion.h"

#include <QSet>

namespace {

void add(QVector<QPair<int, bool>>& out, QSet<int>& seen, const MainQuestion* group)
{
    // An exam record holds one question.
    if (!group || group->subQuestions.isEmpty())
        return;
    const SubQuestion* q = group->subQuestions.first();
    if (!q || q->queId <= 0 || (q->userStatus != BankSchema::Wrong && q->userStatus != BankSchema::Right))
        return;
    // A question drawn twice is one review.
    if (seen.contains(q->queId))
        return;
    seen.insert(q->queId);
    out.append(qMakePair(q->queId, q->userStatus == BankSchema::Right));
}

} // namespace

QVector<QPair<int, bool>> ExamReviewNotes::judged(const QList<PaperPart*>& parts, int paperMode)
{
    QVector<QPair<int, bool>> out;
    if (paperMode == kPredictedPaper)
        return out;
    QSet<int> seen;
    for (const PaperPart* part : parts) {
        if (!part)
            continue;
        for (const MainQuestion* group : part->groups)
            add(out, seen, group);
    }
    return out;
}

QVector<QPair<int, bool>> ExamReviewNotes::judged(const QList<MainQuestion*>& entries)
{
    QVector<QPair<int, bool>> out;
    QSet<int> seen;
    for (const MainQuestion* group : entries)
        add(out, seen, group);
    return out;
}

void ExamReviewNotes::note(ReviewBook& book, const QList<PaperPart*>& parts, int paperMode)
{
    // A paper that tells nothing does not open the schedule either: on a
    // full disk that alone would fail and be told.
    const QVector<QPair<int, bool>> answers = judged(parts, paperMode);
    if (!answers.isEmpty())
        book.noteGraded(answers);
}

void ExamReviewNotes::note(ReviewBook& book, const QList<MainQuestion*>& entries)
{
    const QVector<QPair<int, bool>> answers = judged(entries);
    if (!answers.isEmpty())
        book.noteGraded(answers);
}

#pragma once

#include "BankQuestions.h"

#include <QList>
#include <QString>
#include <QStringList>

// Keeps question numbers across the versions of a bank. A student's
// answers, notes, favourites, review schedule and synchronised records are
// kept by number, so a published question keeps its number for good, a new
// one gets a number above every number given before, and a removed one's
// number is never given again.
class QuestionNumbers
{
public:
    // Gives the questions of a new version (`fresh`, in file order) their
    // numbers from `published`. A question that has a number (the CSV's 题号
    // column) keeps it; it must be one of the published questions or above
    // every number given before. Every other question is matched by its
    // content: first with its chapter and section, then without them (a
    // question moved or a section renamed keeps its number); a content that
    // more than one question of either side shares is not guessed. What is
    // left gets new numbers above every number given; `fresh.top` and
    // `fresh.base` say the highest number given after and before them.
    // False with `problems` (English, "line N: ...") and nothing numbered
    // when a number cannot be kept.
    static bool carry(const BankQuestions& published, BankQuestions& fresh, QStringList* problems);

    // What a new version does to the published one, number by number.
    struct Changes
    {
        QList<int> added;
        QList<int> changed;
        QList<int> removed;
        int kept = 0;   // the same number with the same content
        // Why the numbers are not kept (Chinese, one sentence each); empty
        // when the new version may be published.
        QStringList refusals;
    };
    static Changes compare(const BankQuestions& published, const BankQuestions& fresh);

    // A removed question and a new one of the same type whose content
    // differs in a few characters only: most likely one question edited,
    // whose records the new number would hide.
    struct NearPair
    {
        int removed = 0;
        int added = 0;
        int line = 0;   // the new question's CSV line, 0 when not known
    };
    static QList<NearPair> nearlySame(const BankQuestions& published, const BankQuestions& fresh,
                                      const Changes& changes);
    // Whether two texts differ by at most one character in ten (at least one
    // edit apart).
    static bool nearText(const QString& a, const QString& b);

    // "3、7、41-45" for a report: runs of numbers between `separator`, at
    // most `most` of them and then `more`.
    static QString runs(QList<int> numbers, const QString& separator = QStringLiteral("、"),
                        const QString& more = QStringLiteral("等"), int most = 12);
};

/*
 * Groups the answers to ticked questions by question, sorts each group by time and drops an answer
 * when the one right after it differs by a single letter and comes soon enough. The work is done
 * on indexes into the input, so sorting a group never disturbs the order of the result.
 */
#include "SyncedTicks.h"

#include <QHash>

#include <algorithm>

namespace {

QSet<QChar> lettersOf(const QString& answer)
{
    QSet<QChar> letters;
    for (const QChar c : answer) {
        if (!c.isSpace())
            letters.insert(c);
    }
    return letters;
}

} // namespace

bool SyncedTicks::isTickedType(int typeId)
{
    return typeId == 3 || typeId == 4 || typeId == 6;
}

bool SyncedTicks::oneTickApart(const QString& from, const QString& to)
{
    const QSet<QChar> a = lettersOf(from);
    const QSet<QChar> b = lettersOf(to);
    QSet<QChar> added = b;
    added.subtract(a);
    QSet<QChar> removed = a;
    removed.subtract(b);
    // "A" to "A B" adds one letter and counts; "A" to "B" adds one and removes one, which makes 2
    // and does not.
    return added.size() + removed.size() == 1;
}

QVector<SyncedAnswer> SyncedTicks::handedIn(const QVector<SyncedAnswer>& answers, const QSet<int>& ticked)
{
    if (ticked.isEmpty())
        return answers;
    QHash<int, QVector<int>> byQuestion;
    for (int i = 0; i < answers.size(); ++i) {
        if (ticked.contains(answers.at(i).questionId))
            byQuestion[answers.at(i).questionId] << i;
    }
    QSet<int> onTheWay;
    for (QVector<int>& order : byQuestion) {
        // Stable, so answers given at the same time keep the order they came in.
        std::stable_sort(order.begin(), order.end(), [&answers](int a, int b) {
            return answers.at(a).given < answers.at(b).given;
        });
        // Only direct neighbours are compared; the last answer to a question has none after it and
        // stays.
        for (int k = 0; k + 1 < order.size(); ++k) {
            const SyncedAnswer& tick = answers.at(order.at(k));
            const SyncedAnswer& next = answers.at(order.at(k + 1));
            if (next.given - tick.given <= kTickSpanMs && oneTickApart(tick.answer, next.answer))
                onTheWay.insert(order.at(k));
        }
    }
    QVector<SyncedAnswer> kept;
    kept.reserve(answers.size() - onTheWay.size());
    for (int i = 0; i < answers.size(); ++i) {
        if (!onTheWay.contains(i))
            kept << answers.at(i);
    }
    return kept;
}

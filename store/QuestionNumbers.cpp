/*
 * Carries question numbers from a published bank to its next version and checks the outcome.
 * carry() settles the numbers given in the file, then matches the rest by content, and writes to
 * the new bank only once no problem is left. compare() works on two numbered banks and sorts the
 * differences into lists and refusals; nearlySame() then takes its removed and added lists to find
 * questions that were probably just edited. Both carry() and compare() match in two passes, with
 * the place in the key and then without it, and trust a match only when it is unique on both
 * sides.
 */
#include "QuestionNumbers.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QVector>

#include <cstdlib>

#include <algorithm>

namespace {

using Question = BankQuestions::Question;

QString lineList(const QList<int>& lines)
{
    QStringList texts;
    for (int line : lines)
        texts << QString::number(line);
    return texts.join(QStringLiteral(", "));
}

QString numberList(const QList<int>& numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts << QString::number(number);
    return texts.join(QStringLiteral(", "));
}

} // namespace

// Problems are collected rather than returned at the first one, so a single run shows them
// together. They are appended to `problems`, which is not cleared and must not be null when a
// number cannot be kept.
bool QuestionNumbers::carry(const BankQuestions& published, BankQuestions& numbered, QStringList* problems)
{
    QList<Question>& fresh = numbered.questions;
    QList<QPair<int, QString>> found;
    // Starts from top as well as the questions present, because a removed question may have held
    // the highest number.
    int highest = published.top;
    QHash<int, int> publishedAt;
    for (int i = 0; i < published.questions.size(); ++i) {
        publishedAt.insert(published.questions.at(i).number, i);
        highest = std::max(highest, published.questions.at(i).number);
    }
    // Indexed like published.questions; a taken question is no longer offered to the content
    // matching below.
    QVector<bool> taken(published.questions.size(), false);

    // The numbers the file gives.
    QHash<int, int> claimedOn;
    for (const Question& q : qAsConst(fresh)) {
        if (q.number == 0)
            continue;
        // The first line to claim a number holds it, and each later claim is reported against that
        // line.
        if (claimedOn.contains(q.number)) {
            found.append({q.line, QStringLiteral("number %1 is given on line %2 too").arg(q.number).arg(claimedOn.value(q.number))});
            continue;
        }
        claimedOn.insert(q.number, q.line);
        // With a highest number of 50 and no published question 48, a given 48 is refused, while
        // 51 passes as a new number.
        const auto at = publishedAt.constFind(q.number);
        if (at != publishedAt.constEnd())
            taken[at.value()] = true;
        else if (q.number <= highest)
            found.append({q.line, QStringLiteral("number %1 is not a question of the published bank: it belonged to a "
                                                 "removed question, and a new question takes a number above %2 (or none)")
                                      .arg(q.number).arg(highest)});
    }

    // New numbers go above those the file gives as well.
    for (auto it = claimedOn.constBegin(); it != claimedOn.constEnd(); ++it)
        highest = std::max(highest, it.key());

    // The rest by content: with the place first, then without it.
    QVector<int> given(fresh.size(), 0);
    // Rows found ambiguous with their place are not tried again without it, so a row is reported
    // only once.
    QSet<int> reported;
    for (const bool withPlace : {true, false}) {
        // Rebuilt in each pass, so that questions matched with their place are out of the pool
        // when the place is dropped.
        QHash<QString, QList<int>> pool;
        for (int i = 0; i < published.questions.size(); ++i) {
            if (!taken.at(i))
                pool[published.questions.at(i).matchKey(withPlace)].append(i);
        }
        QHash<QString, QList<int>> asking;
        QStringList order;   // keys in file order, so the messages are too
        for (int j = 0; j < fresh.size(); ++j) {
            if (fresh.at(j).number != 0 || given.at(j) != 0 || reported.contains(j))
                continue;
            const QString key = fresh.at(j).matchKey(withPlace);
            if (!asking.contains(key))
                order << key;
            asking[key].append(j);
        }
        for (const QString& key : qAsConst(order)) {
            const QList<int> candidates = pool.value(key);
            const QList<int>& rows = asking[key];
            // Without a candidate the row waits for the pass without place, and after that it gets
            // a new number.
            if (candidates.isEmpty())
                continue;
            // Only one row against one candidate is certain. Two published questions with the same
            // key and a single row asking for it are already ambiguous, since either number could
            // be meant.
            if (candidates.size() == 1 && rows.size() == 1) {
                given[rows.first()] = published.questions.at(candidates.first()).number;
                taken[candidates.first()] = true;
                continue;
            }
            QList<int> lines, numbers;
            for (int j : rows) {
                lines << fresh.at(j).line;
                reported.insert(j);
            }
            for (int i : candidates)
                numbers << published.questions.at(i).number;
            std::sort(numbers.begin(), numbers.end());
            found.append({lines.first(),
                          QStringLiteral("the same question on line%1 %2 is question%3 %4 of the published bank: which "
                                         "keeps which number cannot be told; give the numbers in a 题号 column")
                              .arg(lines.size() > 1 ? QStringLiteral("s") : QString(), lineList(lines),
                                   numbers.size() > 1 ? QStringLiteral("s") : QString(), numberList(numbers))});
        }
    }

    if (!found.isEmpty()) {
        // Problems were found in several passes, so they are put back in line order; the stable
        // sort keeps those of one line in the order they were found.
        std::stable_sort(found.begin(), found.end(),
                         [](const QPair<int, QString>& a, const QPair<int, QString>& b) { return a.first < b.first; });
        for (const auto& problem : qAsConst(found))
            problems->append(QStringLiteral("line %1: %2").arg(problem.first).arg(problem.second));
        return false;
    }
    // Recorded before any new number is handed out: numbers above base are the ones made here,
    // which compare() relies on.
    numbered.base = highest;
    for (int j = 0; j < fresh.size(); ++j) {
        // With a base of 52, the first unmatched question in file order gets 53 and the next one
        // 54.
        if (fresh.at(j).number == 0)
            fresh[j].number = given.at(j) != 0 ? given.at(j) : ++highest;
        highest = std::max(highest, fresh.at(j).number);
    }
    numbered.top = highest;
    return true;
}

QuestionNumbers::Changes QuestionNumbers::compare(const BankQuestions& published, const BankQuestions& fresh)
{
    Changes changes;
    // The pointers refer to elements of the two banks, which stay unchanged during the call.
    QHash<int, const Question*> publishedAt;
    for (const Question& q : published.questions)
        publishedAt.insert(q.number, &q);
    QHash<int, const Question*> freshAt;
    for (const Question& q : fresh.questions)
        freshAt.insert(q.number, &q);

    QList<int> reused;
    QList<int> numberedAnew;   // given afresh by an import that did not know them
    int continued = 0;   // the same number with the same question, answer aside
    for (const Question& q : fresh.questions) {
        const Question* before = publishedAt.value(q.number);
        // With a published top of 50, an unknown number 48 once belonged to a removed question and
        // is refused, while 51 counts as added.
        if (!before) {
            (q.number <= published.top ? reused : changes.added) << q.number;
            continue;
        }
        const bool same = before->matchKey(false) == q.matchKey(false);
        if (same)
            ++continued;
        else if (fresh.base >= 0 && q.number > fresh.base)
            numberedAnew << q.number;
        if (before->contentKey() == q.contentKey())
            ++changes.kept;
        else
            changes.changed << q.number;
    }
    for (const Question& q : published.questions) {
        if (!freshAt.contains(q.number))
            changes.removed << q.number;
    }

    // A question that stands under another number: its records would land
    // on another question.
    QMap<int, int> moved;
    // Keyed by the old number, so a move found in both passes counts once and the refusal names
    // the lowest one. Keys shared by several questions on either side are skipped, as they do not
    // show which one moved.
    for (const bool withPlace : {true, false}) {
        QHash<QString, QList<int>> before, after;
        for (const Question& q : published.questions)
            before[q.matchKey(withPlace)] << q.number;
        for (const Question& q : fresh.questions)
            after[q.matchKey(withPlace)] << q.number;
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            const QList<int> now = after.value(it.key());
            if (it.value().size() == 1 && now.size() == 1 && now.first() != it.value().first())
                moved.insert(it.value().first(), now.first());
        }
    }
    if (!moved.isEmpty()) {
        changes.refusals << QStringLiteral("已发布的第 %1 题在新题库中成了第 %2 题（共 %3 道题换了题号）")
                                .arg(moved.firstKey())
                                .arg(moved.first())
                                .arg(moved.size());
    }
    if (!reused.isEmpty()) {
        changes.refusals << QStringLiteral("新题库的第 %1 题用了已删除的题的题号（已给出的题号最高为 %2）")
                                .arg(runs(reused))
                                .arg(published.top);
    }
    if (!numberedAnew.isEmpty()) {
        // The import records the bank it numbered from: the refusal says
        // what went wrong only when that is known.
        const QString why = fresh.from == 0 ? QStringLiteral("导入时没有用 --numbers-from 指明已发布的题库")
            : fresh.from > 0 && fresh.from < published.top
            ? QStringLiteral("导入时所据的不是已发布的最新题库")
            : QStringLiteral("导入时没有依据已发布的最新题库");
        changes.refusals << QStringLiteral("新题库把第 %1 题的题号作为新号给了另一道题：%2").arg(runs(numberedAnew), why);
    }
    // An empty published bank has nothing to continue, so a first version is not refused here.
    if (!published.questions.isEmpty() && continued == 0)
        changes.refusals << QStringLiteral("新题库中没有一道题与已发布题库题号相同、题目相同，不是由它延续而来");
    // The lists were filled in file order; nearlySame() walks them in this ascending order.
    std::sort(changes.added.begin(), changes.added.end());
    std::sort(changes.changed.begin(), changes.changed.end());
    std::sort(changes.removed.begin(), changes.removed.end());
    return changes;
}

// Computes the edit distance row by row, keeping only two rows, and gives up as soon as the limit
// is out of reach. The limit is a tenth of the longer text, rounded down: 25 characters allow 2
// edits, and texts under 10 characters are never near.
bool QuestionNumbers::nearText(const QString& a, const QString& b)
{
    const int longest = std::max(a.size(), b.size());
    const int most = longest / 10;
    if (a == b || most < 1 || std::abs(a.size() - b.size()) > most)
        return false;
    // Edit distance within a band of `most` around the diagonal: anything
    // wider is more than `most` edits anyway.
    const int n = a.size(), m = b.size();
    // Stands for "too many edits"; costs are capped at it, and cells outside the band hold it.
    const int far = most + 1;
    QVector<int> previous(m + 1), current(m + 1);
    for (int j = 0; j <= m; ++j)
        previous[j] = j;
    for (int i = 1; i <= n; ++i) {
        const int from = std::max(1, i - most), to = std::min(m, i + most);
        // After the swap this row still holds older costs. Clearing it matters because the next
        // row reads one cell past the right edge of this band.
        current.fill(far);
        current[0] = i <= most ? i : far;
        int best = current[0];
        for (int j = from; j <= to; ++j) {
            const int substitute = previous[j - 1] + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            current[j] = std::min({substitute, previous[j] + 1, current[j - 1] + 1, far});
            best = std::min(best, current[j]);
        }
        // The smallest cost in a row cannot drop in a later row, so the final distance would
        // exceed the limit too.
        if (best > most)
            return false;
        // After the last swap the finished row is in `previous`, where the result is read.
        std::swap(previous, current);
    }
    return previous[m] <= most;
}

// Pairs greedily: each removed question takes the first added one that is near enough, not the
// nearest, and an added question is used once at most.
QList<QuestionNumbers::NearPair> QuestionNumbers::nearlySame(const BankQuestions& published, const BankQuestions& fresh,
                                                             const Changes& changes)
{
    // A school's correction touches a few questions; past this many pairs
    // to compare, it is another kind of change.
    constexpr qint64 kMostPairs = 250000;
    QList<NearPair> pairs;
    // The product is widened to 64 bits before multiplying, so long lists cannot overflow int. 500
    // removed by 500 added is still compared, 501 by 500 is not.
    if (changes.removed.isEmpty() || changes.added.isEmpty()
        || qint64(changes.removed.size()) * changes.added.size() > kMostPairs)
        return pairs;
    QHash<int, const Question*> before, after;
    for (const Question& q : published.questions)
        before.insert(q.number, &q);
    for (const Question& q : fresh.questions)
        after.insert(q.number, &q);
    QSet<int> paired;
    for (int removed : changes.removed) {
        const Question* old = before.value(removed);
        if (!old)
            continue;
        const QString oldKey = old->matchKey(false);
        for (int added : changes.added) {
            const Question* now = after.value(added);
            // The cheap tests come first, so the edit distance runs only for unpaired questions of
            // the same type. It measures the keys without place, so a new chapter or section does
            // not count as an edit.
            if (!now || paired.contains(added) || now->type != old->type || !nearText(oldKey, now->matchKey(false)))
                continue;
            paired.insert(added);
            pairs.append({removed, added, now->line});
            break;
        }
    }
    return pairs;
}

// Takes the list by value because it sorts it. The numbers 7, 3, 41, 42, 43 give "3、7、41-43"; a
// repeated number ends a run and is written again.
QString QuestionNumbers::runs(QList<int> numbers, const QString& separator, const QString& more, int most)
{
    std::sort(numbers.begin(), numbers.end());
    QStringList parts;
    bool cut = false;
    for (int i = 0; i < numbers.size();) {
        int j = i;
        while (j + 1 < numbers.size() && numbers.at(j + 1) == numbers.at(j) + 1)
            ++j;
        // Checked before a run is added, so `more` appears only when something was left out:
        // exactly `most` runs are written without it.
        if (parts.size() == most) {
            cut = true;
            break;
        }
        parts << (j == i ? QString::number(numbers.at(i))
                         : QStringLiteral("%1-%2").arg(numbers.at(i)).arg(numbers.at(j)));
        i = j + 1;
    }
    return parts.join(separator) + (cut ? more : QString());
}

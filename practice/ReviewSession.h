#pragma once

#include <QList>
#include <QSet>

#include <functional>

// One sitting of today's review: the due questions in the order given (most
// overdue first), one at a time, and what was answered. Questions are
// judged and stored by the practice cells; the session only keeps the
// sequence and the counts for the summary.
class ReviewSession
{
public:
    struct Summary
    {
        int reviewed = 0;   // judged, each question once
        int right = 0;      // of those, right at the first answer
        int skipped = 0;    // no longer in the bank
        int passed = 0;     // shown and left without a judged answer
    };

    explicit ReviewSession(const QList<int>& dueIds = {});

    int total() const { return m_queue.size(); }
    // The question on show; 0 before the first and after the last.
    int current() const;
    // 1-based place of the question on show in the queue; 0 when none.
    int position() const;
    bool finished() const { return m_index >= m_queue.size(); }

    // Moves to the next question that `show` accepts; one it refuses (the
    // bank no longer has it) is skipped. False when none is left.
    bool advance(const std::function<bool(int questionId)>& show);

    // A judged answer to the question on show; only its first counts.
    // False for another question or a second answer.
    bool record(int questionId, bool right);
    bool isAnswered(int questionId) const { return m_answered.contains(questionId); }

    Summary summary() const;

private:
    QList<int> m_queue;
    int m_index = -1;
    QSet<int> m_answered;
    Summary m_summary;
    int m_shown = 0;
};

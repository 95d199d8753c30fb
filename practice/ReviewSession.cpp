/*
 * Walks a queue of question ids once from front to back and counts what became of each. No
 * question is current until advance has run; record then accepts an answer for the current
 * question only, and summary can be taken at any point.
 */
#include "ReviewSession.h"

ReviewSession::ReviewSession(const QList<int>& dueIds)
{
    // A question listed twice is reviewed once.
    QSet<int> seen;
    for (int id : dueIds) {
        // Zero cannot be queued, because current returns it for "no question".
        if (id > 0 && !seen.contains(id)) {
            seen.insert(id);
            m_queue.append(id);
        }
    }
}

int ReviewSession::current() const
{
    return m_index >= 0 && m_index < m_queue.size() ? m_queue.at(m_index) : 0;
}

int ReviewSession::position() const
{
    return current() != 0 ? m_index + 1 : 0;
}

bool ReviewSession::advance(const std::function<bool(int)>& show)
{
    while (m_index < m_queue.size()) {
        // With 5, 8, 9 queued and 8 refused, the call after 5 counts one skipped and shows 9. The
        // next call moves the index to 3, the queue's size, where it stays.
        ++m_index;
        if (m_index >= m_queue.size())
            break;
        if (show && show(m_queue.at(m_index))) {
            ++m_shown;
            return true;
        }
        ++m_summary.skipped;
    }
    return false;
}

bool ReviewSession::record(int questionId, bool right)
{
    if (questionId == 0 || questionId != current() || m_answered.contains(questionId))
        return false;
    m_answered.insert(questionId);
    ++m_summary.reviewed;
    if (right)
        ++m_summary.right;
    return true;
}

ReviewSession::Summary ReviewSession::summary() const
{
    Summary out = m_summary;
    // Three shown and two judged give one passed; a question still on show without an answer
    // counts too.
    out.passed = m_shown - m_summary.reviewed;
    return out;
}

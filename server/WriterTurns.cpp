/*
 * Hands out rising numbers and admits them in order, so each take() needs exactly one end().
 */
#include "WriterTurns.h"

void WriterTurns::take()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::uint64_t mine = m_issued++;
    m_next.wait(lock, [&] { return m_serving == mine; });
}

void WriterTurns::end()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_serving;
    }
    // Wakes all, since notify_one might wake a writer whose number is not next.
    m_next.notify_all();
}

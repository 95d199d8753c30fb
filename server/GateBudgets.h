#pragma once

#include <chrono>

struct GateConnection;

// The memory the gate's connections hold together: the bodies being read
// and those with the workers, the unfinished heads, and what went through
// since memory was last given back to the system.
class GateBudgets
{
public:
    // What a TLS session holds while it waits for a head, about (measured:
    // 27 KB with the start of a head).
    static constexpr long long kSessionBytes = 24 << 10;

    GateBudgets(long long bodyMemoryBytes, long long headMemoryBytes);

    // Charges what the connection's input holds now; true when it holds
    // less than it did, so that paused bodies may go on.
    bool charge(GateConnection& c);
    // The connection is closing: its input is no longer held.
    void release(GateConnection& c);
    // Body bytes the budget still has room for (at most 0 when full).
    long long bodyRoom() const { return m_bodyLimit - m_bodyMemory; }
    bool bodiesFull() const { return m_bodyMemory >= m_bodyLimit; }

    // A request and its body went to the workers, or came back.
    void queued(const GateConnection& c);
    void returned(const GateConnection& c);
    // Body bytes held by requests with the workers.
    long long queuedMemory() const { return m_queuedMemory; }

    // `bytes` of the connection's head have come and it has not ended;
    // -1: the head is whole, or the connection is closing.
    void countHead(GateConnection& c, long long bytes);
    bool headsOver() const { return m_headMemory > m_headLimit; }

    // Bytes that went through and were freed, to be given back to the
    // system after the burst.
    void freed(long long bytes) { m_sinceTrim += bytes; }
    void trimAfterBurst();

private:
    using Clock = std::chrono::steady_clock;

    const long long m_bodyLimit;
    const long long m_headLimit;
    long long m_bodyMemory = 0;
    long long m_queuedMemory = 0;
    long long m_headMemory = 0;
    long long m_sinceTrim = 0;
    Clock::time_point m_lastTrim;
};

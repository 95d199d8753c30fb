#include "GateBudgets.h"

#include "GateConnection.h"

#include <malloc.h>

namespace {

// Bodies that went through since memory was last given back to the system,
// above which it is given back once the burst is over.
constexpr long long kTrimAfterBytes = 4 << 20;

} // namespace

GateBudgets::GateBudgets(long long bodyMemoryBytes, long long headMemoryBytes)
    : m_bodyLimit(bodyMemoryBytes), m_headLimit(headMemoryBytes), m_lastTrim(Clock::now())
{
}

bool GateBudgets::charge(GateConnection& c)
{
    const long long now = (long long)c.in.size();
    m_bodyMemory += now - c.charged;
    const bool less = now < c.charged;
    c.charged = now;
    return less;
}

void GateBudgets::release(GateConnection& c)
{
    m_bodyMemory -= c.charged;
    c.charged = 0;
}

void GateBudgets::queued(const GateConnection& c)
{
    m_queuedMemory += c.charged;
}

void GateBudgets::returned(const GateConnection& c)
{
    m_queuedMemory -= c.charged;
    m_sinceTrim += c.bodyBytes;
}

void GateBudgets::countHead(GateConnection& c, long long bytes)
{
    // A TLS session costs its own while it waits; -1: the head is whole.
    const long long now = bytes < 0 ? 0 : bytes + (c.ssl ? kSessionBytes : 0);
    m_headMemory += now - c.headBytes;
    c.headBytes = now;
}

void GateBudgets::trimAfterBurst()
{
    // The allocator keeps freed memory in its arenas; after a burst of
    // large bodies or replies it goes back to the system once they are
    // done, at most once a second.
    const Clock::time_point now = Clock::now();
    if (m_sinceTrim < kTrimAfterBytes || m_queuedMemory > 0
        || std::chrono::duration_cast<std::chrono::milliseconds>(now - m_lastTrim).count() < 1000)
        return;
    ::malloc_trim(0);
    m_sinceTrim = 0;
    m_lastTrim = now;
}

#include "GateSweep.h"

#include "GateConnection.h"

namespace {

// After its first I/O timeout a reply must average this of what its client
// took: a phone line reads many times that.
constexpr long long kSlowestBytesPerSecond = 1024;
// A body is cut below this: a student's congested uplink sends a few
// hundred bytes a second and must finish; one byte every few seconds is an
// attack. A full table's newcomer pushes out no head or body sent faster
// (behindPace): a student's upload on such a line outlasts idle ones.
constexpr long long kSlowestBodyBytesPerSecond = 256;
// The most a client's window opens by at once: two of the loopback's
// 64 KiB segments (an Ethernet's are 1.4 KiB).
constexpr long long kWindowStep = 128 * 1024;

long long msBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

} // namespace

GateSweep::Verdict GateSweep::verdict(const GateConnection& c, std::chrono::steady_clock::time_point now) const
{
    switch (c.state) {
    case GateConnection::Handshake:
    case GateConnection::Head:
        // The head within its time, from the connect or the last reply.
        return now >= c.deadline ? Close : Keep;
    case GateConnection::Body:
        // No progress for an I/O timeout, or slower on average than any
        // client sends after the first.
        return msBetween(c.progressAt, now) > m_ioMs
                       || now > behindFrom(c, m_ioMs, kSlowestBodyBytesPerSecond)
                   ? Close
                   : Keep;
    case GateConnection::Sending:
        // The same of what the client has taken, which grows as its window
        // opens, a few segments at a time: a reader at the slowest pace may
        // show nothing for that long.
        return msBetween(c.progressAt, now) > m_ioMs + kWindowStep * 1000 / kSlowestBytesPerSecond
                       || now > behindFrom(c, m_ioMs, kSlowestBytesPerSecond)
                   ? Close
                   : Keep;
    case GateConnection::Paused:
        return msBetween(c.pausedAt, now) > m_ioMs ? Refuse : Keep;
    case GateConnection::Draining:
        return msBetween(c.since, now) > kDrainMs ? Close : Keep;
    default:
        return Keep;
    }
}

std::chrono::steady_clock::time_point GateSweep::behindFrom(const GateConnection& c, long long allowanceMs,
                                                            long long bytesPerSecond, long long unread)
{
    return c.since + std::chrono::milliseconds(allowanceMs + (c.progress + unread) * 1000 / bytesPerSecond);
}

bool GateSweep::silent(const GateConnection& c, long long unread)
{
    const bool first = c.state == GateConnection::Handshake || (c.state == GateConnection::Head && !c.proven);
    return first && c.progress + unread == 0;
}

std::chrono::steady_clock::time_point GateSweep::behindPaceFrom(const GateConnection& c, long long unread)
{
    if (silent(c, unread))
        return c.since + std::chrono::milliseconds(kSilentMs);
    if (c.state == GateConnection::Queued)
        return c.deadline;
    if (c.state == GateConnection::Sending)
        return behindFrom(c, kStartMs, kSlowestBytesPerSecond);
    return behindFrom(c, kSendStartMs, kSlowestBodyBytesPerSecond, unread);
}

bool GateSweep::behindPace(const GateConnection& c, std::chrono::steady_clock::time_point now, long long unread)
{
    return (c.state == GateConnection::Paused ? c.pausedAt : now) > behindPaceFrom(c, unread);
}

double GateSweep::bytesPerSecond(const GateConnection& c, std::chrono::steady_clock::time_point now, long long unread)
{
    const long long ms = msBetween(c.since, c.state == GateConnection::Paused ? c.pausedAt : now);
    const long long bytes = c.progress + unread;
    return ms > 0 ? double(bytes) * 1000.0 / double(ms) : double(bytes) * 1000.0;
}

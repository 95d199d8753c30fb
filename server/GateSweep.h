#pragma once

#include <chrono>

struct GateConnection;

// The time each phase of a connection may take: a head within its time, a
// body or reply that keeps moving at a client's slowest pace, a paused body
// that gets room within an I/O timeout, a drain that ends.
class GateSweep
{
public:
    enum Verdict { Keep, Close, Refuse };

    explicit GateSweep(int ioTimeoutMs) : m_ioMs(ioTimeoutMs) {}

    Verdict verdict(const GateConnection& c, std::chrono::steady_clock::time_point now) const;

    // A connection closed after its reply reads what the client still
    // sends for this long, so that the reply is not lost to a reset.
    static constexpr int kDrainMs = 5000;

private:
    const long long m_ioMs;
};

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

    // When a head, body or reply falls behind `bytesPerSecond`:
    // `allowanceMs` after it began, and later by what its bytes so far take
    // at that pace, so that it only moves later as they come. `unread`:
    // bytes its client has sent that wait in the socket, sent all the same.
    static std::chrono::steady_clock::time_point behindFrom(const GateConnection& c, long long allowanceMs,
                                                            long long bytesPerSecond, long long unread = 0);
    // Whether nothing at all has come of a new connection (a head or a TLS
    // handshake), counting what waits unread in its socket.
    static bool silent(const GateConnection& c, long long unread);
    // When a head, body or reply falls behind the slowest pace a client
    // sends (a head, handshake or body: the pace below which a body is
    // cut) or reads at (a reply), with only its start allowed: a request
    // just begun is behind nothing. A silent connection once its grace is
    // over; a login waiting for a check once its wait is over (`deadline`).
    static std::chrono::steady_clock::time_point behindPaceFrom(const GateConnection& c, long long unread = 0);
    // Whether it is behind that pace at `now`. A paused body as when it
    // paused: its wait is the server's.
    static bool behindPace(const GateConnection& c, std::chrono::steady_clock::time_point now, long long unread = 0);
    // What it went at since it began: its bytes (a reply's, those its
    // client has taken) a second, a paused body's until it paused.
    static double bytesPerSecond(const GateConnection& c, std::chrono::steady_clock::time_point now,
                                 long long unread = 0);
    // A reply's first second: its client's window opens as it reads.
    static constexpr long long kStartMs = 1000;
    // What a client sends follows at once: a head comes whole in a packet
    // or two and its body right after it. Renewed at a loop's pace, bodies
    // that send nothing must fall behind well before they fill a table.
    static constexpr long long kSendStartMs = 250;
    // A new connection's first bytes (a head or a ClientHello) come with
    // the handshake's last packet, and count while they wait unread; one
    // that sent nothing for this long counts as 0 bytes a second for its
    // whole age. No longer than a head that sent a byte is allowed: sockets
    // renewed as fast as they are pushed out must fall behind before the
    // school's idle connections are taken in their place.
    static constexpr long long kSilentMs = kSendStartMs;

    // A connection closed after its reply reads what the client still
    // sends for this long, so that the reply is not lost to a reset.
    static constexpr int kDrainMs = 5000;

private:
    const long long m_ioMs;
};

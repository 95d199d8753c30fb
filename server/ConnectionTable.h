#pragma once

#include <chrono>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct GateConnection;

// Every list the gate's loop keeps its connections in, and what each
// address (share) holds. A connection is in all of them through here only,
// and leaves every one of them when it is removed: no list names a closed
// connection, whose memory goes at the end of the loop's turn.
class ConnectionTable
{
public:
    ConnectionTable() = default;
    ConnectionTable(const ConnectionTable&) = delete;
    ConnectionTable& operator=(const ConnectionTable&) = delete;

    void add(GateConnection* c);
    // Out of every list, and out of its share's counts.
    void remove(GateConnection* c);
    const std::list<GateConnection*>& all() const { return m_all; }
    int size() const { return int(m_all.size()); }
    // Connections the share holds, a proxy's included.
    int heldBy(const std::string& share) const;

    // Waiting for a head (or a handshake), oldest first.
    void setIdle(GateConnection* c, bool idle);
    const std::list<GateConnection*>& idle() const { return m_idle; }

    // Bodies waiting for room in the budget, in the order they stopped.
    void pause(GateConnection* c);
    void unpause(GateConnection* c);
    bool anyPaused() const { return !m_paused.empty(); }
    size_t pausedCount() const { return m_paused.size(); }
    GateConnection* firstPaused() const { return m_paused.empty() ? nullptr : m_paused.front(); }
    GateConnection* lastPaused() const { return m_paused.empty() ? nullptr : m_paused.back(); }

    // TLS sessions holding bytes that their socket no longer signals, read
    // again at the end of the turn.
    void readAgain(GateConnection* c);
    bool anyAgain() const { return !m_again.empty(); }
    std::vector<GateConnection*> takeAgain();

    // The connection's unfinished head took `before` bytes and now takes
    // `c->headBytes`.
    void headBytesChanged(GateConnection* c, long long before);
    // A whole request of `c` has reached the workers (GateConnection::proven).
    void proven(GateConnection* c);

    // What gives way to a full table's newcomer, slowest or cheapest first:
    // a head or body behind the slowest pace for its age (GateSweep), an
    // idle kept-open connection, a reply told whose client may still be
    // reading. Never a request moving at a client's pace, one with a
    // worker, or a reply being sent.
    enum GivesWay { Behind, Idle, Told, kGivesWayKinds, Pacing = kGivesWayKinds };
    // Where `c` stands at `now`: the gate's sweep asks for each connection,
    // since a request falls behind its pace as time goes.
    void judge(GateConnection* c, std::chrono::steady_clock::time_point now);
    // The table is full and a newcomer of `share` (a named proxy when
    // `proxy`) knocks: the connection to give way; null when every one
    // held has a request moving, or when the newcomer's share holds heads
    // or bodies behind pace itself, within one of the most. Of the first
    // kind there is, one of the share that holds the most of that kind: of
    // those behind pace, the one found behind first; of the idle ones, the
    // longest idle. Never a proxy's but to a newcomer of the proxy.
    GateConnection* pushOutFor(const std::string& share, bool proxy, std::chrono::steady_clock::time_point now);
    // A newcomer of `share` over its own bound: the share's oldest
    // connection waiting for its head, one that has sent nothing before one
    // that has sent part, and one that has completed no request before one
    // that has; null when none waits.
    GateConnection* ownToGiveWay(const std::string& share) const;
    // The unfinished heads are over their bound: the largest head of the
    // share whose heads hold the most; null when there is none but a
    // proxy's.
    GateConnection* headToPushOut() const;

    // Whether any list names `c` (for checks).
    bool names(const GateConnection* c) const;

private:
    struct Share
    {
        // Its connections, a proxy's included, in the order they came.
        std::list<GateConnection*> connections;
        int held = 0;
        long long headBytes = 0;
        // Those that give way, by kind; the idle ones in the order they
        // became idle.
        std::list<GateConnection*> givingWay[kGivesWayKinds];
    };
    using Shares = std::map<std::string, Share>;
    using ByCount = std::set<std::pair<long long, const std::string*>>;

    // What `c` gives way as at `now`, a proxy's too; Pacing: a head or
    // body that does once behind its pace; -1: nothing.
    static int kindAt(const GateConnection& c, std::chrono::steady_clock::time_point now);
    // Moves `c` to the list of `kind` (-1: none).
    void place(GateConnection* c, int kind);
    // Those pacing whose time to fall behind has come, to where they stand.
    void fallenBehind(std::chrono::steady_clock::time_point now, int& looked);
    static void reindex(ByCount& by, Shares::iterator s, long long before, long long after);
    void addHeadBytes(Shares::iterator s, long long bytes);
    // The share's oldest connection waiting for its head, of those proven
    // or not as `proven` says.
    GateConnection* ownWaiting(const Share& share, bool proven) const;

    std::list<GateConnection*> m_all;
    std::list<GateConnection*> m_idle;
    std::list<GateConnection*> m_paused;
    std::list<GateConnection*> m_again;
    Shares m_shares;
    // The shares by how many of each kind give way, and by their heads'
    // bytes.
    ByCount m_byGivingWay[kGivesWayKinds];
    ByCount m_byHeadBytes;
    // Those pacing, by when they fall behind as judged last: it only moves
    // later as their bytes come, so none is behind before its turn here.
    std::set<std::pair<std::chrono::steady_clock::time_point, GateConnection*>> m_pacing;
};

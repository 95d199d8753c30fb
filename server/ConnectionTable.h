#pragma once

#include <chrono>
#include <list>
#include <map>
#include <set>
#include <string>
#include <tuple>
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

    // What gives way to a full table's newcomer, by what each connection is
    // doing: a head (a TLS handshake too), body or reply behind the slowest
    // pace for its age (GateSweep), and a login whose wait for a password
    // check is over; then an idle kept-open connection; then a reply told
    // whose client may still be reading. Never a request moving at its
    // client's pace or one with a worker. A new connection that has sent
    // nothing counts as 0 bytes a second once its grace is over
    // (GateSweep::kSilentMs) and goes first of those behind, the oldest
    // first; bytes waiting unread in its socket count as sent.
    enum GivesWay { Behind, Idle, Told, kGivesWayKinds, Pacing = kGivesWayKinds };
    // Where `c` stands at `now`: the gate's sweep asks for each connection,
    // since a request falls behind its pace as time goes, and one behind
    // goes slower for its age.
    void judge(GateConnection* c, std::chrono::steady_clock::time_point now);
    // The table is full and a newcomer of `share` (a named proxy when
    // `proxy`) knocks: the connection to give way; null when every one
    // held is moving, with a worker or new. Of those behind, the one that
    // went at the fewest bytes a second; then the longest idle; then the
    // first told. Whoever holds them: of as slow or as long idle, the one
    // of the address that holds the most. Never a proxy's but to a
    // newcomer of the proxy.
    GateConnection* pushOutFor(const std::string& share, bool proxy, std::chrono::steady_clock::time_point now);
    // A newcomer of `share` over its own bound: the share's oldest
    // connection waiting for its head, one that has sent nothing before one
    // that has sent part, and one that has completed no request before one
    // that has; null when none waits.
    GateConnection* ownToGiveWay(const std::string& share) const;
    // The unfinished heads are over their bound: a connection silent past
    // its grace or a TLS handshake behind its pace; then the oldest
    // handshake whose hello has not come; else the largest head of the
    // share whose heads hold the most; null when there is none but a
    // proxy's.
    // `coming` (just arrived) is judged only by its pace.
    GateConnection* headToPushOut(std::chrono::steady_clock::time_point now, const GateConnection* coming = nullptr);

    // Whether any list names `c` (for checks).
    bool names(const GateConnection* c) const;

private:
    struct Share
    {
        // Its connections, a proxy's included, in the order they came.
        std::list<GateConnection*> connections;
        int held = 0;
        long long headBytes = 0;
    };
    using Shares = std::map<std::string, Share>;
    using ByCount = std::set<std::pair<long long, const std::string*>>;

    // What `c` gives way as at `now`, a proxy's too, with `unread` bytes
    // waiting in its socket; Pacing: one that does once behind its pace;
    // -1: nothing.
    static int kindAt(const GateConnection& c, std::chrono::steady_clock::time_point now, long long unread);
    // Moves `c` to the list of `kind` (-1: none), as it stands at `now`.
    void place(GateConnection* c, int kind, std::chrono::steady_clock::time_point now, long long unread);
    // The place among those behind of one that has sent nothing.
    static constexpr double kSilent = -1.0;
    // Of those as slow (or as long idle) as `first`, from it on, the one of
    // the address that holds the most.
    template <typename It, typename Same>
    GateConnection* ofTheMost(It first, It end, Same same, int& looked) const;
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
    unsigned long long m_added = 0;
    // Those behind, by the bytes a second they went at when judged last,
    // the slowest first; the idle, the longest idle first; the told.
    std::set<std::tuple<double, unsigned long long, GateConnection*>> m_behind;
    std::list<GateConnection*> m_idleKind;
    std::list<GateConnection*> m_told;
    ByCount m_byHeadBytes;
    // Those pacing, by when they fall behind as judged last: it only moves
    // later as their bytes come, so none is behind before its turn here.
    std::set<std::pair<std::chrono::steady_clock::time_point, GateConnection*>> m_pacing;
};

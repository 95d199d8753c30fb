#pragma once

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

    // The table is full and a newcomer of `share` (a named proxy when
    // `proxy`) knocks: the connection to give way; null when none does.
    // Only connections that have not yet completed a request give way
    // while there are any: of the share holding the most of them, by at
    // least two more than the newcomer's; else one that has sent nothing,
    // of a share holding more; else one of the newcomer's own share that
    // waits for its head. Where every connection has completed a request,
    // the same by all a share holds. Never one with a worker or sending its
    // reply, nor a proxy's but to a newcomer of the proxy.
    GateConnection* pushOutFor(const std::string& share, bool proxy) const;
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
        // Those that may be pushed out: all but a proxy's; and of those,
        // the ones that have not completed a request.
        int pushable = 0;
        int unproven = 0;
        long long headBytes = 0;
    };
    using Shares = std::map<std::string, Share>;
    using ByCount = std::set<std::pair<int, const std::string*>>;

    void reindex(Shares::iterator s, int pushable, int unproven, long long headBytes);
    // Of the shares in `byCount` holding at least `least`, from the most:
    // the first that has a connection to give way (of those not proven,
    // unless `provenToo`).
    GateConnection* fromTheMost(const ByCount& byCount, int least, bool provenToo, int& looked) const;
    // An idle connection that has sent nothing, the oldest, of a share
    // whose count (`unproven` or all pushable) is at least `least`.
    GateConnection* idleFromMore(int least, bool provenToo, int& looked) const;
    // The share's oldest connection waiting for its head, of those proven
    // or not as `proven` says.
    GateConnection* ownWaiting(const Share& share, bool proven) const;

    std::list<GateConnection*> m_all;
    std::list<GateConnection*> m_idle;
    std::list<GateConnection*> m_paused;
    std::list<GateConnection*> m_again;
    Shares m_shares;
    // The shares by their pushable connections, by those of them not
    // proven, and by their heads' bytes.
    ByCount m_byCount;
    ByCount m_byUnproven;
    std::set<std::pair<long long, const std::string*>> m_byHeadBytes;
};

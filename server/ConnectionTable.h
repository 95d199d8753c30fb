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

    // The table is full and a newcomer of `share` (a named proxy when
    // `proxy`) knocks: the connection to give way, from the share holding
    // the most, by at least two more than the newcomer's, or else an idle
    // one that has sent nothing of a share holding more; null when none
    // does. Never one with a worker or sending its reply, nor a proxy's.
    GateConnection* pushOutFor(const std::string& share, bool proxy) const;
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
        // Those that may be pushed out: all but a proxy's.
        int pushable = 0;
        long long headBytes = 0;
    };
    using Shares = std::map<std::string, Share>;

    void reindex(Shares::iterator s, int pushable, long long headBytes);

    std::list<GateConnection*> m_all;
    std::list<GateConnection*> m_idle;
    std::list<GateConnection*> m_paused;
    std::list<GateConnection*> m_again;
    Shares m_shares;
    // The shares by their pushable connections and by their heads' bytes.
    std::set<std::pair<int, const std::string*>> m_byCount;
    std::set<std::pair<long long, const std::string*>> m_byHeadBytes;
};

#include "ConnectionTable.h"

#include "GateConnection.h"
#include "GateSweep.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace {

// Connections looked at for one newcomer, at most.
constexpr int kMostLooked = 4096;

} // namespace

void ConnectionTable::add(GateConnection* c)
{
    assert(!c->listed);
    c->listed = true;
    c->place = m_all.insert(m_all.end(), c);
    auto s = m_shares.try_emplace(c->share).first;
    c->sharePlace = s->second.connections.insert(s->second.connections.end(), c);
    ++s->second.held;
    if (!c->proxy)
        addHeadBytes(s, c->headBytes);
}

void ConnectionTable::remove(GateConnection* c)
{
    assert(c->listed);
    setIdle(c, false);
    unpause(c);
    if (c->again)
        m_again.erase(c->againPlace);
    c->again = false;
    place(c, -1);
    auto s = m_shares.find(c->share);
    assert(s != m_shares.end());
    s->second.connections.erase(c->sharePlace);
    --s->second.held;
    if (!c->proxy)
        addHeadBytes(s, -c->headBytes);
    if (s->second.held == 0)
        m_shares.erase(s);
    m_all.erase(c->place);
    c->listed = false;
    assert(!names(c));
}

int ConnectionTable::heldBy(const std::string& share) const
{
    const auto s = m_shares.find(share);
    return s == m_shares.end() ? 0 : s->second.held;
}

void ConnectionTable::setIdle(GateConnection* c, bool idle)
{
    if (c->idle == idle)
        return;
    assert(c->listed);
    if (idle)
        c->idlePlace = m_idle.insert(m_idle.end(), c);
    else
        m_idle.erase(c->idlePlace);
    c->idle = idle;
    judge(c, std::chrono::steady_clock::now());
}

void ConnectionTable::pause(GateConnection* c)
{
    assert(c->listed && !c->paused);
    c->pausedPlace = m_paused.insert(m_paused.end(), c);
    c->paused = true;
}

void ConnectionTable::unpause(GateConnection* c)
{
    if (!c->paused)
        return;
    m_paused.erase(c->pausedPlace);
    c->paused = false;
}

void ConnectionTable::readAgain(GateConnection* c)
{
    assert(c->listed);
    if (c->again)
        return;
    c->againPlace = m_again.insert(m_again.end(), c);
    c->again = true;
}

std::vector<GateConnection*> ConnectionTable::takeAgain()
{
    std::vector<GateConnection*> taken(m_again.begin(), m_again.end());
    for (GateConnection* c : taken)
        c->again = false;
    m_again.clear();
    return taken;
}

void ConnectionTable::headBytesChanged(GateConnection* c, long long before)
{
    if (!c->listed || c->proxy || c->headBytes == before)
        return;
    auto s = m_shares.find(c->share);
    assert(s != m_shares.end());
    addHeadBytes(s, c->headBytes - before);
    // A kept-open connection whose next head has begun is idle no more.
    judge(c, std::chrono::steady_clock::now());
}

void ConnectionTable::proven(GateConnection* c)
{
    c->proven = true;
    if (c->listed)
        judge(c, std::chrono::steady_clock::now());
}

void ConnectionTable::reindex(ByCount& by, Shares::iterator s, long long before, long long after)
{
    assert(after >= 0);
    const std::string* name = &s->first;
    by.erase({before, name});
    if (after > 0)
        by.insert({after, name});
}

void ConnectionTable::addHeadBytes(Shares::iterator s, long long bytes)
{
    const long long before = s->second.headBytes;
    s->second.headBytes += bytes;
    reindex(m_byHeadBytes, s, before, s->second.headBytes);
}

int ConnectionTable::kindAt(const GateConnection& c, std::chrono::steady_clock::time_point now)
{
    switch (c.state) {
    case GateConnection::Head:
        // Between requests nothing is moving: its client opens another
        // connection when this one is gone, as after an idle close.
        if (c.proven && c.progress == 0 && c.in.empty())
            return Idle;
        [[fallthrough]];
    case GateConnection::Handshake:
    case GateConnection::Body:
        return GateSweep::behindPace(c, now) ? Behind : Pacing;
    case GateConnection::Paused:
        return GateSweep::behindPace(c, now) ? Behind : -1;
    case GateConnection::Draining:
        return Told;
    default:
        return -1;
    }
}

void ConnectionTable::judge(GateConnection* c, std::chrono::steady_clock::time_point now)
{
    assert(c->listed);
    place(c, c->proxy ? -1 : kindAt(*c, now));
}

void ConnectionTable::place(GateConnection* c, int kind)
{
    const auto due = kind == Pacing ? GateSweep::behindFrom(*c, GateSweep::kStartMs)
                                    : std::chrono::steady_clock::time_point();
    if (c->givesWay == kind && (kind != Pacing || c->duePlace->first == due))
        return;
    auto s = m_shares.find(c->share);
    assert(s != m_shares.end());
    if (c->givesWay == Pacing) {
        m_pacing.erase(c->duePlace);
    } else if (c->givesWay >= 0) {
        std::list<GateConnection*>& from = s->second.givingWay[c->givesWay];
        from.erase(c->givesWayPlace);
        reindex(m_byGivingWay[c->givesWay], s, (long long)from.size() + 1, (long long)from.size());
    }
    c->givesWay = kind;
    if (kind == Pacing) {
        c->duePlace = m_pacing.insert({due, c}).first;
        return;
    }
    if (kind < 0)
        return;
    std::list<GateConnection*>& to = s->second.givingWay[kind];
    // The idle in the order they became idle: each becomes so as its reply
    // ends, so this stops at the end.
    auto at = to.end();
    while (kind == Idle && at != to.begin() && (*std::prev(at))->since > c->since)
        --at;
    c->givesWayPlace = to.insert(at, c);
    reindex(m_byGivingWay[kind], s, (long long)to.size() - 1, (long long)to.size());
}

void ConnectionTable::fallenBehind(std::chrono::steady_clock::time_point now, int& looked)
{
    // One still pacing is due later than now, so each is looked at once.
    while (!m_pacing.empty() && m_pacing.begin()->first < now && looked++ < kMostLooked) {
        GateConnection* c = m_pacing.begin()->second;
        place(c, kindAt(*c, now));
    }
}

GateConnection* ConnectionTable::pushOutFor(const std::string& share, bool proxy,
                                            std::chrono::steady_clock::time_point now)
{
    // Each knock looks at so many connections at most: the lists are
    // judged by the sweep, those whose time to fall behind has come since
    // are judged now, and one that has moved on is put where it stands.
    int looked = 0;
    fallenBehind(now, looked);
    const auto own = m_shares.find(share);
    for (int kind = Behind; kind < kGivesWayKinds; ++kind) {
        while (!m_byGivingWay[kind].empty() && looked++ < kMostLooked) {
            // An address that holds about as many slow requests as any
            // renews none by pushing out another's: attackers that open
            // again what is pushed out would otherwise push out each other
            // as fast as they connect, and what is behind would run out. A
            // proxy is many clients, and holds none of its own here.
            const long long mine = proxy || own == m_shares.end() ? 0 : own->second.givingWay[Behind].size();
            if (kind == Behind && mine > 0 && m_byGivingWay[Behind].rbegin()->first < mine + 2)
                return nullptr;
            const auto most = m_shares.find(*m_byGivingWay[kind].rbegin()->second);
            GateConnection* c = most->second.givingWay[kind].front();
            const int stands = kindAt(*c, now);
            if (stands == kind)
                return c;
            place(c, stands);
        }
    }
    // A proxy's own connections give way to a newcomer of its own, in the
    // same order.
    if (!proxy || own == m_shares.end())
        return nullptr;
    GateConnection* best = nullptr;
    int bestKind = kGivesWayKinds;
    for (GateConnection* c : own->second.connections) {
        if (looked++ >= kMostLooked)
            break;
        const int kind = kindAt(*c, now);
        if (kind < 0 || kind == Pacing)
            continue;
        if (kind < bestKind || (kind == Idle && bestKind == Idle && c->since < best->since)) {
            best = c;
            bestKind = kind;
        }
    }
    return best;
}

GateConnection* ConnectionTable::ownToGiveWay(const std::string& share) const
{
    const auto own = m_shares.find(share);
    if (own == m_shares.end())
        return nullptr;
    if (GateConnection* c = ownWaiting(own->second, false))
        return c;
    return ownWaiting(own->second, true);
}

GateConnection* ConnectionTable::ownWaiting(const Share& share, bool proven) const
{
    // One that has sent nothing, else part of a head; the oldest. A proxy's
    // own too: it gives way to a newcomer of its own.
    for (int pass = 0; pass < 2; ++pass) {
        for (GateConnection* c : share.connections) {
            if (c->idle && c->proven == proven && (pass == 1 || c->in.empty()))
                return c;
        }
    }
    return nullptr;
}

GateConnection* ConnectionTable::headToPushOut() const
{
    if (m_byHeadBytes.empty())
        return nullptr;
    GateConnection* largest = nullptr;
    for (GateConnection* c : m_shares.at(*m_byHeadBytes.rbegin()->second).connections) {
        if (!c->proxy && c->headBytes > 0 && (!largest || c->headBytes > largest->headBytes))
            largest = c;
    }
    return largest;
}

bool ConnectionTable::names(const GateConnection* c) const
{
    const auto in = [c](const std::list<GateConnection*>& list) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    if (in(m_all) || in(m_idle) || in(m_paused) || in(m_again))
        return true;
    for (const auto& due : m_pacing)
        if (due.second == c)
            return true;
    for (const auto& s : m_shares) {
        if (in(s.second.connections))
            return true;
        for (const auto& kind : s.second.givingWay)
            if (in(kind))
                return true;
    }
    return false;
}

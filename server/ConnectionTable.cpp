#include "ConnectionTable.h"

#include "GateConnection.h"

#include <algorithm>
#include <cassert>

namespace {

// Connections looked at for one newcomer, at most.
constexpr int kMostLooked = 4096;

// How readily a connection gives way to a newcomer: one that has sent
// nothing first, then an unfinished head, then a body, and last one whose
// reply is told and whose client may still be reading it; never one with a
// worker or one receiving its reply.
int yieldRank(const GateConnection& c)
{
    if (c.proxy)
        return -1;
    switch (c.state) {
    case GateConnection::Handshake:
    case GateConnection::Head:
        return c.in.empty() && c.headBytes == 0 ? 0 : 1;
    case GateConnection::Body:
    case GateConnection::Paused:
        return 2;
    case GateConnection::Draining:
        return 3;
    default:
        return -1;
    }
}

} // namespace

void ConnectionTable::add(GateConnection* c)
{
    assert(!c->listed);
    c->listed = true;
    c->place = m_all.insert(m_all.end(), c);
    auto s = m_shares.try_emplace(c->share).first;
    c->sharePlace = s->second.connections.insert(s->second.connections.end(), c);
    ++s->second.held;
    const int pushable = c->proxy ? 0 : 1;
    reindex(s, s->second.pushable + pushable, s->second.unproven + (c->proven ? 0 : pushable),
            s->second.headBytes + (c->proxy ? 0 : c->headBytes));
}

void ConnectionTable::remove(GateConnection* c)
{
    assert(c->listed);
    setIdle(c, false);
    unpause(c);
    if (c->again)
        m_again.erase(c->againPlace);
    c->again = false;
    auto s = m_shares.find(c->share);
    assert(s != m_shares.end());
    s->second.connections.erase(c->sharePlace);
    --s->second.held;
    const int pushable = c->proxy ? 0 : 1;
    reindex(s, s->second.pushable - pushable, s->second.unproven - (c->proven ? 0 : pushable),
            s->second.headBytes - (c->proxy ? 0 : c->headBytes));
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
    reindex(s, s->second.pushable, s->second.unproven, s->second.headBytes + c->headBytes - before);
}

void ConnectionTable::proven(GateConnection* c)
{
    if (c->proven)
        return;
    c->proven = true;
    if (!c->listed || c->proxy)
        return;
    auto s = m_shares.find(c->share);
    assert(s != m_shares.end());
    reindex(s, s->second.pushable, s->second.unproven - 1, s->second.headBytes);
}

void ConnectionTable::reindex(Shares::iterator s, int pushable, int unproven, long long headBytes)
{
    Share& share = s->second;
    const std::string* name = &s->first;
    m_byCount.erase({share.pushable, name});
    m_byUnproven.erase({share.unproven, name});
    m_byHeadBytes.erase({share.headBytes, name});
    share.pushable = pushable;
    share.unproven = unproven;
    share.headBytes = headBytes;
    assert(pushable >= 0 && unproven >= 0 && unproven <= pushable && headBytes >= 0);
    if (pushable > 0)
        m_byCount.insert({pushable, name});
    if (unproven > 0)
        m_byUnproven.insert({unproven, name});
    if (headBytes > 0)
        m_byHeadBytes.insert({headBytes, name});
}

GateConnection* ConnectionTable::pushOutFor(const std::string& share, bool proxy) const
{
    const auto own = m_shares.find(share);
    const Share* mine = own == m_shares.end() ? nullptr : &own->second;
    // A proxy is many clients: it counts as a newcomer with none.
    const int unproven = proxy || !mine ? 0 : mine->unproven;
    // Each knock looks at so many connections at most: a table full of
    // replies being read costs a newcomer a refusal, not the loop's time.
    int looked = 0;
    // A client that has completed a request is not pushed out for one
    // that may never send one: a class behind one gateway keeps its
    // kept-open connections however many addresses hold a few slow bodies
    // each. Among those that have not, as by all that an address holds: a
    // newcomer from an address with few pushes out one of the address that
    // holds the most.
    if (GateConnection* c = fromTheMost(m_byUnproven, unproven + 2, false, looked))
        return c;
    // Where none holds that many more, a socket that has sent nothing yet,
    // the oldest, of an address holding more than the newcomer's: a client
    // that sends its request at once still gets in among many idle
    // sockets, and one from an address with few is never pushed out by
    // those of an address with many. Else the newcomer's own address gives
    // way.
    if (GateConnection* c = idleFromMore(unproven + 1, false, looked))
        return c;
    if (mine) {
        if (GateConnection* c = ownWaiting(*mine, false))
            return c;
    }
    if (!m_byUnproven.empty())
        return nullptr;
    // Every connection has completed a request: the same, by all that an
    // address holds.
    const int all = proxy || !mine ? 0 : mine->pushable;
    if (GateConnection* c = fromTheMost(m_byCount, all + 2, true, looked))
        return c;
    if (GateConnection* c = idleFromMore(all + 1, true, looked))
        return c;
    return mine ? ownWaiting(*mine, true) : nullptr;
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

GateConnection* ConnectionTable::fromTheMost(const ByCount& byCount, int least, bool provenToo, int& looked) const
{
    for (auto it = byCount.rbegin(); it != byCount.rend() && it->first >= least && looked < kMostLooked; ++it) {
        GateConnection* best = nullptr;
        int bestRank = 4;
        for (GateConnection* c : m_shares.at(*it->second).connections) {
            ++looked;
            const int rank = c->proven && !provenToo ? -1 : yieldRank(*c);
            if (rank < 0 || rank > bestRank)
                continue;
            // Of the bodies, the one that has come least far; otherwise the
            // oldest.
            if (rank < bestRank || (rank == 2 && c->progress < best->progress)) {
                best = c;
                bestRank = rank;
            }
            if (bestRank == 0)
                break;
        }
        if (best)
            return best;
    }
    return nullptr;
}

GateConnection* ConnectionTable::idleFromMore(int least, bool provenToo, int& looked) const
{
    for (auto it = m_idle.begin(); it != m_idle.end() && looked++ < kMostLooked; ++it) {
        const GateConnection& c = **it;
        if ((provenToo || !c.proven) && yieldRank(c) == 0) {
            const Share& s = m_shares.at(c.share);
            if ((provenToo ? s.pushable : s.unproven) >= least)
                return *it;
        }
    }
    return nullptr;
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
    for (const auto& s : m_shares)
        if (in(s.second.connections))
            return true;
    return false;
}

#include "ConnectionTable.h"

#include "GateConnection.h"
#include "GateSweep.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cassert>
#include <iterator>

namespace {

// Connections looked at for one newcomer, at most.
constexpr int kMostLooked = 4096;
// Fewer bytes than any TLS client's hello: a record's head and the least
// a ClientHello holds.
constexpr long long kShortestHello = 48;
// Of those as slow, or as long idle, looked at for the address that holds
// the most.
constexpr int kMostTies = 64;

// What its client has sent that waits in the socket: sent all the same,
// though the loop may not have read it yet on a busy machine.
long long unreadOf(const GateConnection& c)
{
    if (c.fd < 0
        || (c.state != GateConnection::Handshake && c.state != GateConnection::Head && c.state != GateConnection::Body))
        return 0;
    int waiting = 0;
    return ::ioctl(c.fd, FIONREAD, &waiting) == 0 && waiting > 0 ? waiting : 0;
}

} // namespace

void ConnectionTable::add(GateConnection* c)
{
    assert(!c->listed);
    c->listed = true;
    c->order = ++m_added;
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
    place(c, -1, std::chrono::steady_clock::time_point(), 0);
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

int ConnectionTable::kindAt(const GateConnection& c, std::chrono::steady_clock::time_point now, long long unread)
{
    switch (c.state) {
    case GateConnection::Handshake:
    case GateConnection::Head:
        if (c.state == GateConnection::Head && c.proven && c.progress == 0) {
            // Its next head waits in the socket: read at the loop's turn.
            if (unread > 0)
                return -1;
            // Between requests nothing is moving: its client opens another
            // connection when this one is gone, as after an idle close.
            if (c.in.empty())
                return Idle;
        }
        // A new connection, a TLS handshake too, by the bytes it has sent,
        // as a head: one that sent nothing at 0 bytes a second once its
        // grace is over, the first of those behind.
        [[fallthrough]];
    case GateConnection::Body:
    case GateConnection::Sending:
        // A reply by what its client has taken: a stalled reader took
        // nothing since its window filled.
        return GateSweep::behindPace(c, now, unread) ? Behind : Pacing;
    case GateConnection::Paused:
        return GateSweep::behindPace(c, now) ? Behind : -1;
    case GateConnection::Queued:
        // A login waiting for a check, once its wait is over, is answered
        // without one: it gives way. Any other has a worker, or will have
        // one at its turn.
        if (c.loginWaiting)
            return GateSweep::behindPace(c, now) ? Behind : Pacing;
        return -1;
    case GateConnection::Draining:
        return Told;
    default:
        return -1;
    }
}

void ConnectionTable::judge(GateConnection* c, std::chrono::steady_clock::time_point now)
{
    assert(c->listed);
    const long long unread = unreadOf(*c);
    place(c, c->proxy ? -1 : kindAt(*c, now, unread), now, unread);
}

void ConnectionTable::place(GateConnection* c, int kind, std::chrono::steady_clock::time_point now, long long unread)
{
    const auto due = kind == Pacing ? GateSweep::behindPaceFrom(*c, unread)
                                    : std::chrono::steady_clock::time_point();
    // A silent one before any that sent something, the oldest first.
    const double pace = kind != Behind                  ? 0.0
                        : GateSweep::silent(*c, unread) ? kSilent
                                                        : GateSweep::bytesPerSecond(*c, now, unread);
    if (c->givesWay == kind && (kind != Pacing || c->duePlace->first == due)
        && (kind != Behind || std::get<0>(*c->behindPlace) == pace))
        return;
    switch (c->givesWay) {
    case Pacing:
        m_pacing.erase(c->duePlace);
        break;
    case Behind:
        m_behind.erase(c->behindPlace);
        break;
    case Idle:
        m_idleKind.erase(c->givesWayPlace);
        break;
    case Told:
        m_told.erase(c->givesWayPlace);
        break;
    default:
        break;
    }
    c->givesWay = kind;
    switch (kind) {
    case Pacing:
        c->duePlace = m_pacing.insert({due, c}).first;
        break;
    case Behind:
        c->behindPlace = m_behind.insert({pace, c->order, c}).first;
        break;
    case Idle: {
        // In the order they became idle: each becomes so as its reply
        // ends, so this stops at the end.
        auto at = m_idleKind.end();
        while (at != m_idleKind.begin() && (*std::prev(at))->since > c->since)
            --at;
        c->givesWayPlace = m_idleKind.insert(at, c);
        break;
    }
    case Told:
        c->givesWayPlace = m_told.insert(m_told.end(), c);
        break;
    default:
        break;
    }
}

void ConnectionTable::fallenBehind(std::chrono::steady_clock::time_point now, int& looked)
{
    // One still pacing is due later than now, so each is looked at once.
    while (!m_pacing.empty() && m_pacing.begin()->first < now && looked++ < kMostLooked) {
        GateConnection* c = m_pacing.begin()->second;
        const long long unread = unreadOf(*c);
        place(c, kindAt(*c, now, unread), now, unread);
    }
}

template <typename It, typename Of>
GateConnection* ConnectionTable::ofTheMost(It first, It end, Of of, int& looked) const
{
    // The address only breaks a tie, among a few of those as slow or as
    // long idle.
    const auto tie = of(*first).first;
    GateConnection* chosen = of(*first).second;
    int most = heldBy(chosen->share);
    int ties = 0;
    for (It it = std::next(first); it != end && ++ties < kMostTies && looked++ < kMostLooked; ++it) {
        const auto next = of(*it);
        if (next.first != tie)
            break;
        const int held = heldBy(next.second->share);
        if (held > most) {
            chosen = next.second;
            most = held;
        }
    }
    return chosen;
}

GateConnection* ConnectionTable::pushOutFor(const std::string& share, bool proxy,
                                            std::chrono::steady_clock::time_point now)
{
    // Each knock looks at so many connections at most: the lists are
    // judged by the sweep, those whose time to fall behind has come since
    // are judged now, and one that has moved on is put where it stands.
    int looked = 0;
    fallenBehind(now, looked);
    while (looked++ < kMostLooked) {
        GateConnection* c;
        int kind;
        if (!m_behind.empty() && std::get<0>(*m_behind.begin()) == kSilent) {
            kind = Behind;
            c = std::get<2>(*m_behind.begin());
        } else if (!m_behind.empty()) {
            kind = Behind;
            c = ofTheMost(m_behind.begin(), m_behind.end(),
                          [](const auto& b) { return std::make_pair(std::get<0>(b), std::get<2>(b)); }, looked);
        } else if (!m_idleKind.empty()) {
            kind = Idle;
            c = ofTheMost(m_idleKind.begin(), m_idleKind.end(),
                          [](GateConnection* i) { return std::make_pair(i->since, i); }, looked);
        } else if (!m_told.empty()) {
            kind = Told;
            c = m_told.front();
        } else {
            break;
        }
        const long long unread = unreadOf(*c);
        const int stands = kindAt(*c, now, unread);
        if (stands == kind
            && (kind != Behind || (std::get<0>(*c->behindPlace) == kSilent) == GateSweep::silent(*c, unread)))
            return c;
        place(c, stands, now, unread);
    }
    // A proxy's own connections give way to a newcomer of its own, in the
    // same order.
    const auto own = m_shares.find(share);
    if (!proxy || own == m_shares.end())
        return nullptr;
    GateConnection* best = nullptr;
    int bestKind = kGivesWayKinds;
    double bestPace = 0;
    for (GateConnection* c : own->second.connections) {
        if (looked++ >= kMostLooked)
            break;
        const long long unread = unreadOf(*c);
        const int kind = kindAt(*c, now, unread);
        if (kind < 0 || kind == Pacing)
            continue;
        const double pace = kind != Behind                  ? 0.0
                            : GateSweep::silent(*c, unread) ? kSilent
                                                            : GateSweep::bytesPerSecond(*c, now, unread);
        if (kind < bestKind || (kind == bestKind && kind == Behind && pace < bestPace)
            || (kind == bestKind && kind == Idle && c->since < best->since)) {
            best = c;
            bestKind = kind;
            bestPace = pace;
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

GateConnection* ConnectionTable::headToPushOut(std::chrono::steady_clock::time_point now, const GateConnection* coming)
{
    // By what each does first, whoever holds it: a connection that has
    // sent nothing past its grace, the oldest first, or a TLS handshake
    // behind its pace. A school's gateway holds many sessions that move. A
    // head that comes in pieces is not taken here: it outlasts the large
    // ones renewed as fast as they go, below.
    int looked = 0;
    fallenBehind(now, looked);
    for (auto it = m_behind.begin(); it != m_behind.end() && looked++ < kMostLooked;) {
        GateConnection* c = std::get<2>(*it);
        ++it;
        if (c->proxy || c->headBytes <= 0)
            continue;
        const long long unread = unreadOf(*c);
        const int stands = kindAt(*c, now, unread);
        if (stands == Behind && (c->state == GateConnection::Handshake || GateSweep::silent(*c, unread)))
            return c;
        if (stands != Behind)
            place(c, stands, now, unread);
    }
    // Then the oldest handshake whose hello has not come, but the one that
    // has just arrived: a client sends its hello whole at once (a few
    // hundred bytes), one renewed by the thousand never does.
    looked = 0;
    for (GateConnection* c : m_all) {
        if (looked++ >= kMostLooked)
            break;
        if (c != coming && !c->proxy && c->state == GateConnection::Handshake && c->headBytes > 0
            && c->progress + unreadOf(*c) < kShortestHello)
            return c;
    }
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
    if (in(m_all) || in(m_idle) || in(m_paused) || in(m_again) || in(m_idleKind) || in(m_told))
        return true;
    for (const auto& due : m_pacing)
        if (due.second == c)
            return true;
    for (const auto& behind : m_behind)
        if (std::get<2>(behind) == c)
            return true;
    for (const auto& s : m_shares)
        if (in(s.second.connections))
            return true;
    return false;
}

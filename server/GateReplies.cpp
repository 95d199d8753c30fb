#include "GateReplies.h"

#include "ClientStream.h"
#include "GateBudgets.h"
#include "GateConnection.h"
#include "GateLoop.h"
#include "ReplySpool.h"
#include "RequestLane.h"
#include "WorkerPool.h"

#include <openssl/crypto.h>
#include <openssl/ssl.h>

#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>

#include <algorithm>

namespace {

// A connection closed after its reply reads what the client still sends
// for a while, so that the reply is not lost to a reset, up to this much.
constexpr long long kDrainBytes = 32LL << 20;

// The password lane's places, for each check at once: more than the checks
// get through within a login's wait at any hash strength is only held
// table. An address is sure of a few of them, and takes more only while
// half the lane is free: one address never takes the lane, and a class
// behind a school's gateway logging in together is not told "busy" while
// nobody else waits.
constexpr int kLoginPlacesPerCheck = 16;
constexpr int kLoginPlacesPerAddress = 4;

// Whether the client has shut its side (or the connection broke): it
// waits for no reply.
bool peerHasGone(int fd)
{
    pollfd p{fd, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// Whether the connection was reset or broke: nothing more reaches its
// client.
bool brokenOff(int fd)
{
    pollfd p{fd, 0, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
}

} // namespace

GateReplies::GateReplies(const ConnectionGate::Limits& limits, ConnectionGate::Serve serve,
                         const std::atomic<bool>& stopping, GateBudgets& budgets, GateLoop& loop)
    : m_requestsPerConnection(limits.requestsPerConnection),
      m_loginGoesAhead(limits.loginGoesAhead),
      m_serve(std::move(serve)),
      m_stopping(stopping),
      m_passwordWaitMs(limits.passwordWaitMs),
      m_aheadWaitMs(limits.aheadWaitMs),
      m_loginPlaces(std::max(1, limits.passwordChecks) * kLoginPlacesPerCheck),
      m_loginPlacesPerAddress(kLoginPlacesPerAddress),
      m_aheadPerAccount(std::max(1, limits.passwordChecks)),
      m_budgets(budgets),
      m_loop(loop)
{
    // Lanes as RequestLane numbers them: the general one, then password
    // checks, a few at once, each told when it waited past its bound, and
    // logins from computers that logged in before taken first.
    const std::vector<WorkerPool::Lane> lanes{
        {WorkerPool::Rule{limits.workers, limits.workersPerAddress}, 0},
        {WorkerPool::Rule{limits.passwordChecks, limits.passwordChecks}, limits.passwordWaitMs,
         limits.aheadWaitMs}};
    m_pool = std::make_unique<WorkerPool>(lanes, [this](void* job, bool overdue) {
        auto* c = static_cast<GateConnection*>(job);
        this->serve(*c, overdue);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done.push_back(c);
        }
        m_loop.wake();
    });
}

GateReplies::~GateReplies() = default;

void GateReplies::stop()
{
    m_pool->stop();
    m_done.clear();
    m_streaming.clear();
}

// ---------------------------------------------------------------- the loop

void GateReplies::push(GateConnection* c)
{
    c->lane = RequestLane::of(c->parsed.method(), c->parsed.path());
    if (c->lane != RequestLane::PasswordCheck) {
        m_pool->push(c, c->requestShare, c->lane);
        return;
    }
    // A known computer's login waits ahead, a few to its account; past
    // them it waits with the others.
    std::string ahead = goesAhead(c);
    if (!ahead.empty() && m_aheadOf[ahead] < m_aheadPerAccount) {
        ++m_aheadOf[ahead];
        c->aheadOf = ahead;
    } else {
        if (!ahead.empty() && m_aheadOf[ahead] == 0)
            m_aheadOf.erase(ahead);
        ahead.clear();
        int& ofAddress = m_loginsOf[c->requestShare];
        if (m_loginsHeld >= m_loginPlaces
            || (ofAddress >= m_loginPlacesPerAddress && m_loginsHeld >= m_loginPlaces / 2)) {
            if (ofAddress == 0)
                m_loginsOf.erase(c->requestShare);
            // Answered at once, without its check, as one whose wait is over.
            c->laneRefused = true;
            m_pool->push(c, c->requestShare, RequestLane::General);
            return;
        }
        ++ofAddress;
        ++m_loginsHeld;
    }
    c->inLoginLane = true;
    c->loginWaiting = true;
    // Its wait, after which it is answered without a check, and gives way.
    c->since = GateConnection::Clock::now();
    c->progress = 0;
    c->deadline = c->since + std::chrono::milliseconds(ahead.empty() ? m_passwordWaitMs : m_aheadWaitMs);
    m_pool->push(c, c->requestShare, c->lane, ahead);
}

bool GateReplies::withdraw(GateConnection* c)
{
    if (!c->inLoginLane || !m_pool->withdraw(c, c->lane)) {
        c->loginWaiting = false;
        return false;
    }
    leaveLoginLane(c);
    m_budgets.returned(*c);
    return true;
}

void GateReplies::leaveLoginLane(GateConnection* c)
{
    c->loginWaiting = false;
    c->laneRefused = false;
    if (!c->inLoginLane)
        return;
    c->inLoginLane = false;
    if (!c->aheadOf.empty()) {
        if (--m_aheadOf[c->aheadOf] <= 0)
            m_aheadOf.erase(c->aheadOf);
        c->aheadOf.clear();
        return;
    }
    --m_loginsHeld;
    if (--m_loginsOf[c->requestShare] <= 0)
        m_loginsOf.erase(c->requestShare);
}

void GateReplies::takeFromWorkers()
{
    std::vector<GateConnection*> streaming;
    std::vector<GateConnection*> done;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        streaming.swap(m_streaming);
        done.swap(m_done);
    }
    // Before the returns: a worker names its connection here only while it
    // still holds it.
    for (GateConnection* s : streaming) {
        if (!s->closed && s->state == GateConnection::Queued) {
            s->streaming = true;
            stream(s);
        }
    }
    for (GateConnection* d : done)
        returned(d);
}

std::string GateReplies::goesAhead(const GateConnection* c) const
{
    // A login's body is a few hundred bytes; one sent in chunks (no
    // program does) waits with the others.
    if (c->lane != RequestLane::PasswordCheck || !m_loginGoesAhead
        || c->parsed.framing() != RequestHead::Length || c->bodyBytes > (long long)c->in.size())
        return std::string();
    std::string body(size_t(c->bodyBytes), '\0');
    c->in.peek(0, &body[0], body.size());
    std::string ahead = m_loginGoesAhead(body);
    // It holds the password.
    OPENSSL_cleanse(&body[0], body.size());
    return ahead;
}

void GateReplies::stream(GateConnection* c)
{
    // The worker still writes: what it wrote goes now, and the worker's
    // next piece (or its return) brings the connection back when the
    // spool runs dry. A client gone stops the worker's writes; the
    // connection closes when the worker returns it.
    switch (c->out.send(c->fd, c->ssl)) {
    case ReplySpool::WantWrite:
        m_loop.watch(c, EPOLLOUT);
        return;
    case ReplySpool::WantRead:
        m_loop.watch(c, EPOLLIN);
        return;
    case ReplySpool::Failed:
        c->out.breakOff();
        m_loop.watch(c, 0);
        return;
    case ReplySpool::Waiting:
    case ReplySpool::Finished:
        m_loop.watch(c, 0);
        return;
    }
}

void GateReplies::returned(GateConnection* c)
{
    c->streaming = false;
    leaveLoginLane(c);
    m_budgets.returned(*c);
    m_loop.charge(c);
    m_loop.become(c, GateConnection::Sending);
    c->since = c->progressAt = GateConnection::Clock::now();
    c->progress = 0;
    m_loop.watch(c, EPOLLOUT);
    flush(c);
}

void GateReplies::flush(GateConnection* c)
{
    const ReplySpool::Step step = c->out.send(c->fd, c->ssl);
    noteTaken(c);
    switch (step) {
    case ReplySpool::Finished:
        if (!c->out.delivered(c->fd)) {
            // Its last bytes are still in the socket: the reply is being
            // sent until its client has taken them, at the pace every
            // reply is held to. Looked at again when the client sends
            // (its next request) and at each sweep; a client gone meanwhile
            // has not got it.
            if (brokenOff(c->fd)) {
                m_loop.close(c);
                return;
            }
            m_loop.watch(c, EPOLLIN | EPOLLET);
            return;
        }
        if (c->out.sent() > (long long)ReplySpool::kInMemory)
            m_budgets.freed(c->out.sent());
        c->out.clear();
        if (c->closeAfter) {
            // The reply's end is told; what the client still sends is read
            // and dropped for a while, so that no reset destroys the reply.
            if (c->ssl)
                SSL_shutdown(c->ssl);
            ::shutdown(c->fd, SHUT_WR);
            c->in.clear();
            m_loop.charge(c);
            m_loop.become(c, GateConnection::Draining);
            c->since = GateConnection::Clock::now();
            m_loop.watch(c, EPOLLIN);
            return;
        }
        m_loop.nextRequest(c);
        return;
    case ReplySpool::WantWrite:
        m_loop.watch(c, EPOLLOUT);
        return;
    case ReplySpool::WantRead:
        m_loop.watch(c, EPOLLIN);
        return;
    case ReplySpool::Waiting:  // never once the worker is done
    case ReplySpool::Failed:
        if (c->out.broken()) {
            // Cut, not ended: the client cannot take a part for the whole.
            const linger reset{1, 0};
            ::setsockopt(c->fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
        m_loop.close(c);
        return;
    }
}

void GateReplies::noteTaken(GateConnection* c)
{
    const long long taken = c->out.taken(c->fd);
    if (taken > c->progress) {
        c->progress = taken;
        c->progressAt = GateConnection::Clock::now();
    }
}

void GateReplies::drain(GateConnection* c)
{
    for (;;) {
        size_t n = 0;
        const GateConnection::Read step = c->read(m_scratch, sizeof m_scratch, n);
        if (step == GateConnection::Read::Gone) {
            m_loop.close(c);
            return;
        }
        if (step != GateConnection::Read::Got)
            return;
        OPENSSL_cleanse(m_scratch, n);
        c->drained += (long long)n;
        if (c->drained > kDrainBytes) {
            m_loop.close(c);
            return;
        }
    }
}

// ------------------------------------------------------------- the workers

void GateReplies::serve(GateConnection& c, bool overdue)
{
    // A login whose client has gone while it waited is not worth its hash.
    if (c.lane == RequestLane::PasswordCheck && peerHasGone(c.fd)) {
        c.closeAfter = true;
        c.head.clear();
        return;
    }
    const int left = m_requestsPerConnection - c.requests - 1;
    // A large reply leaves as it is written: the loop is told when there
    // is enough to send, and whenever it ran dry and more came.
    GateConnection* connection = &c;
    c.out.beginWriting([this, connection] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_streaming.push_back(connection);
        }
        m_loop.wake();
    });
    ClientStream stream(c.head, c.in, c.bodyBytes, c.peer, c.out, std::max(0, left), m_stopping);
    if (overdue || c.laneRefused)
        stream.markOverdue();
    bool closed = false;
    const bool served = m_serve(stream, left <= 0, closed);
    c.out.endWriting();
    // What the route left of the body is dropped; what follows it is the
    // next request's.
    c.in.discard(size_t(stream.bodyLeft()));
    c.closeAfter = !served || closed || left <= 0 || stream.closing() || c.out.broken();
    c.head.clear();
    // Most replies fit the socket's buffer: sent from here they reach the
    // client without waiting for the loop's turn; the loop sends the rest.
    if (!m_stopping)
        c.out.send(c.fd, c.ssl);
}

#include "ConnectionGate.h"

#include "AddressShare.h"
#include "GateConnection.h"
#include "GateReplies.h"
#include "ReplySpool.h"
#include "RequestFraming.h"
#include "RequestLog.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>

namespace {

using Ms = std::chrono::milliseconds;

// What one read takes, and what one connection reads before the others'
// turn.
constexpr size_t kReadPiece = 64 * 1024;
constexpr int kPiecesPerTurn = 16;

// A full table's refusals: a burst is written once this quiet follows it,
// and no more than one line in this long.
constexpr long long kBurstOverMs = 1000;
constexpr long long kRefusedLogMs = 60000;

std::string addressText(const sockaddr_storage& address, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        port = ntohs(v6.sin6_port);
        return TrustedProxies::canonical(inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text) ? text : "");
    }
    return text;
}

// Told, not reset: the socket's buffer takes this whole.
void refuseAtOnce(int fd)
{
    static const char kBusy[] = "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 5\r\nContent-Length: 0\r\n"
                                "Connection: close\r\n\r\n";
    [[maybe_unused]] const ssize_t sent = ::send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(fd);
}

long long msBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration_cast<Ms>(to - from).count();
}

} // namespace

ConnectionGate::ConnectionGate(const Limits& limits, SSL_CTX* tls, Serve serve)
    : m_limits(limits),
      m_tls(tls),
      m_budgets(limits.bodyMemoryBytes, limits.headMemoryBytes),
      m_sweep(limits.ioTimeoutMs)
{
    m_spoolDisk.folder = m_limits.spoolFolder;
    m_spoolDisk.limit = m_limits.spoolBytes;
    m_spoolDisk.fileLimit = m_limits.spoolFiles;
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event wakeEvent{};
    wakeEvent.events = EPOLLIN;
    wakeEvent.data.ptr = nullptr;
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wakeFd, &wakeEvent);
    m_replies = std::make_unique<GateReplies>(m_limits, std::move(serve), m_stopping, m_budgets,
                                              static_cast<GateLoop&>(*this));
    m_loop = std::thread([this] { loop(); });
}

ConnectionGate::~ConnectionGate()
{
    shutdown();
    ::close(m_wakeFd);
    ::close(m_epoll);
}

void ConnectionGate::enqueue(std::function<void()> fn)
{
    // The library's job only hands the socket to admit(): cheap enough for
    // its accept loop.
    fn();
}

void ConnectionGate::admit(int fd)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Connections the loop has yet to take hold descriptors beyond the
        // table. While the loop is behind, the rest wait in the system's
        // backlog, where they hold none: refusing them instead would only
        // bring them back at once, faster than the loop could take them,
        // and the refusals would fall on whoever came, newcomers too.
        while (!m_quit && int(m_accepted.size()) >= m_limits.waitingConnections)
            m_taken.wait_for(lock, Ms(50));
        if (m_quit) {
            lock.unlock();
            ::close(fd);
            return;
        }
        m_accepted.push_back(fd);
    }
    wake();
}

void ConnectionGate::wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

void ConnectionGate::shutdown()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_quit && !m_loop.joinable())
            return;
        m_quit = true;
    }
    m_taken.notify_all();
    // A worker's reply now fails at its next write.
    m_stopping = true;
    wake();
    if (m_loop.joinable())
        m_loop.join();
    m_replies->stop();
    // Nothing else runs now.
    for (int fd : m_accepted)
        ::close(fd);
    m_accepted.clear();
    while (!m_table.all().empty()) {
        Connection* c = m_table.all().front();
        m_table.remove(c);
        if (c->ssl)
            SSL_free(c->ssl);
        ::close(c->fd);
        delete c;
    }
}

// ---------------------------------------------------------------- the loop

void ConnectionGate::loop()
{
    std::vector<epoll_event> events(256);
    std::vector<Connection*> graveyard;
    m_nextSweep = Clock::now() + Ms(250);
    while (!m_stopping) {
        const long long wait = std::max<long long>(0, msBetween(Clock::now(), m_nextSweep));
        const int n = ::epoll_wait(m_epoll, events.data(), int(events.size()), m_table.anyAgain() ? 0 : int(wait) + 1);
        for (int i = 0; i < n; ++i) {
            auto* c = static_cast<Connection*>(events[size_t(i)].data.ptr);
            if (!c) {
                uint64_t count = 0;
                [[maybe_unused]] const ssize_t r = ::read(m_wakeFd, &count, sizeof count);
                m_replies->takeFromWorkers();
                std::vector<int> accepted;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    accepted.swap(m_accepted);
                }
                m_taken.notify_one();
                for (int fd : accepted)
                    take(fd);
                continue;
            }
            if (c->closed)
                continue;
            switch (c->state) {
            case Connection::Handshake:
                handshake(c);
                break;
            case Connection::Head:
            case Connection::Body:
                receive(c);
                break;
            case Connection::Sending:
                m_replies->flush(c);
                break;
            case Connection::Draining:
                m_replies->drain(c);
                break;
            case Connection::Queued:
                if (c->streaming)
                    m_replies->stream(c);
                break;
            default:
                break;
            }
        }
        // TLS sessions holding bytes that the socket no longer signals.
        // Those closed meanwhile are still in memory until the turn's end.
        for (Connection* c : m_table.takeAgain())
            if (!c->closed && (c->state == Connection::Head || c->state == Connection::Body))
                receive(c);
        if (m_resume) {
            m_resume = false;
            resumePaused();
        }
        if (Clock::now() >= m_nextSweep) {
            sweep();
            m_nextSweep = Clock::now() + Ms(250);
        }
        // Closed connections are freed where no event can name them.
        graveyard.swap(m_graveyard);
        for (Connection* c : graveyard)
            delete c;
        graveyard.clear();
    }
}

void ConnectionGate::watch(Connection* c, unsigned events)
{
    if (c->events == events)
        return;
    epoll_event e{};
    e.events = events;
    e.data.ptr = c;
    // Not watched at all, rather than watched for nothing: the system
    // reports a hang-up even then, while a worker holds the connection.
    if (events == 0)
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, c->fd, nullptr);
    else
        ::epoll_ctl(m_epoll, c->events == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, c->fd, &e);
    c->events = events;
}

void ConnectionGate::take(int fd)
{
    auto* c = new Connection(m_spoolDisk);
    c->fd = fd;
    sockaddr_storage remote{};
    socklen_t length = sizeof remote;
    ::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &length);
    c->remote = addressText(remote, c->peer.port);
    c->peer.address = c->remote;
    c->share = AddressShare::of(c->remote);
    c->proxy = m_limits.proxies.trusts(c->remote);
    sockaddr_storage local{};
    length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    c->peer.localAddress = addressText(local, c->peer.localPort);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (m_stopping || !makeRoom(c->share, c->proxy)) {
        refuseAtOnce(fd);
        delete c;
        if (!m_stopping)
            tableRefused();
        return;
    }
    m_table.add(c);
    const Clock::time_point now = Clock::now();
    c->since = c->progressAt = now;
    c->deadline = now + Ms(m_limits.headTimeoutMs);
    m_table.setIdle(c, true);
    if (m_tls) {
        // Where it starts, not a change of state.
        c->state = Connection::Handshake;
        c->ssl = SSL_new(m_tls);
        if (!c->ssl || SSL_set_fd(c->ssl, fd) != 1) {
            close(c);
            return;
        }
        SSL_set_accept_state(c->ssl);
        countHead(c, 0);
        if (!roomForHeads(c))
            return;
        // An idle session gives its buffers back (about 34 KiB): thousands
        // of handshaken sockets would otherwise hold them all.
        SSL_set_mode(c->ssl,
                     SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_RELEASE_BUFFERS);
    }
    watch(c, EPOLLIN);
}

bool ConnectionGate::makeRoom(const std::string& share, bool proxy)
{
    // Over its own bound, an address gives way itself: its oldest connection
    // that has no request under way. A school's proxy is many clients and
    // has no per-address bound.
    if (!proxy && m_table.heldBy(share) >= m_limits.connectionsPerAddress) {
        Connection* own = m_table.ownToGiveWay(share);
        if (!own)
            return false;
        close(own);
    }
    if (m_table.size() < m_limits.connections)
        return true;
    // A full table gives way by what each connection does, whoever holds
    // it (ConnectionTable::pushOutFor): first a new connection or TLS
    // handshake that has sent nothing past its grace, the oldest; then the
    // slowest of the heads, handshakes, bodies and replies behind the
    // slowest pace, and logins whose wait for a check is over; then the
    // longest idle kept-open connection. A request moving at its client's
    // pace, or one with a worker, is never cut for a newcomer: a class
    // whose students reconnect, or whose slow lines upload, keeps going
    // however many silent sockets, slow bodies or stalled readers are
    // renewed, and a table of kept-open connections still lets newcomers
    // in.
    // A login whose wait for a check is over is taken back from the
    // workers first; one a worker has taken meanwhile is with a worker.
    for (;;) {
        const Clock::time_point now = Clock::now();
        Connection* other = m_table.pushOutFor(share, proxy, now);
        if (!other)
            return false;
        if (other->state == Connection::Queued) {
            if (!m_replies->withdraw(other)) {
                m_table.judge(other, now);
                continue;
            }
            become(other, Connection::Sending);
        }
        close(other);
        return true;
    }
}

void ConnectionGate::tableRefused()
{
    // Written by the sweep: at most one line a minute.
    if (m_refused++ == 0)
        m_firstRefused = Clock::now();
    m_lastRefused = Clock::now();
}

void ConnectionGate::logRefused(Clock::time_point now)
{
    // One line for a burst once it is over, or for a minute of a flood, and
    // never more than one a minute, as a busy server cannot write one a
    // refusal.
    const bool over = now - m_lastRefused >= Ms(kBurstOverMs);
    if (m_refused == 0 || (!over && now - m_firstRefused < Ms(kRefusedLogMs))
        || (m_loggedRefused && now - m_refusedLoggedAt < Ms(kRefusedLogMs)))
        return;
    std::fprintf(stderr, "kestrova-server: 连接已满（Connections=%d），%lld 秒内拒绝了 %lld 个新连接（503）\n",
                 m_limits.connections, std::max<long long>(1, msBetween(m_firstRefused, now) / 1000), m_refused);
    std::fflush(stderr);
    m_loggedRefused = true;
    m_refusedLoggedAt = now;
    m_refused = 0;
}

void ConnectionGate::countHead(Connection* c, long long bytes)
{
    const long long before = c->headBytes;
    m_budgets.countHead(*c, bytes);
    m_table.headBytesChanged(c, before);
}

void ConnectionGate::become(Connection* c, GateConnection::State state)
{
    assert(!c->closed && GateConnection::canBecome(c->state, state));
    c->state = state;
    // A reply told and draining gives way from now, not from the sweep's
    // next turn: a newcomer knocking meanwhile finds it.
    if (state == Connection::Draining && c->listed)
        m_table.judge(c, Clock::now());
}

bool ConnectionGate::roomForHeads(Connection* c)
{
    // A client sends its head at once; thousands of sockets each holding
    // most of one, or a TLS session, would hold their memory for the head's
    // whole time. Past the bound a connection silent past its grace, or a
    // TLS handshake behind its pace, gives way first, whoever holds it;
    // then the oldest handshake whose hello has not come (thousands renewed
    // as fast as they go are never behind); then the largest unfinished
    // head of the address whose heads hold the most: a client whose head
    // comes in pieces, or slowly, is not pushed out by those who renew
    // large ones. Never a named proxy's.
    while (m_budgets.headsOver()) {
        Connection* largest = m_table.headToPushOut(Clock::now(), c);
        if (!largest)
            break;
        close(largest);
    }
    return !c->closed;
}

void ConnectionGate::close(Connection* c)
{
    if (c->closed)
        return;
    // A worker's connection comes back to the loop before anything ends it.
    assert(c->state != Connection::Queued);
    c->closed = true;
    watch(c, 0);
    if (c->ssl) {
        SSL_free(c->ssl);
        // A session's many small blocks go back with the next trim.
        m_budgets.freed(GateBudgets::kSessionBytes);
    }
    c->ssl = nullptr;
    ::close(c->fd);
    m_budgets.release(*c);
    // What its input's blocks and an unfinished head took goes back with
    // the next trim: thousands of slow bodies each hold a block.
    m_budgets.freed((long long)c->in.held() + c->headBytes);
    countHead(c, -1);
    // Every list forgets it now: its memory goes at the turn's end.
    m_table.remove(c);
    if (m_table.anyPaused())
        m_resume = true;
    m_graveyard.push_back(c);
}

void ConnectionGate::charge(Connection* c)
{
    if (m_budgets.charge(*c) && m_table.anyPaused())
        m_resume = true;
}

void ConnectionGate::handshake(Connection* c)
{
    const int r = SSL_do_handshake(c->ssl);
    // A handshake is judged by what its client sent, as a head is.
    const auto read = (long long)BIO_number_read(SSL_get_rbio(c->ssl));
    if (read > c->progress) {
        c->progress = read;
        c->progressAt = Clock::now();
    }
    if (r == 1) {
        become(c, Connection::Head);
        watch(c, EPOLLIN);
        receive(c);
        return;
    }
    const int e = SSL_get_error(c->ssl, r);
    ERR_clear_error();
    if (e == SSL_ERROR_WANT_READ)
        watch(c, EPOLLIN);
    else if (e == SSL_ERROR_WANT_WRITE)
        watch(c, EPOLLOUT);
    else
        close(c);
}

void ConnectionGate::receive(Connection* c)
{
    for (int turn = 0; turn < kPiecesPerTurn; ++turn) {
        size_t want = kReadPiece;
        if (c->state == Connection::Body) {
            // A body is read only into memory the budget has room for.
            const long long room = m_budgets.bodyRoom();
            if (room <= 0) {
                become(c, Connection::Paused);
                c->pausedAt = Clock::now();
                watch(c, 0);
                m_table.pause(c);
                return;
            }
            want = RequestFraming::bodyWant(*c, size_t(std::min<long long>((long long)want, room)));
        }
        char* buffer = m_scratch;
        size_t n = 0;
        switch (c->read(buffer, want, n)) {
        case Connection::Read::Got:
            break;
        case Connection::Read::Later:
            return;
        case Connection::Read::WantRead:
            watch(c, EPOLLIN);
            return;
        case Connection::Read::WantWrite:
            watch(c, EPOLLOUT);
            return;
        case Connection::Read::Gone:
            close(c);
            return;
        }
        c->in.append(buffer, n);
        // The read buffer is every connection's: a login's bytes go.
        OPENSSL_cleanse(buffer, n);
        charge(c);
        c->progressAt = Clock::now();
        // A kept-open connection's next head begins with its first byte:
        // the wait before it is its client's to take.
        if (c->state == Connection::Head && c->proven && c->progress == 0)
            c->since = c->progressAt;
        c->progress += n;
        if (!advance(c))
            return;
    }
    // Its turn is over; what is left comes at the next round.
    if (c->ssl && SSL_pending(c->ssl) > 0)
        m_table.readAgain(c);
}

bool ConnectionGate::advance(Connection* c)
{
    if (c->state == Connection::Head) {
        switch (RequestFraming::head(*c)) {
        case RequestFraming::More:
            countHead(c, (long long)c->in.size());
            return roomForHeads(c);
        case RequestFraming::TooLarge:
            refuse(c, "431 Request Header Fields Too Large", false);
            return false;
        case RequestFraming::Malformed:
            countHead(c, -1);
            refuse(c, "400 Bad Request", false);
            return false;
        case RequestFraming::Whole:
            break;
        }
        countHead(c, -1);
        charge(c);
        m_table.setIdle(c, false);
        c->peer.address = c->proxy ? m_limits.proxies.clientOf(c->remote, c->parsed.forwardedFor()) : c->remote;
        c->requestShare = AddressShare::of(c->peer.address);
        if (!startBody(c))
            return false;
    }
    if (c->state != Connection::Body)
        return false;
    switch (RequestFraming::body(*c, m_scratch, kReadPiece)) {
    case RequestFraming::More:
        return true;
    case RequestFraming::TooLarge:
        refuse(c, "413 Payload Too Large");
        return false;
    case RequestFraming::Malformed:
        refuse(c, "400 Bad Request");
        return false;
    case RequestFraming::Whole:
        toWorkers(c);
        return false;
    }
    return false;
}

bool ConnectionGate::startBody(Connection* c)
{
    switch (RequestFraming::startBody(*c, m_limits.maxBodyBytes)) {
    case RequestFraming::Malformed:
        refuse(c, "400 Bad Request");
        return false;
    case RequestFraming::Whole:
        toWorkers(c);
        return false;
    case RequestFraming::TooLarge:
        refuse(c, "413 Payload Too Large");
        return false;
    case RequestFraming::More:
        break;
    }
    become(c, Connection::Body);
    const Clock::time_point now = Clock::now();
    c->since = c->progressAt = now;
    c->progress = 0;
    m_table.judge(c, now);
    if (c->parsed.expectsContinue()) {
        static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        c->out.write(kContinue, sizeof kContinue - 1);
        if (c->out.send(c->fd, c->ssl) == ReplySpool::Failed) {
            close(c);
            return false;
        }
    }
    return true;
}

void ConnectionGate::refuse(Connection* c, const char* status, bool headRead)
{
    // Logged as every request is, by its route; one whose head could not
    // be read by what its request line says.
    std::string method = c->parsed.method();
    std::string path = c->parsed.path();
    if (!headRead && !RequestFraming::line(*c, &method, &path)) {
        method = "-";
        path.clear();
    }
    RequestLog::write(method, path, std::string(status, std::strcspn(status, " ")), -1);
    const std::string reply = std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    c->in.clear();
    charge(c);
    // What an unfinished head took went with the input.
    m_budgets.freed(c->headBytes);
    countHead(c, -1);
    m_table.setIdle(c, false);
    m_table.unpause(c);
    c->out.write(reply.data(), reply.size());
    c->closeAfter = true;
    become(c, Connection::Sending);
    c->since = c->progressAt = Clock::now();
    c->progress = 0;
    watch(c, EPOLLOUT);
    m_replies->flush(c);
}

void ConnectionGate::toWorkers(Connection* c)
{
    // A client sends its next request once it has read the last reply: what
    // that reply held (a download's slot) is free for this one.
    c->out.releaseTaken(c->fd);
    become(c, Connection::Queued);
    watch(c, 0);
    m_budgets.queued(*c);
    m_replies->push(c);
    // A login waiting for a check gives way once its wait is over.
    m_table.proven(c);
}

void ConnectionGate::nextRequest(Connection* c)
{
    ++c->requests;
    c->head.clear();
    become(c, Connection::Head);
    const Clock::time_point now = Clock::now();
    c->since = c->progressAt = now;
    c->deadline = now + Ms(m_limits.headTimeoutMs);
    c->progress = 0;
    m_table.setIdle(c, true);
    countHead(c, 0);
    if (!roomForHeads(c))
        return;
    watch(c, EPOLLIN);
    // A request sent before this reply went out is already here.
    if (!c->in.empty() && !advance(c))
        return;
    if (c->ssl && SSL_pending(c->ssl) > 0)
        m_table.readAgain(c);
}

void ConnectionGate::resumePaused()
{
    // In the order they stopped, while the budget has room.
    size_t turns = m_table.pausedCount();
    while (turns-- > 0 && m_table.anyPaused() && !m_budgets.bodiesFull()) {
        Connection* c = m_table.firstPaused();
        m_table.unpause(c);
        const Clock::time_point now = Clock::now();
        // Time spent waiting for the budget is the server's, not the client's.
        c->since += now - c->pausedAt;
        c->progressAt = now;
        become(c, Connection::Body);
        watch(c, EPOLLIN);
        receive(c);
    }
}

void ConnectionGate::sweep()
{
    const Clock::time_point now = Clock::now();
    // Replies all sent whose client may have taken the last bytes since.
    std::vector<Connection*> sent;
    for (auto it = m_table.all().begin(); it != m_table.all().end();) {
        Connection* c = *it++;
        if (c->state == Connection::Sending) {
            m_replies->noteTaken(c);
            if (c->out.empty())
                sent.push_back(c);
        }
        c->out.releaseTaken(c->fd);
        switch (m_sweep.verdict(*c, now)) {
        case GateSweep::Close:
            if (c->state == Connection::Sending) {
                // A reply cut for its client's pace is reset, not ended:
                // the client cannot take a part for the whole, and the
                // socket's queue goes now rather than at that pace.
                const linger reset{1, 0};
                ::setsockopt(c->fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            }
            close(c);
            break;
        case GateSweep::Refuse:
            refuse(c, "503 Service Unavailable");
            break;
        case GateSweep::Keep:
            // Requests fall behind their pace as time goes: what a full
            // table's newcomer pushes out is judged here.
            m_table.judge(c, now);
            break;
        }
    }
    // After the turn over the table: one that goes on may close others.
    for (Connection* c : sent)
        if (!c->closed && c->state == Connection::Sending)
            m_replies->flush(c);
    // Bodies waiting for room while every byte of the budget is held by
    // others that wait too would wait for each other: the latest gives way.
    if (m_table.anyPaused() && m_budgets.queuedMemory() == 0 && m_budgets.bodiesFull())
        refuse(m_table.lastPaused(), "503 Service Unavailable");
    m_budgets.trimAfterBurst();
    logRefused(now);
}

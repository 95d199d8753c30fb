#include "ConnectionGate.h"

#include "ClientStream.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// A head longer than this is no client's: the library takes a request line
// of 8 KiB and the program's heads are a few hundred bytes.
constexpr size_t kMaxHead = 16 * 1024;

bool headComplete(const std::string& bytes)
{
    return bytes.find("\r\n\r\n") != std::string::npos;
}

// The Content-Length a head announces, or -1.
long long announcedLength(const std::string& bytes)
{
    const size_t end = bytes.find("\r\n\r\n");
    size_t line = bytes.find("\r\n");
    while (line != std::string::npos && line < end) {
        const size_t start = line + 2;
        static const char kName[] = "content-length:";
        const size_t nameLength = sizeof kName - 1;
        bool match = bytes.size() >= start + nameLength;
        for (size_t i = 0; match && i < nameLength; ++i)
            match = char(std::tolower(static_cast<unsigned char>(bytes[start + i]))) == kName[i];
        if (match) {
            size_t at = start + nameLength;
            while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t'))
                ++at;
            long long value = 0;
            bool digits = false;
            while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
                digits = true;
                value = value > (1LL << 50) ? value : value * 10 + (bytes[at] - '0');
                ++at;
            }
            return digits ? value : -1;
        }
        line = bytes.find("\r\n", start);
    }
    return -1;
}

std::string addressText(const sockaddr_storage& address, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    return text;
}

// Whose share a connection counts in: its address, or for IPv6 its /64,
// which one subscriber holds whole.
std::string shareOf(const sockaddr_storage& address, const std::string& text)
{
    if (address.ss_family != AF_INET6)
        return text;
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr))
        return text;
    char prefix[INET6_ADDRSTRLEN] = {};
    in6_addr network = v6.sin6_addr;
    std::memset(network.s6_addr + 8, 0, 8);
    inet_ntop(AF_INET6, &network, prefix, sizeof prefix);
    return std::string(prefix) + "/64";
}

void sendRefusal(int fd, const char* status)
{
    const std::string reply = std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // Best effort: the socket's buffer takes it whole or the client is gone.
    [[maybe_unused]] const ssize_t sent = ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

} // namespace

struct ConnectionGate::Connection
{
    int fd = -1;
    SSL* ssl = nullptr;
    ClientStream::Peer peer;
    std::string share;
    std::string buffered;
    Clock::time_point deadline;
    int requests = 0;
    bool waiting = false;
    bool evicted = false;
    std::list<Connection*>::iterator place;
};

ConnectionGate::ConnectionGate(const Limits& limits, SSL_CTX* tls, Serve serve)
    : m_limits(limits), m_tls(tls), m_serve(std::move(serve))
{
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_stopFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_waiter = std::thread([this] { waitForHeads(); });
    for (int i = 0; i < std::max(1, m_limits.workers); ++i)
        m_workers.emplace_back([this] { work(); });
}

ConnectionGate::~ConnectionGate()
{
    shutdown();
    ::close(m_wakeFd);
    ::close(m_stopFd);
}

void ConnectionGate::enqueue(std::function<void()> fn)
{
    // The library's job only hands the socket to admit(): cheap enough for
    // its accept loop.
    fn();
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
        if (m_stopping && !m_waiter.joinable())
            return;
        m_stopping = true;
    }
    // Every wait of a worker on its client ends now.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_stopFd, &one, sizeof one);
    wake();
    m_ready.notify_all();
    if (m_waiter.joinable())
        m_waiter.join();
    for (std::thread& t : m_workers)
        t.join();
    m_workers.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    while (!m_waiting.empty())
        drop(m_waiting.front());
    while (!m_queue.empty()) {
        Connection* c = m_queue.front();
        m_queue.pop_front();
        drop(c);
    }
}

void ConnectionGate::admit(int fd)
{
    auto* c = new Connection;
    c->fd = fd;
    sockaddr_storage remote{};
    socklen_t length = sizeof remote;
    ::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &length);
    c->peer.address = addressText(remote, c->peer.port);
    c->share = shareOf(remote, c->peer.address);
    sockaddr_storage local{};
    length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    c->peer.localAddress = addressText(local, c->peer.localPort);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping || !makeRoom(c->share)) {
            ::close(fd);
            delete c;
            return;
        }
        ++m_held;
        ++m_use[c->share].held;
        hold(c);
    }
    wake();
}

void ConnectionGate::hold(Connection* c)
{
    c->deadline = Clock::now() + std::chrono::milliseconds(m_limits.headTimeoutMs);
    c->waiting = true;
    c->place = m_waiting.insert(m_waiting.end(), c);
}

bool ConnectionGate::makeRoom(const std::string& share)
{
    // The oldest connection still without a head gives way: a client that
    // sends its request at once always gets in, however many idle sockets
    // its address (a school behind one address) or everyone holds.
    auto evictOldest = [this](const std::string* only) {
        for (Connection* c : m_waiting) {
            if (!c->evicted && (!only || c->share == *only)) {
                ::shutdown(c->fd, SHUT_RDWR);
                c->evicted = true;
                return true;
            }
        }
        return false;
    };
    const auto found = m_use.find(share);
    if (found != m_use.end() && found->second.held >= m_limits.connectionsPerAddress) {
        if (!evictOldest(&share))
            return false;
        // Counted out now; the waiting thread frees it.
        --found->second.held;
        --m_held;
    }
    if (m_held >= m_limits.connections) {
        for (Connection* c : m_waiting) {
            if (!c->evicted) {
                ::shutdown(c->fd, SHUT_RDWR);
                c->evicted = true;
                --m_use[c->share].held;
                --m_held;
                return true;
            }
        }
        return false;
    }
    return true;
}

void ConnectionGate::drop(Connection* c)
{
    if (c->waiting) {
        m_waiting.erase(c->place);
        c->waiting = false;
    }
    if (!c->evicted) {
        --m_held;
        auto use = m_use.find(c->share);
        if (use != m_use.end() && --use->second.held <= 0 && use->second.busy <= 0)
            m_use.erase(use);
    } else {
        auto use = m_use.find(c->share);
        if (use != m_use.end() && use->second.held <= 0 && use->second.busy <= 0)
            m_use.erase(use);
    }
    if (c->ssl)
        SSL_free(c->ssl);
    ::close(c->fd);
    delete c;
}

void ConnectionGate::toWorkers(Connection* c)
{
    if (c->waiting) {
        m_waiting.erase(c->place);
        c->waiting = false;
    }
    m_queue.push_back(c);
    m_ready.notify_one();
}

ConnectionGate::Connection* ConnectionGate::nextReady()
{
    // An address takes more than its share only while as many workers as a
    // share stay free for the others: a school behind one address gets the
    // whole of a quiet server, and a newcomer always finds a worker.
    const int workers = std::max(1, m_limits.workers);
    const bool spare = workers - m_busy > m_limits.workersPerAddress;
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        const auto use = m_use.find((*it)->share);
        const int busy = use == m_use.end() ? 0 : use->second.busy;
        if (busy < m_limits.workersPerAddress || (spare && busy < workers - m_limits.workersPerAddress)) {
            Connection* c = *it;
            m_queue.erase(it);
            return c;
        }
    }
    return nullptr;
}

bool ConnectionGate::readHead(Connection& c, bool& done)
{
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            c.buffered.append(chunk, size_t(n));
            if (headComplete(c.buffered) || c.buffered.size() >= kMaxHead)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        done = true;  // closed by the client, or an error
        return false;
    }
    if (!headComplete(c.buffered)) {
        sendRefusal(c.fd, "431 Request Header Fields Too Large");
        done = true;
        return false;
    }
    if (announcedLength(c.buffered) > m_limits.maxBodyBytes) {
        sendRefusal(c.fd, "413 Payload Too Large");
        done = true;
        return false;
    }
    return true;
}

void ConnectionGate::waitForHeads()
{
    std::vector<pollfd> fds;
    std::vector<Connection*> polled;
    std::vector<Connection*> evicted;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        // Evicted connections leave the list here, where no poll still
        // looks at them.
        for (auto it = m_waiting.begin(); it != m_waiting.end();) {
            Connection* c = *it++;
            if (c->evicted)
                drop(c);
        }
        fds.assign(1, pollfd{m_wakeFd, POLLIN, 0});
        polled.assign(1, nullptr);
        Clock::time_point next = Clock::now() + std::chrono::seconds(1);
        for (Connection* c : m_waiting) {
            fds.push_back(pollfd{c->fd, POLLIN, 0});
            polled.push_back(c);
            next = std::min(next, c->deadline);
        }
        lock.unlock();
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        ::poll(fds.data(), fds.size(), int(std::max<long long>(0, wait)) + 1);
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &count, sizeof count);
        lock.lock();
        const Clock::time_point now = Clock::now();
        for (size_t i = 1; i < fds.size(); ++i) {
            Connection* c = polled[i];
            if (c->evicted || !c->waiting)
                continue;
            if (fds[i].revents) {
                if (m_tls) {
                    // The head comes after the handshake, which a worker
                    // makes within the same time.
                    toWorkers(c);
                    continue;
                }
                bool done = false;
                if (readHead(*c, done)) {
                    toWorkers(c);
                    continue;
                }
                if (done) {
                    drop(c);
                    continue;
                }
            }
            if (now >= c->deadline)
                drop(c);
        }
    }
}

void ConnectionGate::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        Connection* c = nullptr;
        m_ready.wait(lock, [&] { return m_stopping || (c = nextReady()) != nullptr; });
        if (m_stopping) {
            if (c)
                drop(c);
            return;
        }
        ++m_use[c->share].busy;
        ++m_busy;
        lock.unlock();
        bool keep = false;
        serve(*c);
        keep = c->requests > 0;
        lock.lock();
        --m_use[c->share].busy;
        --m_busy;
        if (keep && !m_stopping) {
            if (headComplete(c->buffered) || (c->ssl && SSL_pending(c->ssl) > 0)) {
                toWorkers(c);
            } else {
                hold(c);
                wake();
            }
        } else {
            drop(c);
        }
        // A share of this address is free again.
        m_ready.notify_all();
    }
}

void ConnectionGate::serve(Connection& c)
{
    const auto deadline = c.deadline;
    auto msLeft = [&deadline] {
        return int(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    };
    if (m_tls) {
        if (!c.ssl) {
            c.ssl = SSL_new(m_tls);
            if (!c.ssl || SSL_set_fd(c.ssl, c.fd) != 1) {
                c.requests = 0;
                return;
            }
            for (;;) {
                const int r = SSL_accept(c.ssl);
                if (r == 1)
                    break;
                const int e = SSL_get_error(c.ssl, r);
                ERR_clear_error();
                if ((e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE)
                    || !ClientStream::wait(c.fd, m_stopFd, e == SSL_ERROR_WANT_WRITE, msLeft())) {
                    c.requests = 0;
                    return;
                }
            }
        }
        // The head within the same time as a plain connection's.
        char chunk[4096];
        while (!headComplete(c.buffered)) {
            const int n = SSL_read(c.ssl, chunk, sizeof chunk);
            if (n > 0) {
                c.buffered.append(chunk, size_t(n));
                if (c.buffered.size() >= kMaxHead)
                    break;
                continue;
            }
            const int e = SSL_get_error(c.ssl, n);
            ERR_clear_error();
            if ((e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE)
                || !ClientStream::wait(c.fd, m_stopFd, e == SSL_ERROR_WANT_WRITE, msLeft())) {
                c.requests = 0;
                return;
            }
        }
    }
    ClientStream stream(c.fd, c.ssl, c.buffered, c.peer, m_limits.ioTimeoutMs, m_stopFd);
    if (!headComplete(c.buffered) || announcedLength(c.buffered) > m_limits.maxBodyBytes) {
        const std::string reply = headComplete(c.buffered)
            ? "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
            : "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        stream.write(reply.data(), reply.size());
        c.requests = 0;
        return;
    }
    // The head, and a body within the limit with room for a chunked
    // body's framing: past that the request reads nothing more.
    stream.setBudget((long long)c.buffered.size() + m_limits.maxBodyBytes + m_limits.maxBodyBytes / 8 + 65536);
    const bool last = c.requests + 1 >= m_limits.requestsPerConnection;
    bool closed = false;
    const bool served = m_serve(stream, last, closed);
    c.requests = served && !closed && !last && !stream.closing() ? c.requests + 1 : 0;
}

#include "ClientStream.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

thread_local ClientStream* t_current = nullptr;

constexpr long long kSlowestBytesPerSecond = 1024;

} // namespace

ClientStream::ClientStream(int fd, SSL* ssl, std::string& buffered, const Peer& peer, int ioTimeoutMs, int stopFd)
    : m_fd(fd), m_ssl(ssl), m_buffered(buffered), m_peer(peer), m_ioTimeoutMs(ioTimeoutMs), m_stopFd(stopFd),
      m_started(std::chrono::steady_clock::now())
{
    t_current = this;
}

int ClientStream::readWaitMs() const
{
    // 1 KiB a second on average after the first I/O timeout: a phone line
    // sends many times that; one byte every few seconds is an attack.
    const long long allowed = m_ioTimeoutMs + m_read * 1000 / kSlowestBytesPerSecond;
    const long long spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_started).count();
    return int(std::max<long long>(0, std::min<long long>(m_ioTimeoutMs, allowed - spent)));
}

ClientStream::~ClientStream()
{
    t_current = nullptr;
}

void ClientStream::closeAfterReply()
{
    if (t_current)
        t_current->m_closing = true;
}

bool ClientStream::canSendFile()
{
    return t_current && !t_current->m_ssl;
}

bool ClientStream::sendFile(int file, long long offset, long long length)
{
    if (!canSendFile())
        return false;
    const ClientStream& s = *t_current;
    while (length > 0) {
        off_t at = off_t(offset);
        const ssize_t sent = ::sendfile(s.m_fd, file, &at, size_t(std::min<long long>(length, 4 << 20)));
        if (sent > 0) {
            offset += sent;
            length -= sent;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || !wait(s.m_fd, s.m_stopFd, true, s.m_ioTimeoutMs))
            return false;
    }
    return true;
}

bool ClientStream::wait(int fd, int stopFd, bool forWrite, int timeoutMs)
{
    pollfd fds[2] = {{fd, short(forWrite ? POLLOUT : POLLIN), 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        const int n = ::poll(fds, stopFd >= 0 ? 2 : 1, timeoutMs);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || (stopFd >= 0 && fds[1].revents))
            return false;
        return fds[0].revents != 0;
    }
}

bool ClientStream::is_readable() const
{
    if (!m_buffered.empty() || (m_ssl && SSL_pending(m_ssl) > 0))
        return true;
    return wait(m_fd, m_stopFd, false, m_ioTimeoutMs);
}

bool ClientStream::is_writable() const
{
    return wait(m_fd, m_stopFd, true, m_ioTimeoutMs);
}

ssize_t ClientStream::read(char* ptr, size_t size)
{
    if (m_budget >= 0) {
        if (m_budget == 0) {
            m_closing = true;
            return -1;
        }
        size = size_t(std::min<long long>(m_budget, (long long)size));
    }
    ssize_t got = 0;
    if (!m_buffered.empty()) {
        got = ssize_t(std::min(size, m_buffered.size()));
        std::memcpy(ptr, m_buffered.data(), size_t(got));
        m_buffered.erase(0, size_t(got));
    } else {
        for (;;) {
            if (m_ssl) {
                const int n = SSL_read(m_ssl, ptr, int(std::min<size_t>(size, 1 << 30)));
                if (n > 0) {
                    got = n;
                    break;
                }
                const int e = SSL_get_error(m_ssl, n);
                ERR_clear_error();
                if ((e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE)
                    || !wait(m_fd, m_stopFd, e == SSL_ERROR_WANT_WRITE, readWaitMs())) {
                    m_closing = true;
                    return -1;
                }
            } else {
                const ssize_t n = ::recv(m_fd, ptr, size, 0);
                if (n >= 0) {
                    got = n;
                    break;
                }
                if (errno == EINTR)
                    continue;
                if ((errno != EAGAIN && errno != EWOULDBLOCK) || !wait(m_fd, m_stopFd, false, readWaitMs())) {
                    m_closing = true;
                    return -1;
                }
            }
        }
    }
    if (m_budget >= 0)
        m_budget -= got;
    m_read += got;
    return got;
}

ssize_t ClientStream::write(const char* ptr, size_t size)
{
    // All of it or an error: the library does not write the rest of a
    // short write of a reply's head.
    size_t done = 0;
    while (done < size) {
        const size_t left = size - done;
        if (m_ssl) {
            const int n = SSL_write(m_ssl, ptr + done, int(std::min<size_t>(left, 1 << 30)));
            if (n > 0) {
                done += size_t(n);
                continue;
            }
            const int e = SSL_get_error(m_ssl, n);
            ERR_clear_error();
            if ((e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE)
                || !wait(m_fd, m_stopFd, e == SSL_ERROR_WANT_WRITE, m_ioTimeoutMs))
                return -1;
        } else {
            const ssize_t n = ::send(m_fd, ptr + done, left, MSG_NOSIGNAL);
            if (n >= 0) {
                done += size_t(n);
                continue;
            }
            if (errno == EINTR)
                continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || !wait(m_fd, m_stopFd, true, m_ioTimeoutMs))
                return -1;
        }
    }
    return ssize_t(size);
}

void ClientStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    ip = m_peer.address;
    port = m_peer.port;
}

void ClientStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    ip = m_peer.localAddress;
    port = m_peer.localPort;
}

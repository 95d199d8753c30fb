#include "ClientStream.h"

#include "AddressShare.h"
#include "ByteQueue.h"
#include "ReplySpool.h"
#include "SharedFile.h"

#include <algorithm>
#include <cstring>

namespace {

thread_local ClientStream* t_current = nullptr;

} // namespace

ClientStream::ClientStream(const std::string& head, ByteQueue& body, long long bodyBytes, const Peer& peer,
                           ReplySpool& reply, int requestsLeft, const std::atomic<bool>& stopping)
    : m_head(head), m_body(body), m_bodyLeft(bodyBytes), m_peer(peer), m_reply(reply), m_requestsLeft(requestsLeft),
      m_stopping(stopping)
{
    t_current = this;
    // A reply's share of the spool counts where the gate counts its
    // client: the address, or its /64.
    m_reply.setHolder(AddressShare::of(peer.address));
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

bool ClientStream::overdue()
{
    return t_current && t_current->m_overdue;
}

bool ClientStream::canSendFile()
{
    return t_current != nullptr;
}

std::shared_ptr<SharedFile> ClientStream::openFile(const std::string& path, bool& noRoom)
{
    noRoom = false;
    if (!t_current)
        return nullptr;
    return SharedFile::open(t_current->m_reply.disk(), path, noRoom);
}

bool ClientStream::sendFile(std::shared_ptr<SharedFile> file, long long offset, long long length)
{
    if (!t_current || t_current->m_failed || t_current->m_stopping)
        return false;
    if (!t_current->m_reply.addFile(std::move(file), offset, length)) {
        // Broken off meanwhile: told 503 when nothing has left, else cut.
        t_current->m_failed = true;
        t_current->m_closing = true;
        if (!t_current->m_reply.broken())
            t_current->cannotKeep();
        return false;
    }
    return true;
}

int ClientStream::requestsLeft()
{
    return t_current ? t_current->m_requestsLeft : -1;
}

bool ClientStream::is_readable() const
{
    return m_headAt < m_head.size() || m_bodyLeft > 0;
}

bool ClientStream::is_writable() const
{
    return !m_failed && !m_stopping;
}

ssize_t ClientStream::read(char* ptr, size_t size)
{
    // The head, then the body; past it the request has nothing more.
    if (m_headAt < m_head.size()) {
        const size_t take = std::min(size, m_head.size() - m_headAt);
        std::memcpy(ptr, m_head.data() + m_headAt, take);
        m_headAt += take;
        return ssize_t(take);
    }
    const size_t take = size_t(std::min<long long>(m_bodyLeft, (long long)size));
    const size_t got = m_body.read(ptr, take);
    m_bodyLeft -= (long long)got;
    return ssize_t(got);
}

ssize_t ClientStream::write(const char* ptr, size_t size)
{
    // A reply the server cannot keep, or one written while the server
    // stops, ends the connection after it.
    if (m_failed || m_stopping) {
        m_failed = true;
        m_closing = true;
        return -1;
    }
    if (!m_reply.write(ptr, size)) {
        m_failed = true;
        m_closing = true;
        if (!m_reply.broken())
            cannotKeep();
        return -1;
    }
    return ssize_t(size);
}

void ClientStream::cannotKeep()
{
    // Nothing of it has left: the client is told so, rather than given a
    // head whose body never comes. Otherwise the reply is cut off.
    if (m_reply.restart()) {
        static const char kUnavailable[] = "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 10\r\nContent-Length: 0\r\n"
                                           "Connection: close\r\n\r\n";
        if (m_reply.write(kUnavailable, sizeof kUnavailable - 1)) {
            m_replaced = 503;
            return;
        }
    }
    m_reply.breakOff();
}

void ClientStream::cutReply()
{
    if (!t_current)
        return;
    t_current->m_failed = true;
    t_current->m_closing = true;
    t_current->m_reply.breakOff();
}

int ClientStream::loggedStatus(int status)
{
    if (!t_current)
        return status;
    if (t_current->m_replaced)
        return t_current->m_replaced;
    return t_current->m_reply.broken() ? -1 : status;
}

bool ClientStream::whenReplySent(std::function<void(bool whole)> told)
{
    if (!t_current)
        return false;
    t_current->m_reply.whenSent(std::move(told));
    return true;
}

bool ClientStream::holdWithReply(std::shared_ptr<void> held)
{
    if (!t_current)
        return false;
    t_current->m_reply.hold(std::move(held));
    return true;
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

/*
 * Speaks HTTP over a bare blocking socket, so that a test controls the source address, the receive
 * buffer and the exact bytes. readSome() adds what arrives to m_in, and reply() cuts whole replies
 * from its front.
 */
#include "RawClient.h"

#include <QElapsedTimer>
#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawClient::RawClient(int port, const char* from, int receiveBuffer)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before connecting, because the window offered to the server is settled in the handshake.
    if (receiveBuffer > 0)
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(quint16(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    // The source port stays 0, so the system picks one.
    m_connected = ::bind(m_fd, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0
                  && ::connect(m_fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
}

RawClient::~RawClient()
{
    ::close(m_fd);
}

bool RawClient::send(const QByteArray& bytes)
{
    // Without MSG_NOSIGNAL, writing to a closed connection would end the test process.
    return ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

QByteArray RawClient::reply(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // Both loops share one deadline.
    while (m_in.indexOf("\r\n\r\n") < 0 && readSome(ms - int(timer.elapsed()))) {
    }
    const int end = m_in.indexOf("\r\n\r\n");
    if (end < 0)
        return QByteArray();
    const QByteArray head = m_in.left(end + 4);
    int length = 0;
    for (const QByteArray& line : head.split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toInt();
    while (m_in.size() < end + 4 + length && readSome(ms - int(timer.elapsed()))) {
    }
    const QByteArray whole = m_in.left(end + 4 + length);
    // Bytes of a following reply stay for the next call.
    m_in.remove(0, whole.size());
    return whole;
}

bool RawClient::closedByServer(int ms)
{
    pollfd p{m_fd, POLLIN, 0};
    char byte;
    // Peeking consumes nothing; 0 means end of stream, while waiting data gives 1.
    return ::poll(&p, 1, ms) > 0 && ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

bool RawClient::replying(int ms)
{
    pollfd p{m_fd, POLLIN, 0};
    return !m_in.isEmpty() || ::poll(&p, 1, ms) > 0;
}

QByteArray RawClient::head(const QByteArray& method, const QByteArray& path, const QByteArray& extra)
{
    // `extra` must end its lines with CRLF.
    return method + ' ' + path + " HTTP/1.1\r\nHost: x\r\n" + extra + "\r\n";
}

bool RawClient::readSome(int ms)
{
    pollfd p{m_fd, POLLIN, 0};
    if (ms <= 0 || ::poll(&p, 1, ms) <= 0)
        return false;
    char buffer[65536];
    const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return false;
    m_in.append(buffer, int(n));
    return true;
}

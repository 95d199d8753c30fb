#pragma once

#include <QByteArray>

// A client socket of the test's own, from any address of the loopback
// network, with a receive buffer as small as a slow reader's when asked.
class RawClient
{
public:
    RawClient(int port, const char* from, int receiveBuffer = 0);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return m_connected; }
    int fd() const { return m_fd; }
    bool send(const QByteArray& bytes);
    // A reply's head within `ms`, its body read to its Content-Length;
    // empty when the connection closed or nothing came.
    QByteArray reply(int ms = 10000);
    static int status(const QByteArray& reply) { return reply.startsWith("HTTP/1.1 ") ? reply.mid(9, 3).toInt() : 0; }
    // Whether the server closed the connection within `ms` (and sent
    // nothing before).
    bool closedByServer(int ms);
    // Whether the reply has begun to arrive within `ms`; none of it is read.
    bool replying(int ms);

    // A request head of `method` for `path`, with `extra` header lines.
    static QByteArray head(const QByteArray& method, const QByteArray& path, const QByteArray& extra = QByteArray());

private:
    bool readSome(int ms);

    int m_fd = -1;
    bool m_connected = false;
    QByteArray m_in;
};

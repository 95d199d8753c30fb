/*
 * Splits the bytes of each local connection into requests and answers them from a table of
 * handlers. onNewConnection gives a socket its buffer, readFrom gathers bytes there until a
 * request is whole, then records it, signals it and hands it to answer, which writes the routed
 * reply or plays its fault. m_buffers doubles as the list of live connections, while m_stalled
 * names those that get no further answer. Socket and timer signals drive it, so nothing moves
 * without a running event loop.
 */
#include "HttpStandIn.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {
// "get" and "/a" give the key "GET /a". answer looks up the decoded path without its query, so a
// route has to be given in that form.
QByteArray routeKey(const QByteArray& method, const QString& path)
{
    return method.toUpper() + ' ' + path.toUtf8();
}

// The first of several equal names wins, and case counts.
QString lookUp(const QList<QPair<QString, QString>>& items, const QString& name)
{
    for (const auto& item : items) {
        if (item.first == name)
            return item.second;
    }
    return QString();
}
}

HttpStandIn::Reply HttpStandIn::Reply::json(const QByteArray& body, int status)
{
    Reply r{status, body};
    r.contentType = "application/json; charset=utf-8";
    return r;
}

HttpStandIn::Reply HttpStandIn::Reply::garbage()
{
    // The length is passed because the bytes begin with a zero, where a constructor without it
    // would stop and leave the body empty.
    return Reply{200, QByteArray("\x00\xff\xfe<<{[%%garbage\"'\x01", 20)};
}

HttpStandIn::Reply HttpStandIn::Reply::stall()
{
    Reply r;
    r.fault = Fault::Stall;
    return r;
}

HttpStandIn::Reply HttpStandIn::Reply::stallAfter(const QByteArray& bytes)
{
    Reply r = stall();
    r.body = bytes;
    return r;
}

HttpStandIn::Reply HttpStandIn::Reply::drop()
{
    Reply r;
    r.fault = Fault::Drop;
    return r;
}

HttpStandIn::Reply HttpStandIn::Reply::truncated(const QByteArray& body)
{
    Reply r{200, body};
    r.fault = Fault::Truncate;
    return r;
}

HttpStandIn::Reply HttpStandIn::Reply::raw(const QByteArray& bytes)
{
    Reply r;
    r.fault = Fault::Raw;
    r.body = bytes;
    return r;
}

QByteArray HttpStandIn::Request::header(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

// Tells a header sent with an empty value from one not sent; header() returns an empty array for
// both.
bool HttpStandIn::Request::hasHeader(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// "a=1+2&b&c=%2B" gives a as "1 2", b as an empty value and c as "+". Only the first "=" splits a
// field, so a value may hold more of them, and repeated names all stay in the list.
QList<QPair<QString, QString>> HttpStandIn::Request::decodeFields(const QByteArray& encoded)
{
    QList<QPair<QString, QString>> items;
    for (const QByteArray& field : encoded.split('&')) {
        if (field.isEmpty())
            continue;
        const int eq = field.indexOf('=');
        QByteArray name = eq < 0 ? field : field.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : field.mid(eq + 1);
        // Pluses go before percent-decoding; the other way round, a "+" sent as %2B would turn
        // into a blank.
        name.replace('+', ' ');
        value.replace('+', ' ');
        items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return items;
}

QList<QPair<QString, QString>> HttpStandIn::Request::queryItems() const
{
    return decodeFields(rawQuery);
}

QString HttpStandIn::Request::queryValue(const QString& name) const
{
    return lookUp(queryItems(), name);
}

QList<QPair<QString, QString>> HttpStandIn::Request::formItems() const
{
    return decodeFields(body);
}

QString HttpStandIn::Request::formValue(const QString& name) const
{
    return lookUp(formItems(), name);
}

HttpStandIn::HttpStandIn(QObject* parent)
    : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpStandIn::onNewConnection);
    // Port 0 lets the system pick a free port, which port() then reports.
    m_server->listen(QHostAddress::LocalHost, 0);
}

HttpStandIn::~HttpStandIn()
{
    stop();
}

void HttpStandIn::stop()
{
    m_server->close();
    // keys() is a copy, so the loop doesn't depend on the hash. Our handlers are cut off before
    // abort(), which would otherwise run the disconnected one and change m_buffers meanwhile; that
    // is why the socket is deleted here.
    for (QTcpSocket* socket : m_buffers.keys()) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    m_buffers.clear();
    m_stalled.clear();
}

bool HttpStandIn::isListening() const { return m_server->isListening(); }

quint16 HttpStandIn::port() const { return m_server->serverPort(); }

QUrl HttpStandIn::baseUrl() const { return QUrl(baseUrlText()); }

QString HttpStandIn::baseUrlText() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

// The text is joined straight to the port, so it must begin with a slash.
QUrl HttpStandIn::url(const QString& pathAndQuery) const
{
    return QUrl(baseUrlText() + pathAndQuery);
}

void HttpStandIn::route(const QByteArray& method, const QString& path, const Reply& reply)
{
    m_routes.insert(routeKey(method, path), [reply](const Request&) { return reply; });
}

void HttpStandIn::route(const QByteArray& method, const QString& path, const Handler& handler)
{
    m_routes.insert(routeKey(method, path), handler);
}

void HttpStandIn::routeSequence(const QByteArray& method, const QString& path, const QList<Reply>& replies)
{
    // An empty list leaves any route already set for this key in place.
    if (replies.isEmpty())
        return;
    // Copies of the handler share this counter, so the sequence has one position. With three
    // replies, the indexes used are 0, 1, 2, 2 and so on.
    auto next = std::make_shared<int>(0);
    m_routes.insert(routeKey(method, path), [replies, next](const Request&) {
        const Reply r = replies.at(qMin(*next, replies.size() - 1));
        ++*next;
        return r;
    });
}

void HttpStandIn::clearRoutes() { m_routes.clear(); }

HttpStandIn::Request HttpStandIn::lastRequest() const
{
    return m_requests.isEmpty() ? Request() : m_requests.last();
}

QList<HttpStandIn::Request> HttpStandIn::requestsTo(const QString& path) const
{
    QList<Request> found;
    for (const Request& r : m_requests) {
        if (r.path == path)
            found.append(r);
    }
    return found;
}

int HttpStandIn::openConnections() const { return m_buffers.size(); }

void HttpStandIn::onNewConnection()
{
    // One newConnection signal can stand for several waiting sockets, so all are taken.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // The pointer leaves both containers before the socket is deleted, so neither keeps a
        // dangling one.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            m_stalled.removeAll(socket);
            socket->deleteLater();
        });
    }
}

void HttpStandIn::readFrom(QTcpSocket* socket)
{
    // Without this check, operator[] below would enter a socket that is already gone into
    // m_buffers again.
    if (!m_buffers.contains(socket))
        return;
    QByteArray& buffer = m_buffers[socket];
    buffer.append(socket->readAll());
    // One request after another on a kept-alive connection.
    while (!m_stalled.contains(socket)) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        // An unfinished head stays in the buffer until more bytes arrive.
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        // trimmed() takes off the "\r" left by splitting at "\n"; value() yields an empty array
        // where a malformed line lacks a part.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Request request;
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        qint64 length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const int colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // Without the header this is 0 and the request has no body.
        length = request.header("Content-Length").toLongLong();
        // With the head ending at 100 and a length of 20, 124 bytes are needed; the 4 are the
        // blank line's. Exactly these are removed below, so the next request starts at the front.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, int(length));
        buffer.remove(0, headerEnd + 4 + int(length));

        // Split before decoding, so a %3F inside the path isn't taken for the start of the query.
        const int q = request.target.indexOf('?');
        const QByteArray rawPath = q < 0 ? request.target : request.target.left(q);
        request.rawQuery = q < 0 ? QByteArray() : request.target.mid(q + 1);
        request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(rawPath));

        m_requests.append(request);
        // The request is stored first, so the index is valid in the slot. A directly connected
        // slot runs before the route is looked up and can still change it.
        emit requestReceived(m_requests.size() - 1);
        answer(socket, request);
        // A drop runs the disconnected handler at once and removes the entry `buffer` refers to,
        // so the loop must end before touching it again.
        if (!m_buffers.contains(socket) || socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
}

void HttpStandIn::answer(QTcpSocket* socket, const Request& request)
{
    const auto it = m_routes.constFind(routeKey(request.method, request.path));
    const Reply reply = it != m_routes.constEnd() ? (*it)(request) : Reply::empty(404);

    switch (reply.fault) {
    case Fault::Stall:
        // From now on readFrom still gathers this socket's bytes but parses none, so its later
        // requests aren't recorded.
        m_stalled.append(socket);
        if (!reply.body.isEmpty())
            socket->write(reply.body);
        return;
    case Fault::Drop:
        socket->abort();
        return;
    case Fault::Raw:
        socket->write(reply.body);
        // Closes only after the pending bytes are written, unlike abort(), which discards them.
        socket->disconnectFromHost();
        return;
    case Fault::None:
    case Fault::Truncate:
        break;
    }

    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    // The size of the whole body, for HEAD and truncated replies too: a truncated body of 10 bytes
    // is announced as 10 and sent as 5.
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto& h : reply.headers)
        out += h.first + ": " + h.second + "\r\n";
    const bool close = request.header("Connection").toLower() == "close";
    out += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    out += "\r\n";
    if (reply.fault == Fault::Truncate) {
        socket->write(out + reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    // HEAD and empty replies have no body to spread out, so they take the plain way below.
    if (reply.paceMs > 0 && request.method.toUpper() != "HEAD" && !reply.body.isEmpty()) {
        socket->write(out);
        sendPaced(socket, reply.body, reply.paceMs, close);
        return;
    }
    if (request.method.toUpper() != "HEAD")
        out += reply.body;
    socket->write(out);
    if (close)
        socket->disconnectFromHost();
}

void HttpStandIn::sendPaced(QTcpSocket* socket, const QByteArray& body, int paceMs, bool close)
{
    const int pieces = 20;
    // Rounded up, so 20 pieces are the most: 100 bytes go out as 20 pieces of 5, 101 bytes as 17
    // of up to 6.
    const int piece = (body.size() + pieces - 1) / pieces;
    // Owned by the socket: a socket that goes away stops its sending.
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<int>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, piece, sent, close] {
        socket->write(body.mid(*sent, piece));
        *sent += piece;
        if (*sent < body.size())
            return;
        // deleteLater() waits for the event loop, so the timer is stopped first to rule out
        // another tick.
        timer->stop();
        timer->deleteLater();
        if (close)
            socket->disconnectFromHost();
    });
    // 1000 ms gives a tick every 50 ms; a pace below 20 would divide to 0 and is raised to 1.
    timer->start(qMax(1, paceMs / pieces));
}

QByteArray HttpStandIn::reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

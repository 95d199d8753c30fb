#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class QTcpServer;
class QTcpSocket;

// An HTTP/1.1 server on 127.0.0.1 (a free port) inside the test process,
// standing in for the maker's services. Replies come from a route table by
// method and path; every request is recorded.
//
//     HttpStandIn server;
//     server.route("GET", "/other/feedback.php", HttpStandIn::Reply{200, "{status:0}"});
//     ConfigFile::setValue("Server/ApiUrl", server.baseUrlText());
//     ... run the code under test, wait for requestReceived or its result ...
//     QCOMPARE(server.requests().first().query.queryItemValue("keMu"), ...);
//
// A request without a route gets 404 with an empty body. The server runs on
// the thread that created it, so the test must keep its event loop running
// (QTRY_*, QSignalSpy::wait) while a request is on its way.
class HttpStandIn : public QObject
{
    Q_OBJECT
public:
    enum class Fault {
        None,     // status, headers and body as given
        Stall,    // writes `body` as it is (nothing for stall()), then never
                  // ends; the connection stays open
        Drop,     // closes the connection without an answer (a client may
                  // then send the request once more, and see the drop again)
        Truncate, // announces the whole body, sends half of it, then closes
        Raw       // writes `body` as it is (no status line), then closes
    };

    struct Reply
    {
        Reply(int status = 200, const QByteArray& body = QByteArray())
            : status(status), body(body) {}

        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/html; charset=utf-8";
        Fault fault = Fault::None;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Above 0: a whole reply whose body goes out in 20 pieces spread
        // over about this many milliseconds, as from a slow line.
        int paceMs = 0;

        static Reply ok(const QByteArray& body) { return Reply{200, body}; }
        static Reply json(const QByteArray& body, int status = 200);
        static Reply empty(int status = 200) { return Reply{status, QByteArray()}; }
        // A 200 reply whose body is not what any parser expects.
        static Reply garbage();
        static Reply stall();
        // Raw bytes (say a status line, headers and part of a body), then a stall.
        static Reply stallAfter(const QByteArray& bytes);
        static Reply drop();
        static Reply truncated(const QByteArray& body);
        static Reply raw(const QByteArray& bytes);
    };

    struct Request
    {
        QByteArray method;
        QString path;           // decoded path, without the query
        QByteArray target;      // the request target as sent
        QByteArray rawQuery;    // after "?", as sent
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray header(const QByteArray& name) const;  // case-insensitive
        bool hasHeader(const QByteArray& name) const;
        // Query and form fields decoded as a web server does ("+" is a
        // blank, then percent-decoding as UTF-8); a missing field is null.
        QList<QPair<QString, QString>> queryItems() const;
        QString queryValue(const QString& name) const;
        // The body read as application/x-www-form-urlencoded.
        QList<QPair<QString, QString>> formItems() const;
        QString formValue(const QString& name) const;

        static QList<QPair<QString, QString>> decodeFields(const QByteArray& encoded);
    };

    using Handler = std::function<Reply(const Request&)>;

    explicit HttpStandIn(QObject* parent = nullptr);
    ~HttpStandIn() override;

    bool isListening() const;
    quint16 port() const;
    QUrl baseUrl() const;            // http://127.0.0.1:<port>
    QString baseUrlText() const;     // the same as a text for Config.ini
    QUrl url(const QString& pathAndQuery) const;

    // Method compared without case; later routes replace earlier ones.
    void route(const QByteArray& method, const QString& path, const Reply& reply);
    void route(const QByteArray& method, const QString& path, const Handler& handler);
    // Replies in turn; the last one repeats.
    void routeSequence(const QByteArray& method, const QString& path, const QList<Reply>& replies);
    void clearRoutes();

    const QList<Request>& requests() const { return m_requests; }
    int requestCount() const { return m_requests.size(); }
    Request lastRequest() const;
    QList<Request> requestsTo(const QString& path) const;
    void clearRequests() { m_requests.clear(); }

    // Connections currently open (stalled ones included).
    int openConnections() const;
    // A server stopped: it listens no more and ends every connection, so a
    // client is refused from then on.
    void stop();

signals:
    void requestReceived(int index);

private slots:
    void onNewConnection();

private:
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);
    static void sendPaced(QTcpSocket* socket, const QByteArray& body, int paceMs, bool close);
    static QByteArray reasonPhrase(int status);

    QTcpServer* m_server;
    QHash<QByteArray, Handler> m_routes;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QTcpSocket*> m_stalled;
    QList<Request> m_requests;
};

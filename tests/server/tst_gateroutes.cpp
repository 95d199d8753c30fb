#include "BodyLimits.h"
#include "RawClient.h"
#include "RequestHead.h"
#include "RequestLane.h"
#include "RequestPaths.h"

#include <QtTest>

#include <httplib.h>

#include <memory>
#include <thread>

// The gate decides by route before the router sees a request: which lane
// it waits in and how large a body it may send. Each spelling of a route
// that the router takes must be decided as the route, and the router
// itself, the HTTP library's, says which it takes.
class TstGateRoutes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void decidedOnTheRoutedPath_data();
    void decidedOnTheRoutedPath();

private:
    std::unique_ptr<httplib::Server> m_router;
    std::thread m_listening;
    int m_port = 0;
};

void TstGateRoutes::initTestCase()
{
    // The library's router with the server's routes, each answering its
    // name.
    m_router = std::make_unique<httplib::Server>();
    const auto named = [](const char* name) {
        return [name](const httplib::Request&, httplib::Response& res) { res.set_content(name, "text/plain"); };
    };
    m_router->Post(RequestPaths::kLogin, named("login"));
    m_router->Post(RequestPaths::kRecordUpload, named("upload"));
    m_router->Get(RequestPaths::kPing, named("ping"));
    m_port = m_router->bind_to_any_port("127.0.0.1");
    QVERIFY(m_port > 0);
    m_listening = std::thread([this] { m_router->listen_after_bind(); });
    QTRY_VERIFY(m_router->is_running());
}

void TstGateRoutes::cleanupTestCase()
{
    m_router->stop();
    if (m_listening.joinable())
        m_listening.join();
}

void TstGateRoutes::decidedOnTheRoutedPath_data()
{
    // A request line, and the route the router takes it for: "none" where
    // it answers 404, "refused" where it answers 400.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("route");

    QTest::newRow("login") << QByteArray("POST /client/login.php HTTP/1.1") << "login";
    // The lane was chosen on the raw path, the route on the decoded one: a
    // login spelled so waited for a check on a general worker.
    QTest::newRow("escaped letter") << QByteArray("POST /client/%6Cogin.php HTTP/1.1") << "login";
    QTest::newRow("escaped letter, lower hex") << QByteArray("POST /client/%6cogin.php HTTP/1.1") << "login";
    QTest::newRow("every letter escaped") << QByteArray("POST /%63%6C%69%65%6E%74/%6C%6F%67%69%6E.php HTTP/1.1")
                                          << "login";
    QTest::newRow("escaped as %u") << QByteArray("POST /client/%u006Cogin.php HTTP/1.1") << "login";
    QTest::newRow("escaped dot") << QByteArray("POST /client/login%2Ephp HTTP/1.1") << "login";
    // The router's routes are patterns: a dot is any character.
    QTest::newRow("any character for the dot") << QByteArray("POST /client/login_php HTTP/1.1") << "login";
    // Refused by the server before its routes, whatever the lane.
    QTest::newRow("escaped slash") << QByteArray("POST /client%2Flogin.php HTTP/1.1") << "login";
    QTest::newRow("query") << QByteArray("POST /client/login.php?mobi=1 HTTP/1.1") << "login";
    QTest::newRow("empty query") << QByteArray("POST /client/login.php? HTTP/1.1") << "login";
    QTest::newRow("fragment") << QByteArray("POST /client/login.php#top HTTP/1.1") << "login";
    QTest::newRow("query mark first") << QByteArray("POST ?/client/login.php HTTP/1.1") << "login";
    QTest::newRow("two spaces around") << QByteArray("POST  /client/login.php  HTTP/1.1") << "login";
    QTest::newRow("a tab after the target") << QByteArray("POST /client/login.php\t HTTP/1.1") << "login";
    QTest::newRow("HTTP/1.0") << QByteArray("POST /client/%6Cogin.php HTTP/1.0") << "login";
    QTest::newRow("upload") << QByteArray("POST /recInput.php HTTP/1.1") << "upload";
    QTest::newRow("upload, escaped letter") << QByteArray("POST /rec%49nput.php?x=1 HTTP/1.1") << "upload";
    QTest::newRow("ping, escaped letter") << QByteArray("GET /%70ing HTTP/1.1") << "ping";
    QTest::newRow("login asked with GET") << QByteArray("GET /client/%6Cogin.php HTTP/1.1") << "none";
    QTest::newRow("more after the route") << QByteArray("POST /client/login.phpx HTTP/1.1") << "none";
    QTest::newRow("an escaped NUL after it") << QByteArray("POST /client/login.php%00 HTTP/1.1") << "none";
    QTest::newRow("method in lower case") << QByteArray("post /client/login.php HTTP/1.1") << "refused";
    QTest::newRow("two queries") << QByteArray("POST /client/login.php?a?b HTTP/1.1") << "refused";
    QTest::newRow("a word after the version") << QByteArray("POST /client/login.php HTTP/1.1 x") << "refused";
    QTest::newRow("another version") << QByteArray("POST /client/login.php HTTP/2.0") << "refused";
}

void TstGateRoutes::decidedOnTheRoutedPath()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, route);

    // The router's answer.
    RawClient client(m_port, "127.0.0.1");
    QVERIFY(client.connected());
    QVERIFY(client.send(line + "\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    const QByteArray reply = client.reply();
    const int status = route == QLatin1String("none") ? 404 : route == QLatin1String("refused") ? 400 : 200;
    QCOMPARE(RawClient::status(reply), status);
    if (status == 200)
        QVERIFY2(reply.endsWith("\r\n\r\n" + route.toLatin1()), reply.constData());

    // The gate's.
    RequestHead head;
    QCOMPARE(head.parse((line + "\r\nHost: x\r\n\r\n").toStdString()), status != 400);
    if (status == 400)
        return;
    const BodyLimits limits(1 << 20);
    QCOMPARE(int(RequestLane::of(head.method(), head.path())),
             int(route == QLatin1String("login") ? RequestLane::PasswordCheck : RequestLane::General));
    QCOMPARE(limits.limitFor(head.method(), head.path()), route == QLatin1String("login")    ? BodyLimits::kLogin
                                                          : route == QLatin1String("upload") ? 1LL << 20
                                                                                             : BodyLimits::kOther);
}

QTEST_GUILESS_MAIN(TstGateRoutes)
#include "tst_gateroutes.moc"

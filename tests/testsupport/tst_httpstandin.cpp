#include <QtTest>

#include "HttpStandIn.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

// Lets a Reply be stored in a QVariant, which the "reply" column of faults_data() and QFETCH need.
Q_DECLARE_METATYPE(HttpStandIn::Reply)

class TestHttpStandIn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void routesAndRecordsRequests();
    void unroutedGets404();
    void faults_data();
    void faults();
    void stallNeverAnswers();
    void sequenceAndHandler();
    void keepAliveServesSeveralRequests();
    void pacedBodyArrivesWholeInPieces();

private:
    QNetworkReply* get(const QUrl& url);
    static bool waitFor(QNetworkReply* reply);
    QNetworkAccessManager m_manager;
};

void TestHttpStandIn::initTestCase()
{
    // A proxy set on the machine could otherwise take the requests meant for 127.0.0.1.
    m_manager.setProxy(QNetworkProxy::NoProxy);
}

QNetworkReply* TestHttpStandIn::get(const QUrl& url)
{
    return m_manager.get(QNetworkRequest(url));
}

bool TestHttpStandIn::waitFor(QNetworkReply* reply)
{
    // A reply may have finished while an earlier one was waited for. A spy made now would miss
    // that signal, wait the full 10 seconds and report a failure.
    if (reply->isFinished())
        return true;
    QSignalSpy finished(reply, &QNetworkReply::finished);
    return finished.wait(10000);
}

void TestHttpStandIn::routesAndRecordsRequests()
{
    HttpStandIn server;
    QVERIFY(server.isListening());
    QVERIFY(server.port() > 0);
    QCOMPARE(server.baseUrlText(), QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    server.route("POST", "/other/feedback.php", HttpStandIn::Reply{200, "{status:0}"});

    // The query mixes the encodings a form can use: %E5%BC%A0 is 张 in UTF-8, "+" is a blank and
    // %2B a real plus sign. Decoding must therefore turn "+" into a blank before it resolves the
    // percent sequences, or "a+b" would come out as "a b".
    QNetworkRequest request(server.url(QStringLiteral("/other/feedback.php?keMu=301&name=%E5%BC%A0+%E4%B8%89&x=a%2Bb")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    request.setRawHeader("tarnelct", "client");
    std::unique_ptr<QNetworkReply> reply(m_manager.post(request, QByteArray("content=%E5%A5%BD+%E9%A2%98&mobi=")));
    QVERIFY(waitFor(reply.get()));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(reply->readAll(), QByteArray("{status:0}"));

    QCOMPARE(server.requestCount(), 1);
    const HttpStandIn::Request r = server.lastRequest();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, QStringLiteral("/other/feedback.php"));
    QCOMPARE(r.queryValue(QStringLiteral("keMu")), QStringLiteral("301"));
    QCOMPARE(r.queryValue(QStringLiteral("name")), QStringLiteral("张 三"));
    QCOMPARE(r.queryValue(QStringLiteral("x")), QStringLiteral("a+b"));
    // Tests for null and not just for empty, since an empty string could also be the value of a
    // parameter sent as "missing=".
    QVERIFY(r.queryValue(QStringLiteral("missing")).isNull());
    // The header was sent in lower case, so this shows that the lookup ignores case.
    QCOMPARE(r.header("TARNELCT"), QByteArray("client"));
    QCOMPARE(r.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // The body is recorded as sent, still encoded; decoding happens in formValue().
    QCOMPARE(r.body, QByteArray("content=%E5%A5%BD+%E9%A2%98&mobi="));
    QCOMPARE(r.formValue(QStringLiteral("content")), QStringLiteral("好 题"));
    QCOMPARE(r.formValue(QStringLiteral("mobi")), QString(""));
    QCOMPARE(server.requestsTo(QStringLiteral("/other/feedback.php")).size(), 1);
}

void TestHttpStandIn::unroutedGets404()
{
    HttpStandIn server;
    server.route("POST", "/a", HttpStandIn::Reply::ok("x"));
    std::unique_ptr<QNetworkReply> reply(get(server.url(QStringLiteral("/a"))));  // wrong method
    QVERIFY(waitFor(reply.get()));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    QCOMPARE(reply->readAll(), QByteArray());
    // A request that no route takes is still recorded.
    QCOMPARE(server.requestCount(), 1);
}

void TestHttpStandIn::faults_data()
{
    QTest::addColumn<HttpStandIn::Reply>("reply");
    QTest::addColumn<int>("error");
    // A status of 0 means that no HTTP status arrived: the reply's attribute is then an invalid
    // QVariant, which toInt() turns into 0.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty body") << HttpStandIn::Reply::empty() << int(QNetworkReply::NoError) << 200 << QByteArray();
    QTest::newRow("garbage") << HttpStandIn::Reply::garbage() << int(QNetworkReply::NoError) << 200
                             << HttpStandIn::Reply::garbage().body;
    // An error status does not hide the body: the client reports the error and still hands over
    // "{}".
    QTest::newRow("server error") << HttpStandIn::Reply::json("{}", 500)
                                  << int(QNetworkReply::InternalServerError) << 500 << QByteArray("{}");
    QTest::newRow("dropped") << HttpStandIn::Reply::drop() << int(QNetworkReply::RemoteHostClosedError) << 0
                             << QByteArray();
    // Ten bytes are announced and five are sent, so the client already has status 200 and "01234"
    // when the connection ends.
    QTest::newRow("cut short") << HttpStandIn::Reply::truncated("0123456789")
                               << int(QNetworkReply::RemoteHostClosedError) << 200 << QByteArray("01234");
    // The text does not start with an HTTP status line, so the client gets neither a status nor a
    // body from it.
    QTest::newRow("not http") << HttpStandIn::Reply::raw("SSH-2.0-nonsense\r\n\r\n")
                              << int(QNetworkReply::RemoteHostClosedError) << 0 << QByteArray();
}

void TestHttpStandIn::faults()
{
    QFETCH(HttpStandIn::Reply, reply);
    QFETCH(int, error);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    HttpStandIn server;
    server.route("GET", "/v", reply);
    std::unique_ptr<QNetworkReply> r(get(server.url(QStringLiteral("/v"))));
    QVERIFY(waitFor(r.get()));
    // Only the cut-short row may end in two ways; there the announced length of 10 is more than
    // the 5 bytes expected. The other rows must give exactly the error listed, and status and body
    // are compared in both branches.
    if (reply.fault == HttpStandIn::Fault::Truncate && r->error() == QNetworkReply::NoError) {
        // The client may handle the close before it has read the half body
        // that came with it, and then takes the close for the end of the
        // body: no error, but fewer bytes than announced.
        QVERIFY(r->header(QNetworkRequest::ContentLengthHeader).toLongLong() > body.size());
    } else {
        QCOMPARE(int(r->error()), error);
    }
    QCOMPARE(r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    QCOMPARE(r->readAll(), body);
    // The client may send a request again once after a drop.
    QVERIFY(server.requestCount() >= 1);
}

void TestHttpStandIn::stallNeverAnswers()
{
    HttpStandIn server;
    server.route("GET", "/slow", HttpStandIn::Reply::stall());
    // Made before the request is sent, so the signal cannot be missed.
    QSignalSpy received(&server, &HttpStandIn::requestReceived);
    std::unique_ptr<QNetworkReply> r(get(server.url(QStringLiteral("/slow"))));
    QVERIFY(received.wait(10000));
    // The request has arrived; let the loop run past the point of an answer.
    QCoreApplication::processEvents();
    QVERIFY(!r->isFinished());
    // The connection is still open, which tells a stalled reply from a dropped one.
    QCOMPARE(server.openConnections(), 1);
    // abort() finishes the reply at once, so the error can be read without another wait.
    r->abort();
    QCOMPARE(r->error(), QNetworkReply::OperationCanceledError);
}

void TestHttpStandIn::sequenceAndHandler()
{
    HttpStandIn server;
    // Two replies are given and three requests follow: the first gets the 503, the second
    // "second", and the third shows that the last reply is repeated.
    server.routeSequence("GET", "/seq", {HttpStandIn::Reply::empty(503), HttpStandIn::Reply::ok("second")});
    // A handler builds its reply from the request. The value %E9%A2%98 must be decoded to 题 and
    // then come back as the same UTF-8 bytes.
    server.route("GET", "/echo", [](const HttpStandIn::Request& r) {
        return HttpStandIn::Reply::ok(r.queryValue(QStringLiteral("v")).toUtf8());
    });
    std::unique_ptr<QNetworkReply> first(get(server.url(QStringLiteral("/seq"))));
    QVERIFY(waitFor(first.get()));
    QVERIFY(first->error() != QNetworkReply::NoError);
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<QNetworkReply> next(get(server.url(QStringLiteral("/seq"))));
        QVERIFY(waitFor(next.get()));
        QCOMPARE(next->readAll(), QByteArray("second"));
    }
    std::unique_ptr<QNetworkReply> echo(get(server.url(QStringLiteral("/echo?v=%E9%A2%98"))));
    QVERIFY(waitFor(echo.get()));
    QCOMPARE(QString::fromUtf8(echo->readAll()), QStringLiteral("题"));
}

void TestHttpStandIn::keepAliveServesSeveralRequests()
{
    HttpStandIn server;
    server.route("GET", "/n", HttpStandIn::Reply::ok("n"));
    // The ten requests are queued before the first wait. Qt opens no more than six connections to
    // one host at a time, so some requests have to wait until a connection is free.
    std::vector<std::unique_ptr<QNetworkReply>> replies;
    for (int i = 0; i < 10; ++i)
        replies.emplace_back(get(server.url(QStringLiteral("/n?i=%1").arg(i))));
    for (auto& r : replies) {
        QVERIFY(waitFor(r.get()));
        QCOMPARE(r->readAll(), QByteArray("n"));
    }
    QCOMPARE(server.requestCount(), 10);
    // A count of ten would also hold if one request were recorded twice and another lost. Ten
    // different values of i rule that out.
    QSet<QString> seen;
    for (const auto& r : server.requests())
        seen.insert(r.queryValue(QStringLiteral("i")));
    QCOMPARE(seen.size(), 10);
}

void TestHttpStandIn::pacedBodyArrivesWholeInPieces()
{
    HttpStandIn server;
    const QByteArray body(1000, 'p');
    HttpStandIn::Reply reply = HttpStandIn::Reply::ok(body);
    reply.paceMs = 400;
    server.route("GET", "/slow", reply);
    std::unique_ptr<QNetworkReply> r(get(server.url(QStringLiteral("/slow"))));
    // Connecting after get() loses nothing, as the data arrives only once waitFor() runs the event
    // loop.
    QSignalSpy progress(r.get(), &QNetworkReply::downloadProgress);
    QVERIFY(waitFor(r.get()));
    QCOMPARE(r->error(), QNetworkReply::NoError);
    QCOMPARE(r->readAll(), body);
    // More than two progress signals show that the body came in parts, while the comparison above
    // shows that none of its 1000 bytes was lost.
    QVERIFY(progress.size() > 2);
    // The connection stays usable afterwards.
    server.route("GET", "/n", HttpStandIn::Reply::ok("n"));
    // Bytes left over from the paced body, or a wrong end to it, would spoil this reply if it came
    // over the same connection.
    std::unique_ptr<QNetworkReply> next(get(server.url(QStringLiteral("/n"))));
    QVERIFY(waitFor(next.get()));
    QCOMPARE(next->readAll(), QByteArray("n"));
}

// Network and event loop need only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestHttpStandIn)
#include "tst_httpstandin.moc"

#include "DownloadWatch.h"
#include "HttpStandIn.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QtTest>

using Reply = HttpStandIn::Reply;
Q_DECLARE_METATYPE(HttpStandIn::Reply)

class TestDownloadWatch : public QObject
{
    Q_OBJECT
private slots:
    void everyDownloadEnds_data();
    void everyDownloadEnds();
};

void TestDownloadWatch::everyDownloadEnds_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<int>("expected");

    const QByteArray body(4000, 'x');
    const qint64 cap = DownloadWatch::kMaxBytes;
    QTest::newRow("whole") << Reply::ok(body) << cap << int(QNetworkReply::NoError);
    QTest::newRow("no answer at all") << Reply::stall() << cap << int(QNetworkReply::TimeoutError);
    QTest::newRow("cut short") << Reply::truncated(body) << cap << int(QNetworkReply::RemoteHostClosedError);
    QTest::newRow("over the cap") << Reply::ok(body) << qint64(1000) << int(QNetworkReply::ProtocolFailure);
    // Only two body bytes are sent, far below the cap of 1000000, so the refusal has to rest on
    // the announced length of 99999999999.
    Reply huge = Reply::raw("HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\nxx");
    QTest::newRow("announces more than the cap") << huge << qint64(1000000) << int(QNetworkReply::ProtocolFailure);
    // Headers and two bytes of a large body, then nothing: the connection stays open.
    QTest::newRow("stalls after two bytes")
        << Reply::stallAfter("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nxx") << cap
        << int(QNetworkReply::TimeoutError);
}

void TestDownloadWatch::everyDownloadEnds()
{
    QFETCH(Reply, reply);
    QFETCH(qint64, cap);
    QFETCH(int, expected);

    HttpStandIn server;
    QVERIFY(server.isListening());
    server.route("GET", "/p.zip", reply);
    QNetworkAccessManager manager;
    QNetworkReply* r = manager.get(QNetworkRequest(server.url(QStringLiteral("/p.zip"))));
    auto* watch = new DownloadWatch(r, 300, cap);
    QCOMPARE(DownloadWatch::of(r), watch);
    QSignalSpy errors(r, &QNetworkReply::errorOccurred);
    qint64 received = 0;
    // Reading takes the bytes out of the reply, so they are added up here as they arrive.
    connect(r, &QNetworkReply::readyRead, this, [&] { received += r->readAll().size(); });
    QSignalSpy finished(r, &QNetworkReply::finished);
    QVERIFY(finished.wait(20000));
    // A reply that was aborted is closed and cannot be read; an open one may still hold bytes that
    // came after the last readyRead.
    if (r->isOpen())
        received += r->readAll().size();
    QCOMPARE(int(watch->finishedError(received)), expected);
    // The error the reply reports is translated into the same reason.
    if (!errors.isEmpty() && expected != int(QNetworkReply::RemoteHostClosedError))
        QCOMPARE(int(watch->error(errors.first().at(0).value<QNetworkReply::NetworkError>())), expected);
    delete r;
}

QTEST_GUILESS_MAIN(TestDownloadWatch)
#include "tst_downloadwatch.moc"

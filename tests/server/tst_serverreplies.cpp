#include "RawClient.h"
#include "ServerContext.h"
#include "ServerFixture.h"
#include "StandardErrorKept.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <netinet/in.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace {

int localPort(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// What the server's end of the connection from `clientPort` still holds
// that its client has not acknowledged: the server runs in this process.
long long serverUnacknowledged(int serverPort, int clientPort)
{
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
        const int fd = name.toInt();
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET
            || ntohs(peer.sin_port) != clientPort || localPort(fd) != serverPort)
            continue;
        int unacknowledged = 0;
        return ::ioctl(fd, SIOCOUTQ, &unacknowledged) == 0 ? unacknowledged : -1;
    }
    return -1;
}

} // namespace

// Replies as their clients take them: the log says 200 only once the last
// byte is taken.
class TstServerReplies : public QObject
{
    Q_OBJECT

private slots:
    void loggedWhenTaken_data();
    void loggedWhenTaken();
};

void TstServerReplies::loggedWhenTaken_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QByteArray>("logged");

    QTest::newRow("taken whole") << "reads" << QByteArray("GET (package) 200 ");
    // Its last bytes were still in the socket when the reply was logged
    // 200, and the client never took them.
    QTest::newRow("reset with its end in the socket") << "resets" << QByteArray("GET (package) failed ");
    // Held while its end waits, as any reply at its client's pace: below
    // the slowest one it is cut.
    QTest::newRow("stalled with its end in the socket") << "stalls" << QByteArray("GET (package) failed ");
}

void TstServerReplies::loggedWhenTaken()
{
    QFETCH(QString, client);
    QFETCH(QByteArray, logged);

    StandardErrorKept log;
    const bool stalls = client == QLatin1String("stalls");
    ServerSettings settings = ServerFixture::settings();
    // The slowest pace judged within seconds, where the reader stalls.
    // Elsewhere the client takes the reply when the test is ready: no pace
    // of the server's may cut it while a loaded machine puts it in flight.
    settings.ioTimeoutSeconds = stalls ? 1 : 3600;
    ServerFixture server(settings);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QDir().mkpath(server.context().settings.packageDir());
    QFile package(server.context().settings.packageDir() + QStringLiteral("/large.zip"));
    QVERIFY(package.open(QIODevice::WriteOnly));
    // Less than the sockets hold between them, more than the client's
    // buffer.
    const QByteArray content(400 * 1024, 'z');
    package.write(content);
    package.close();
    auto reader = std::make_unique<RawClient>(server.port(), "127.0.0.1", 4096);
    QVERIFY(reader->send(RawClient::head("GET", "/large.zip")));
    // All of it has left the server: in its socket or the client's.
    const int port = localPort(reader->fd());
    const auto inFlight = [&] {
        int received = 0;
        ::ioctl(reader->fd(), FIONREAD, &received);
        return serverUnacknowledged(server.port(), port) + received;
    };
    const auto headSize = [&] {
        char start[2048];
        const ssize_t n = ::recv(reader->fd(), start, sizeof start, MSG_PEEK | MSG_DONTWAIT);
        const int end = QByteArray(start, int(std::max<ssize_t>(n, 0))).indexOf("\r\n\r\n");
        return end < 0 ? -1 : end + 4;
    };
    QTRY_VERIFY_WITH_TIMEOUT(headSize() > 0, 30000);
    // A stalled reader's reply may be cut meanwhile on a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(inFlight() == headSize() + content.size() || (stalls && log.text().contains(logged)),
                             stalls ? 30000 : 300000);
    QVERIFY(stalls || !log.text().contains("GET (package)"));
    const bool reads = client == QLatin1String("reads");
    if (reads) {
        QCOMPARE(RawClient::status(reader->reply(30000)), 200);
    } else if (client == QLatin1String("resets")) {
        const linger reset{1, 0};
        ::setsockopt(reader->fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        reader.reset();
    }
    QTRY_VERIFY2_WITH_TIMEOUT(log.text().contains(logged), log.text().constData(), 60000);
    QVERIFY(!log.text().contains(reads ? "GET (package) failed" : "GET (package) 200"));
}

QTEST_GUILESS_MAIN(TstServerReplies)
#include "tst_serverreplies.moc"

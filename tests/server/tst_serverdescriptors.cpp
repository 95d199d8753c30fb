#include "OwnedProcess.h"
#include "RawClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

const char kPhone[] = "13800000001";

// Clients that send half a head, reset after a moment and connect again at
// once, from many addresses, until told to stop.
class ReconnectFlood
{
public:
    ReconnectFlood(int port, int sockets, int threads)
    {
        for (int t = 0; t < threads; ++t)
            m_threads.emplace_back([this, port, sockets, t] { run(port, sockets, t); });
    }
    ~ReconnectFlood()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }
    long long connections() const { return m_connections; }

private:
    struct Held
    {
        int fd = -1;
        std::chrono::steady_clock::time_point until;
    };

    void run(int port, int sockets, int thread)
    {
        std::mt19937 random(unsigned(thread + 1));
        std::uniform_int_distribution<int> holdMs(0, 20);
        std::vector<Held> held(static_cast<size_t>(sockets));
        static const char kHalf[] = "GET /ping HTTP/1.1\r\nHost: x\r\nX-Half: ";
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(quint16(port));
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        while (!m_stop) {
            for (size_t i = 0; i < held.size() && !m_stop; ++i) {
                Held& h = held[i];
                const auto now = std::chrono::steady_clock::now();
                if (h.fd >= 0 && now < h.until)
                    continue;
                if (h.fd >= 0) {
                    const linger reset{1, 0};
                    ::setsockopt(h.fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                    ::close(h.fd);
                }
                h.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                // A listen queue that is full is not waited for long.
                const timeval wait{0, 200 * 1000};
                ::setsockopt(h.fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
                sockaddr_in source{};
                source.sin_family = AF_INET;
                source.sin_addr.s_addr = htonl(0x7f000000u | (uint32_t(10 + thread) << 16) | uint32_t(1 + i % 250));
                if (::bind(h.fd, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0
                    && ::connect(h.fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0) {
                    ::send(h.fd, kHalf, sizeof kHalf - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                    ++m_connections;
                }
                h.until = now + std::chrono::milliseconds(holdMs(random));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (Held& h : held)
            if (h.fd >= 0)
                ::close(h.fd);
    }

    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_connections{0};
    std::vector<std::thread> m_threads;
};

} // namespace

// kestrova-server under a low limit on open files: what it holds beyond
// its connections leaves the store its files.
class TstServerDescriptors : public QObject
{
    Q_OBJECT

private slots:
    void storeOpensUnderReconnectFlood();
    void burstPastTheAcceptedBoundIsServed();
    void stalledPackageReadersHoldNoSpoolFile();

private:
    // Starts the server in `data` under a limit of 256 open files, which
    // leaves its spool 20 files; its port. `limits`: more lines of [Limits].
    static int startUnderLowLimit(OwnedProcess& server, const QTemporaryDir& data, QByteArray& said,
                                  const QByteArray& limits = QByteArray());
};

int TstServerDescriptors::startUnderLowLimit(OwnedProcess& server, const QTemporaryDir& data, QByteArray& said,
                                             const QByteArray& limits)
{
    QFile config(data.filePath(QStringLiteral("server.ini")));
    if (!config.open(QIODevice::WriteOnly))
        return 0;
    config.write("[Limits]\nWorkers=4\n" + limits
                 + "[Accounts]\nHashStrength=minimum\n[Records]\nAllowUnauthenticated=1\n");
    config.close();
    // The limit is the server's alone: its shell lowers it, soft and hard.
    server.setReadChannel(QProcess::StandardError);
    server.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("ulimit -n 256 && exec \"$0\" \"$@\""),
                  QStringLiteral(KESTROVA_SERVER_PROGRAM), QStringLiteral("--config"), config.fileName(),
                  QStringLiteral("--data"), data.path(), QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")});
    static const QRegularExpression served(QStringLiteral("127\\.0\\.0\\.1:(\\d+) 上服务"));
    while (server.waitForReadyRead(30000)) {
        said += server.readAllStandardError();
        const QRegularExpressionMatch m = served.match(QString::fromUtf8(said));
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    return 0;
}

void TstServerDescriptors::storeOpensUnderReconnectFlood()
{
    // The flood's own sockets.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    QVERIFY(files.rlim_cur >= 1024);

    QTemporaryDir data;
    OwnedProcess server;
    QByteArray said;
    const int port = startUnderLowLimit(server, data, said);
    QVERIFY2(port > 0, said.constData());

    // Every worker meets the store for the first time under the flood.
    const ReconnectFlood flood(port, 200, 3);
    QTRY_VERIFY_WITH_TIMEOUT(flood.connections() > 2000, 60000);
    const QByteArray document = "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><Table Table_Name=\"tQueLog\">"
                                "<TableDataList id=\"1\"><queId>7</queId><type>001</type><userStatus>3</userStatus>"
                                "<userAnswer>A</userAnswer><userTimer>2024-03-05 07:08:09:045</userTimer>"
                                "<userNote></userNote><userFav>0</userFav></TableDataList></Table></root>";
    const QByteArray body = "type=client&macId=mac-1&keMu=301&mobi=" + QByteArray(kPhone) + "&IDCard=&data="
                            + document.toPercentEncoding();
    const QByteArray request =
        RawClient::head("POST", "/recInput.php",
                        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                            + QByteArray::number(body.size()) + "\r\n")
        + body;
    // Each upload on a connection of its own, again when the full table
    // turned it away; answered by the store every time.
    for (int upload = 0; upload < 12; ++upload) {
        QByteArray reply;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            RawClient client(port, "127.0.0.1");
            reply = client.connected() && client.send(request) ? client.reply(30000) : QByteArray();
            if (RawClient::status(reply) != 0 && !reply.endsWith("\r\n\r\n"))
                break;
            // Its log, so that the pipe never fills.
            server.waitForReadyRead(0);
            said += server.readAllStandardError();
        }
        QVERIFY2(RawClient::status(reply) == 200, reply.constData());
    }
    server.waitForReadyRead(1000);
    said += server.readAllStandardError();
    QVERIFY2(!said.contains("storage:"), said.right(2000).constData());
    server.kill();
    server.waitForFinished(10000);
}

void TstServerDescriptors::burstPastTheAcceptedBoundIsServed()
{
    QTemporaryDir data;
    OwnedProcess server;
    QByteArray said;
    const int port = startUnderLowLimit(server, data, said);
    QVERIFY2(port > 0, said.constData());

    // Far more at once than the few accepted sockets the loop may leave
    // untaken under this limit, and fewer than its table holds: those it
    // has not taken yet wait their turn. They were refused at once, and a
    // class arriving together saw 503s with the table half empty.
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 100; ++i) {
        clients.push_back(std::make_unique<RawClient>(port, "127.0.0.1"));
        QVERIFY(clients.back()->connected());
    }
    for (auto& client : clients)
        QVERIFY(client->send(RawClient::head("GET", "/ping")));
    for (auto& client : clients) {
        const QByteArray reply = client->reply(30000);
        QVERIFY2(RawClient::status(reply) == 200, reply.constData());
    }
    server.kill();
    server.waitForFinished(10000);
}

void TstServerDescriptors::stalledPackageReadersHoldNoSpoolFile()
{
    // Each reader of a package held a spool file of its own for as long
    // as it read: readers that never read spent the spool's bound, and
    // every other download was answered 503.
    QTemporaryDir data;
    const QString packages = data.filePath(QStringLiteral("packages"));
    QVERIFY(QDir().mkpath(packages));
    // More than the sockets hold between them: a stalled reader's reply
    // stays unfinished.
    const auto publish = [&](const QString& name, const QByteArray& bytes) {
        QFile made(packages + QStringLiteral("/.") + name);
        const bool written = made.open(QIODevice::WriteOnly) && made.write(bytes) == bytes.size() && made.flush();
        made.close();
        // As a publish does: the new file is renamed over the old one.
        return written && ::rename(QFile::encodeName(made.fileName()).constData(),
                                   QFile::encodeName(packages + QLatin1Char('/') + name).constData())
                              == 0;
    };
    QByteArray old(8 << 20, '\0');
    for (int i = 0; i < old.size(); ++i)
        old[i] = char('a' + (i / 4096) % 26);
    const QByteArray oldSignature = "b2xkIHNpZ25hdHVyZQ==\n";
    QVERIFY(publish(QStringLiteral("v1.002.zip"), old));
    QVERIFY(publish(QStringLiteral("v1.002.zip.sig"), oldSignature));

    OwnedProcess server;
    QByteArray said;
    // The sweep would cut the stalled readers after its time: it is set
    // past this test's.
    const int port = startUnderLowLimit(server, data, said, "IoTimeoutSeconds=600\n");
    QVERIFY2(port > 0, said.constData());

    // More stalled readers than the spool has files, from a few addresses.
    const char* const addresses[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    std::vector<std::unique_ptr<RawClient>> stalled;
    for (int i = 0; i < 30; ++i) {
        stalled.push_back(std::make_unique<RawClient>(port, addresses[i % 3], 4096));
        QVERIFY(stalled.back()->connected());
        QVERIFY(stalled.back()->send(RawClient::head("GET", "/v1.002.zip")));
        QVERIFY(stalled.back()->replying(30000));
        char start[12];
        const ssize_t n = ::recv(stalled.back()->fd(), start, sizeof start, MSG_PEEK);
        QCOMPARE(RawClient::status(QByteArray(start, int(std::max<ssize_t>(n, 0)))), 200);
    }

    // A new release published meanwhile: the stalled readers keep the old
    // one, a newcomer gets the new one and its signature, whole.
    QByteArray fresh(old.size() + 1000, '\0');
    for (int i = 0; i < fresh.size(); ++i)
        fresh[i] = char('A' + (i / 1000) % 26);
    const QByteArray freshSignature = "bmV3IHNpZ25hdHVyZQ==\n";
    QVERIFY(publish(QStringLiteral("v1.002.zip"), fresh));
    QVERIFY(publish(QStringLiteral("v1.002.zip.sig"), freshSignature));
    const auto download = [port](const QByteArray& path) {
        RawClient newcomer(port, "127.0.0.9");
        return newcomer.send(RawClient::head("GET", path)) ? newcomer.reply(60000) : QByteArray();
    };
    const QByteArray package = download("/v1.002.zip");
    QCOMPARE(RawClient::status(package), 200);
    QVERIFY(package.endsWith("\r\n\r\n" + fresh));
    const QByteArray signature = download("/v1.002.zip.sig");
    QCOMPARE(RawClient::status(signature), 200);
    QVERIFY(signature.endsWith("\r\n\r\n" + freshSignature));

    // A reader of the old release, stalled until now, reads it to its end.
    const QByteArray resumed = stalled.front()->reply(60000);
    QCOMPARE(RawClient::status(resumed), 200);
    QVERIFY(resumed.contains("Content-Length: " + QByteArray::number(old.size()) + "\r\n"));
    QVERIFY(resumed.endsWith("\r\n\r\n" + old));
    server.kill();
    server.waitForFinished(10000);
}

QTEST_GUILESS_MAIN(TstServerDescriptors)
#include "tst_serverdescriptors.moc"

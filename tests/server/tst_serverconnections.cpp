#include "ByteQueue.h"
#include "ChunkedBody.h"
#include "ClientStream.h"
#include "ConnectionGate.h"
#include "RawClient.h"
#include "ReplySpool.h"
#include "RequestHead.h"
#include "ServerContext.h"
#include "ServerFixture.h"
#include "SharedFile.h"
#include "StandardErrorKept.h"
#include "TrustedProxies.h"
#include "WorkerPool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QtTest>

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {

const char kPhone[] = "13800000001";

using Raw = RawClient;

QByteArray head(const QByteArray& method, const QByteArray& path, const QByteArray& extra = QByteArray())
{
    return RawClient::head(method, path, extra);
}

// How many of `clients` have been answered (or closed) by the server.
int turnedAway(const std::vector<std::unique_ptr<RawClient>>& clients)
{
    int n = 0;
    for (auto& r : clients)
        n += r->replying(0);
    return n;
}

// The status of a ping on a new connection from `from`.
int pingFrom(int port, const char* from)
{
    RawClient r(port, from);
    return r.send(RawClient::head("GET", "/ping")) ? RawClient::status(r.reply(30000)) : 0;
}

// The status of the reply `r` has begun to receive within `ms`, read
// without taking any of it: a reader that never reads.
int peekedStatus(RawClient& r, int ms)
{
    if (!r.replying(ms))
        return 0;
    char start[12];
    const ssize_t n = ::recv(r.fd(), start, sizeof start, MSG_PEEK);
    return n == ssize_t(sizeof start) ? RawClient::status(QByteArray(start, int(n))) : 0;
}

QByteArray chunkedBody(int total)
{
    QByteArray body;
    for (int sent = 0; sent < total; sent += 4096)
        body += "1000\r\n" + QByteArray(4096, 'a') + "\r\n";
    return body + "0\r\n\r\n";
}

// A gate whose one route writes a reply of `pieces` pieces of 64 KiB: the
// first four at once, the rest once the test lets it go on, until a write
// fails. Its client is the other end of a socket pair.
class WritingGate
{
public:
    static const int kPiece = 64 * 1024;

    WritingGate(int pieces, long long spoolBytes) : m_pieces(pieces)
    {
        ConnectionGate::Limits limits;
        limits.workers = 2;
        limits.spoolFolder = m_folder.path().toStdString();
        limits.spoolBytes = spoolBytes;
        m_gate = std::make_unique<ConnectionGate>(limits, nullptr, [this](ClientStream& stream, bool, bool&) {
            return serve(stream);
        });
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        m_client = ends[1];
        ::fcntl(m_client, F_SETFL, O_NONBLOCK);
        m_gate->admit(ends[0]);
        const QByteArray request = RawClient::head("GET", "/getRec.php");
        [[maybe_unused]] const ssize_t n = ::send(m_client, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    }
    ~WritingGate()
    {
        goOn();
        m_gate.reset();
        if (m_client >= 0)
            ::close(m_client);
    }

    void goOn()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_goOn = true;
        m_changed.notify_all();
    }
    // What the client has received so far.
    const QByteArray& received()
    {
        char buffer[65536];
        ssize_t n;
        while (m_client >= 0 && (n = ::recv(m_client, buffer, sizeof buffer, 0)) > 0)
            m_received.append(buffer, int(n));
        return m_received;
    }
    void leave()
    {
        ::close(m_client);
        m_client = -1;
    }
    long long whole() const { return (long long)m_pieces * kPiece; }
    QByteArray expected() const
    {
        QByteArray all = head();
        for (int i = 0; i < m_pieces; ++i)
            all += QByteArray(kPiece, char('a' + i % 26));
        return all;
    }

    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
    std::atomic<long long> written{0};

private:
    QByteArray head() const { return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(whole()) + "\r\n\r\n"; }
    bool serve(ClientStream& stream)
    {
        const QByteArray h = head();
        bool ok = stream.write(h.constData(), size_t(h.size())) > 0;
        for (int i = 0; ok && i < m_pieces; ++i) {
            if (i == 4) {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_goOn; });
            }
            const QByteArray piece(kPiece, char('a' + i % 26));
            ok = stream.write(piece.constData(), size_t(piece.size())) > 0;
            if (ok)
                written += kPiece;
        }
        failed = !ok;
        done = true;
        return ok;
    }

    const int m_pieces;
    QTemporaryDir m_folder;
    std::unique_ptr<ConnectionGate> m_gate;
    int m_client = -1;
    QByteArray m_received;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_goOn = false;
};

} // namespace

// The connections of kestrova-server: bodies, slow clients, one address
// for many, proxies and what the replies' heads say. The same on every
// store: SQLite only.
class TstServerConnections : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void chunkedFraming_data();
    void chunkedFraming();
    void headFraming_data();
    void headFraming();
    void forwardedClient_data();
    void forwardedClient();
    void replySpoolKeepsOrderAndBound();
    void replySpoolFilesOnlyTheBacklog();
    void replySpoolLeavesFilesToPackages();
    void unkeptReplyNeverAWhole200_data();
    void unkeptReplyNeverAWhole200();
    void replyLeavesWhileWritten();
    void goneClientStopsTheWriter();
    void workerGoesToTheFewest_data();
    void workerGoesToTheFewest();

    void bodyBoundByItsRoute_data();
    void bodyBoundByItsRoute();
    void bodiesOverTheBudgetRefused();
    void slowClientsHoldNoWorker_data();
    void slowClientsHoldNoWorker();
    void replyCutOnlyBelowTheSlowestPace_data();
    void replyCutOnlyBelowTheSlowestPace();
    void unfinishedHeadsBounded();
    void headsInPiecesOutlastRenewedOnes_data();
    void headsInPiecesOutlastRenewedOnes();
    void fullTableGivesWayToFewest_data();
    void fullTableGivesWayToFewest();
    void fullTableKeepsAClassConnected();
    void fullTableOfKeptOpenLetsNewcomersIn();
    void downloadsCountUntilTaken();
    void stalledDownloadsGiveWay();
    void idleTlsSessionsBounded();
    void manyClientsBehindOneAddress();
    void proxyNamesItsClients();
    void replyHeadsSayTheTruth_data();
    void replyHeadsSayTheTruth();

private:
    void startServer(const ServerSettings& s);
    std::unique_ptr<ServerFixture> m_server;
};

void TstServerConnections::startServer(const ServerSettings& s)
{
    m_server = std::make_unique<ServerFixture>(s);
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
}

void TstServerConnections::cleanup()
{
    m_server.reset();
}

void TstServerConnections::chunkedFraming_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("bodyBytes");
    QTest::addColumn<int>("carried");

    const int more = ChunkedBody::More;
    const int done = ChunkedBody::Done;
    const int bad = ChunkedBody::Malformed;
    QTest::newRow("two chunks, then the next request") << QByteArray("3\r\nabc\r\nA\r\n0123456789\r\n0\r\n\r\nGET /") << done << 28 << 13;
    QTest::newRow("extension and trailer") << QByteArray("3;x=y\r\nabc\r\n0\r\nT: 1\r\n\r\n") << done << 23 << 3;
    QTest::newRow("not yet ended") << QByteArray("3\r\nabc\r\n0\r\n") << more << 11 << 3;
    QTest::newRow("no size") << QByteArray("\r\nabc\r\n") << bad << 0 << 0;
    QTest::newRow("data longer than its size") << QByteArray("3\r\nabcd\r\n0\r\n\r\n") << bad << 0 << 3;
    QTest::newRow("bare line feeds") << QByteArray("3\nabc\n0\n\n") << bad << 0 << 0;
    QTest::newRow("a size past any limit") << QByteArray("10000000000000000\r\n") << bad << 0 << 0;
}

void TstServerConnections::chunkedFraming()
{
    QFETCH(QByteArray, wire);
    QFETCH(int, state);
    QFETCH(int, bodyBytes);
    QFETCH(int, carried);

    // Fed a byte at a time, as a slow client sends it, and whole.
    for (const bool bytewise : {true, false}) {
        ChunkedBody body;
        int used = 0;
        if (bytewise) {
            for (int i = 0; i < wire.size() && body.state() == ChunkedBody::More; ++i)
                used += int(body.feed(wire.constData() + i, 1));
        } else {
            used = int(body.feed(wire.constData(), size_t(wire.size())));
        }
        QCOMPARE(int(body.state()), state);
        if (state != ChunkedBody::Malformed)
            QCOMPARE(used, bodyBytes);
        QCOMPARE(int(body.carried()), carried);
    }
}

void TstServerConnections::headFraming_data()
{
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<int>("framing");
    QTest::addColumn<int>("length");

    QTest::newRow("length") << QByteArray("Content-Length: 12\r\n") << int(RequestHead::Length) << 12;
    QTest::newRow("zero length") << QByteArray("Content-Length: 0\r\n") << int(RequestHead::NoBody) << 0;
    QTest::newRow("chunked") << QByteArray("Transfer-Encoding: Chunked\r\n") << int(RequestHead::Chunked) << 0;
    // Where two readers could disagree about the body's end, the request
    // is not served at all.
    QTest::newRow("both framings") << QByteArray("Content-Length: 5\r\nTransfer-Encoding: chunked\r\n")
                                   << int(RequestHead::Invalid) << 5;
    QTest::newRow("two lengths") << QByteArray("Content-Length: 5\r\nContent-Length: 6\r\n") << int(RequestHead::Invalid) << 6;
    QTest::newRow("a coding the library cannot read") << QByteArray("Transfer-Encoding: gzip, chunked\r\n")
                                                      << int(RequestHead::Invalid) << 0;
    QTest::newRow("a signed length") << QByteArray("Content-Length: -1\r\n") << int(RequestHead::Invalid) << 0;
}

void TstServerConnections::headFraming()
{
    QFETCH(QByteArray, headers);
    QFETCH(int, framing);
    QFETCH(int, length);

    const std::string bytes = head("POST", "/recInput.php?x=1", headers).toStdString();
    QCOMPARE(RequestHead::end(bytes + "rest"), bytes.size());
    RequestHead parsed;
    QVERIFY(parsed.parse(bytes));
    QCOMPARE(parsed.path(), std::string("/recInput.php"));
    QCOMPARE(int(parsed.framing()), framing);
    if (framing != RequestHead::Invalid)
        QCOMPARE(int(parsed.length()), length);
}

void TstServerConnections::forwardedClient_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QStringList>("forwardedFor");
    QTest::addColumn<QString>("client");

    // The proxies named: 10.0.0.1 and 10.0.0.2.
    QTest::newRow("through the proxy") << "10.0.0.1" << QStringList{"203.0.113.5"} << "203.0.113.5";
    QTest::newRow("a client's own claim before the proxy's")
        << "10.0.0.1" << QStringList{"198.51.100.1, 203.0.113.5"} << "203.0.113.5";
    QTest::newRow("through two proxies") << "10.0.0.1" << QStringList{"203.0.113.5, 10.0.0.2"} << "203.0.113.5";
    QTest::newRow("headers in order") << "10.0.0.1" << QStringList{"198.51.100.1", "203.0.113.5"} << "203.0.113.5";
    QTest::newRow("from anyone else, never") << "192.0.2.9" << QStringList{"203.0.113.5"} << "192.0.2.9";
    QTest::newRow("no header") << "10.0.0.1" << QStringList{} << "10.0.0.1";
    QTest::newRow("garbage as the nearest hop") << "10.0.0.1" << QStringList{"203.0.113.5, unknown"} << "10.0.0.1";
    QTest::newRow("a mapped address") << "::ffff:10.0.0.1" << QStringList{"::ffff:203.0.113.5"} << "203.0.113.5";
}

void TstServerConnections::forwardedClient()
{
    QFETCH(QString, peer);
    QFETCH(QStringList, forwardedFor);
    QFETCH(QString, client);

    TrustedProxies proxies;
    QVERIFY(proxies.set({"10.0.0.1", "10.0.0.2"}));
    std::vector<std::string> values;
    for (const QString& v : forwardedFor)
        values.push_back(v.toStdString());
    QCOMPARE(QString::fromStdString(proxies.clientOf(peer.toStdString(), values)), client);
}

void TstServerConnections::replySpoolKeepsOrderAndBound()
{
    // A reply goes out as written: memory, then its file past a few pages,
    // then a package's own file; and the files of all replies together
    // stay within their bound.
    QTemporaryDir folder;
    ReplySpool::Disk disk;
    disk.folder = folder.path().toStdString();
    disk.limit = 450 * 1024;
    ReplySpool spool(disk);
    QByteArray expected;
    for (char c : {'a', 'b', 'c', 'd'}) {
        const QByteArray piece(100 * 1024, c);
        QVERIFY(spool.write(piece.constData(), size_t(piece.size())));
        expected += piece;
    }
    QFile package(folder.filePath(QStringLiteral("p.zip")));
    QVERIFY(package.open(QIODevice::ReadWrite));
    package.write("0123456789");
    package.flush();
    bool noRoom = false;
    const std::string path = QFile::encodeName(package.fileName()).toStdString();
    std::shared_ptr<SharedFile> file = SharedFile::open(disk, path, noRoom);
    QVERIFY(file);
    // Its readers share one descriptor.
    const int files = disk.files;
    QCOMPARE(SharedFile::open(disk, path, noRoom), file);
    QCOMPARE(disk.files.load(), files);
    QVERIFY(spool.addFile(file, 2, 5));
    expected += "23456";
    QVERIFY(spool.write("end", 3));
    expected += "end";
    ReplySpool other(disk);
    const QByteArray large(200 * 1024, 'x');
    QVERIFY(!other.write(large.constData(), size_t(large.size())));

    int ends[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    QByteArray got;
    ReplySpool::Step step = ReplySpool::WantWrite;
    while (step == ReplySpool::WantWrite) {
        ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
        step = spool.send(ends[0], nullptr);
        char buffer[65536];
        ssize_t n;
        while ((n = ::recv(ends[1], buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
            got.append(buffer, int(n));
    }
    ::close(ends[0]);
    ::close(ends[1]);
    QCOMPARE(int(step), int(ReplySpool::Finished));
    QCOMPARE(got.size(), expected.size());
    QVERIFY(got == expected);
    spool.clear();
    QCOMPARE(disk.used.load(), 0LL);
    file.reset();
    QVERIFY(disk.shared.empty());
}

void TstServerConnections::replySpoolLeavesFilesToPackages()
{
    // Each package reply kept a file of its own, and so did each reply read
    // slowly: at the bound no package was sent. A package's readers share
    // one file, and the replies' own files leave room for it.
    QTemporaryDir folder;
    ReplySpool::Disk disk;
    disk.folder = folder.path().toStdString();
    disk.fileLimit = 8;
    std::vector<std::unique_ptr<ReplySpool>> unread;
    const QByteArray large(200 * 1024, 'x');
    for (int i = 0; i < disk.fileLimit; ++i) {
        unread.push_back(std::make_unique<ReplySpool>(disk));
        unread.back()->write(large.constData(), size_t(large.size()));
    }
    QVERIFY(disk.files < disk.fileLimit);
    bool noRoom = false;
    std::vector<std::shared_ptr<SharedFile>> readers;
    for (const char* name : {"v1.002.zip", "v1.002.zip.sig"}) {
        QFile package(folder.filePath(QLatin1String(name)));
        QVERIFY(package.open(QIODevice::WriteOnly) && package.write(name) > 0);
        package.close();
        for (int reader = 0; reader < 100; ++reader) {
            readers.push_back(SharedFile::open(disk, QFile::encodeName(package.fileName()).toStdString(), noRoom));
            QVERIFY(readers.back());
        }
    }
    QVERIFY(disk.files <= disk.fileLimit);
    readers.clear();
    unread.clear();
    QCOMPARE(disk.files.load(), 0);
}

void TstServerConnections::replySpoolFilesOnlyTheBacklog()
{
    // Each large download went whole into the data folder before its
    // first byte left, however fast its client read. While a worker
    // writes, what the client keeps up with stays in memory; only what it
    // has not taken past 1 MiB goes to the file, and the file is written
    // again from its start once the client caught up.
    QTemporaryDir folder;
    ReplySpool::Disk disk;
    disk.folder = folder.path().toStdString();
    ReplySpool spool(disk);
    int told = 0;
    spool.beginWriting([&told] { ++told; });
    int ends[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    QByteArray got;
    auto drain = [&] {
        ReplySpool::Step step;
        do {
            step = spool.send(ends[0], nullptr);
            char buffer[65536];
            ssize_t n;
            while ((n = ::recv(ends[1], buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
                got.append(buffer, int(n));
        } while (step == ReplySpool::WantWrite);
        return step;
    };
    QByteArray expected;
    auto write = [&](int pieces) {
        for (int i = 0; i < pieces; ++i) {
            const QByteArray piece(200 * 1024, char('a' + (expected.size() / 7919) % 26));
            if (!spool.write(piece.constData(), size_t(piece.size())))
                return false;
            expected += piece;
        }
        return true;
    };

    for (int i = 0; i < 16; ++i) {
        QVERIFY(write(1));
        QCOMPARE(int(drain()), int(ReplySpool::Waiting));
    }
    QCOMPARE(disk.used.load(), 0LL);
    QVERIFY(told > 0);
    // A client that stops reading.
    QVERIFY(write(10));
    QVERIFY(disk.used > 0 && disk.used < 1024 * 1024);
    QCOMPARE(int(drain()), int(ReplySpool::Waiting));
    QVERIFY(write(10));
    QVERIFY2(disk.used < 1024 * 1024, qPrintable(QString::number(disk.used)));
    spool.endWriting();
    QCOMPARE(int(drain()), int(ReplySpool::Finished));
    ::close(ends[0]);
    ::close(ends[1]);
    QCOMPARE(got.size(), expected.size());
    QVERIFY(got == expected);
    spool.clear();
    QCOMPARE(disk.used.load(), 0LL);
}

void TstServerConnections::unkeptReplyNeverAWhole200_data()
{
    QTest::addColumn<bool>("partSent");
    QTest::addColumn<int>("logged");  // -1: failed

    // Its file could not be made: the client got the head of a 200 and
    // none of its body, and the log said 200.
    QTest::newRow("nothing sent yet: told 503") << false << 503;
    QTest::newRow("its head already sent: cut off") << true << -1;
}

void TstServerConnections::unkeptReplyNeverAWhole200()
{
    QFETCH(bool, partSent);
    QFETCH(int, logged);

    QTemporaryDir folder;
    ReplySpool::Disk disk;
    disk.folder = folder.filePath(QStringLiteral("gone")).toStdString();
    ReplySpool spool(disk);
    const std::string head;
    ByteQueue body;
    const std::atomic<bool> stopping{false};
    ClientStream stream(head, body, 0, ClientStream::Peer{}, spool, 0, stopping);
    int ends[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    const QByteArray replyHead = "HTTP/1.1 200 OK\r\nContent-Length: 300000\r\n\r\n";
    QCOMPARE(stream.write(replyHead.constData(), size_t(replyHead.size())), ssize_t(replyHead.size()));
    if (partSent)
        QCOMPARE(int(spool.send(ends[0], nullptr)), int(ReplySpool::Finished));
    const QByteArray rest(300000, 'r');
    QCOMPARE(stream.write(rest.constData(), size_t(rest.size())), ssize_t(-1));
    QCOMPARE(ClientStream::loggedStatus(200), logged);
    const ReplySpool::Step step = spool.send(ends[0], nullptr);
    char buffer[65536];
    const ssize_t n = ::recv(ends[1], buffer, sizeof buffer, MSG_DONTWAIT);
    const QByteArray got(buffer, int(std::max<ssize_t>(n, 0)));
    ::close(ends[0]);
    ::close(ends[1]);
    if (partSent) {
        QCOMPARE(int(step), int(ReplySpool::Failed));
        QCOMPARE(got, replyHead);
    } else {
        QCOMPARE(int(step), int(ReplySpool::Finished));
        QVERIFY2(got.startsWith("HTTP/1.1 503 "), got.constData());
    }
}

void TstServerConnections::replyLeavesWhileWritten()
{
    // A reply sent nothing until its worker had written all of it: a large
    // download's first byte came after its last record was read, and the
    // program gave up first. Here the worker goes on only once the client
    // has its first bytes.
    WritingGate gate(64, 1LL << 30);
    QTRY_VERIFY_WITH_TIMEOUT(gate.received().size() > 0, 20000);
    QVERIFY(!gate.done);
    gate.goOn();
    const QByteArray expected = gate.expected();
    QTRY_COMPARE_WITH_TIMEOUT(gate.received().size(), expected.size(), 30000);
    QVERIFY(gate.received() == expected);
    QVERIFY(!gate.failed);
}

void TstServerConnections::goneClientStopsTheWriter()
{
    // A client gone halfway left its worker writing the whole download
    // into the spool for nobody: the next write after the gate finds it
    // gone fails, and the route stops.
    WritingGate gate(4096, 1LL << 30);
    QTRY_VERIFY_WITH_TIMEOUT(gate.received().size() > 0, 20000);
    gate.leave();
    gate.goOn();
    QTRY_VERIFY_WITH_TIMEOUT(gate.done, 60000);
    QVERIFY(gate.failed);
    QVERIFY2(gate.written < gate.whole(), qPrintable(QString::number(gate.written)));
}

void TstServerConnections::workerGoesToTheFewest_data()
{
    QTest::addColumn<QString>("waiting");  // a share (its client's address) a letter, oldest first
    QTest::addColumn<QString>("busy");     // the workers each share has
    QTest::addColumn<int>("chosen");       // which waiting request the next free worker takes
    // Put ahead: each waiting one's account, a letter ('.': none), and the
    // workers each account has.
    QTest::addColumn<QString>("accounts");
    QTest::addColumn<QString>("busyAccounts");

    // 16 workers, 4 sure to each share.
    QTest::newRow("a newcomer before a busy school") << "AAB" << "A:15" << 2 << "" << "";
    QTest::newRow("the fewest first, the oldest of those") << "ABCB" << "A:3,B:1,C:2" << 1 << "" << "";
    QTest::newRow("one address takes all but one") << "A" << "A:14" << 0 << "" << "";
    QTest::newRow("the last worker stays for a newcomer") << "A" << "A:15" << -1 << "" << "";
    QTest::newRow("a share's own four always") << "B" << "A:12,B:3" << 0 << "" << "";
    QTest::newRow("past its own four only while one is spare") << "B" << "A:11,B:4" << -1 << "" << "";
    QTest::newRow("nothing waiting") << "" << "A:2" << -1 << "" << "";
    // One account's logins from many addresses take one account's turns,
    // and a request takes its turn by the fuller of its address and account.
    QTest::newRow("an account from many addresses after another account") << "ABC" << "" << 2 << "xxy" << "x:3";
    QTest::newRow("the fuller of address and account") << "AB" << "B:1" << 1 << "xy" << "x:2";
}

void TstServerConnections::workerGoesToTheFewest()
{
    QFETCH(QString, waiting);
    QFETCH(QString, busy);
    QFETCH(int, chosen);
    QFETCH(QString, accounts);
    QFETCH(QString, busyAccounts);

    std::deque<WorkerPool::Waiting> queue;
    for (int i = 0; i < waiting.size(); ++i) {
        const char account = i < accounts.size() ? accounts.at(i).toLatin1() : '.';
        queue.push_back(WorkerPool::Waiting{nullptr, std::string(1, waiting.at(i).toLatin1()), {},
                                            account == '.' ? std::string() : std::string(1, account)});
    }
    std::map<std::string, int> taken;
    std::map<std::string, int> takenByAccount;
    int count = 0;
    for (const QString& pair : busy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        taken[pair.section(QLatin1Char(':'), 0, 0).toStdString()] = pair.section(QLatin1Char(':'), 1).toInt();
        count += pair.section(QLatin1Char(':'), 1).toInt();
    }
    for (const QString& pair : busyAccounts.split(QLatin1Char(','), Qt::SkipEmptyParts))
        takenByAccount[pair.section(QLatin1Char(':'), 0, 0).toStdString()] = pair.section(QLatin1Char(':'), 1).toInt();
    QCOMPARE(WorkerPool::pick(queue, taken, takenByAccount, count, WorkerPool::Rule{16, 4}), chosen);
}

void TstServerConnections::bodyBoundByItsRoute_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    // Every request has its line in the log, a refusal by the gate too.
    QTest::addColumn<QByteArray>("logged");

    // A login is a short form: more is refused at once, declared or not,
    // where it took 32 MiB.
    QTest::newRow("login, declared past its form") << head("POST", "/client/login.php", "Content-Length: 100000\r\n")
                                                   << 413 << QByteArray("POST /client/login.php 413\n");
    QTest::newRow("login, chunked past its form")
        << head("POST", "/client/login.php", "Transfer-Encoding: chunked\r\n") + chunkedBody(64 * 1024) << 413
        << QByteArray("POST /client/login.php 413\n");
    // A route the program sends no body to.
    QTest::newRow("ping, declared body") << head("POST", "/ping", "Content-Length: 100000\r\n") << 413
                                         << QByteArray("POST /ping 413\n");
    // The upload takes its document, up to the upload limit.
    QTest::newRow("upload within its limit")
        << head("POST", "/recInput.php", "Content-Length: 200000\r\n") + QByteArray(200000, 'a') << 401
        << QByteArray("POST /recInput.php 401 ");
    // The limit was chosen on the path as sent, the route on the decoded
    // one: an upload spelled another way was held to 1 KiB.
    QTest::newRow("upload spelled with an escaped letter")
        << head("POST", "/rec%49nput.php", "Content-Length: 200000\r\n") + QByteArray(200000, 'a') << 401
        << QByteArray("POST /recInput.php 401 ");
    QTest::newRow("upload past its limit") << head("POST", "/recInput.php", "Content-Length: 300000\r\n") << 413
                                           << QByteArray("POST /recInput.php 413\n");
    QTest::newRow("both framings") << head("POST", "/recInput.php", "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n")
                                          + "0\r\n\r\n"
                                   << 400 << QByteArray("POST /recInput.php 400\n");
    // Refused before its head was read: by its request line, its query
    // never shown.
    QTest::newRow("a head past its bound")
        << head("GET", "/getRec.php?mobi=13800000001", "X-Pad: " + QByteArray(20000, 'p') + "\r\n") << 431
        << QByteArray("GET /getRec.php 431\n");
    QTest::newRow("a header line without its colon") << head("GET", "/ping", "No colon here\r\n") << 400
                                                     << QByteArray("GET /ping 400\n");
    QTest::newRow("no request line at all") << QByteArray("\x01\x02 what\r\n\r\n") << 400
                                            << QByteArray("- (other) 400\n");
}

void TstServerConnections::bodyBoundByItsRoute()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(QByteArray, logged);

    StandardErrorKept log;
    ServerSettings s = ServerFixture::settings();
    s.maxBodyBytes = 256 * 1024;
    startServer(s);
    Raw client(m_server->port(), "127.0.0.1");
    QVERIFY(client.connected());
    QVERIFY(client.send(request));
    QCOMPARE(Raw::status(client.reply()), status);
    QTRY_VERIFY2(log.text().contains(logged), log.text().constData());
    QVERIFY(!log.text().contains("13800000001"));
}

void TstServerConnections::bodiesOverTheBudgetRefused()
{
    // Bodies that each stop short of their end fill the memory all bodies
    // share: past it one is refused, not read into more memory, and the
    // others are still served.
    ServerSettings s = ServerFixture::settings();
    s.maxBodyBytes = 64 * 1024;
    s.bodyMemoryBytes = 1024;  // one body at the limit and a MiB more
    startServer(s);
    std::vector<std::unique_ptr<Raw>> bodies;
    for (int i = 0; i < 24; ++i) {
        auto r = std::make_unique<Raw>(m_server->port(), qPrintable(QStringLiteral("127.0.1.%1").arg(i + 1)));
        QVERIFY(r->connected());
        QVERIFY(r->send(head("POST", "/recInput.php", "Content-Length: 65536\r\n") + QByteArray(60000, 'a')));
        bodies.push_back(std::move(r));
    }
    int refused = 0;
    QElapsedTimer timer;
    timer.start();
    while (refused == 0 && timer.elapsed() < 60000) {
        for (auto& r : bodies)
            refused += Raw::status(r->reply(20)) == 503;
    }
    QVERIFY(refused >= 1);
    QCOMPARE(m_server->get(QStringLiteral("/ping")).status, 200);
}

void TstServerConnections::slowClientsHoldNoWorker_data()
{
    QTest::addColumn<QString>("kind");

    // A whole head, then a body that never comes: it held a worker for as
    // long as a byte came every few seconds.
    QTest::newRow("slow bodies") << "body";
    // A large reply to a client that does not read it: the worker waited
    // on the client's socket.
    QTest::newRow("slow readers of a package") << "package";
    QTest::newRow("slow readers of a download") << "download";
}

void TstServerConnections::slowClientsHoldNoWorker()
{
    QFETCH(QString, kind);

    ServerSettings s = ServerFixture::settings();
    s.workers = 2;
    // The gate alone: one account's downloads have a bound of their own.
    s.downloadsPerAccount = 8;
    // A starved client would wait until the slow ones are dropped: far
    // longer than any loaded machine takes to answer it.
    s.ioTimeoutSeconds = 300;
    startServer(s);
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    QByteArray request;
    if (kind == QLatin1String("body")) {
        request = head("POST", "/recInput.php", "Content-Length: 100000\r\n") + "keMu=";
    } else if (kind == QLatin1String("package")) {
        QDir().mkpath(m_server->context().settings.packageDir());
        QFile package(m_server->context().settings.packageDir() + QStringLiteral("/installnew_BIG.zip"));
        QVERIFY(package.open(QIODevice::WriteOnly));
        package.write(QByteArray(20 << 20, 'z'));
        package.close();
        request = head("GET", "/installnew_BIG.zip");
    } else {
        QCOMPARE(m_server->storeRecords(QLatin1String(kPhone), token, 3000), 200);
        request = head("GET", "/getRec.php?type=client&macId=mac-2&keMu=301&sysTime=0&mobi=" + QByteArray(kPhone),
                       "Authorization: Bearer " + token + "\r\n");
    }
    // Twice the workers from four addresses, never read from again.
    std::vector<std::unique_ptr<Raw>> slow;
    for (int i = 0; i < 4; ++i) {
        auto r = std::make_unique<Raw>(m_server->port(), qPrintable(QStringLiteral("127.0.2.%1").arg(i + 1)), 4096);
        QVERIFY(r->connected());
        QVERIFY(r->send(request));
        slow.push_back(std::move(r));
    }
    // Their replies begin once they are written (a download of that size
    // takes a worker seconds under the sanitizers); then the readers stop.
    if (kind == QLatin1String("body")) {
        QTest::qWait(500);
    } else {
        for (auto& r : slow)
            QVERIFY(r->replying(60000));
    }
    // A normal client is answered meanwhile, long before the slow ones go.
    Raw normal(m_server->port(), "127.0.0.1");
    QVERIFY(normal.send(head("GET", "/ping")));
    QCOMPARE(Raw::status(normal.reply(120000)), 200);
    QVERIFY(normal.send(head("GET", "/getRec.php?type=client&macId=mac-3&keMu=302&sysTime=0&mobi=" + QByteArray(kPhone),
                             "Authorization: Bearer " + token + "\r\n")));
    QCOMPARE(Raw::status(normal.reply(120000)), 200);
}

void TstServerConnections::replyCutOnlyBelowTheSlowestPace_data()
{
    QTest::addColumn<int>("pace");  // bytes a second the reader takes
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("whole");

    // A reply's progress was what its socket accepted: behind a queue of
    // megabytes a reader far above the slowest pace (1 KiB/s) took longer
    // than an I/O timeout to make room, was cut, and the log said 200.
    QTest::newRow("above the slowest pace: whole") << 3 * 1024 << false << true;
    // What the socket holds is TLS records, what was sent their contents.
    QTest::newRow("above it over TLS: whole") << 3 * 1024 << true << true;
    QTest::newRow("below it: cut, and logged so") << 256 << false << false;
}

void TstServerConnections::replyCutOnlyBelowTheSlowestPace()
{
    QFETCH(int, pace);
    QFETCH(bool, tls);
    QFETCH(bool, whole);

    StandardErrorKept log;
    ServerSettings s = ServerFixture::settings();
    s.ioTimeoutSeconds = 2;
    QTemporaryDir data;
    s.dataDir = data.path();
    startServer(s);
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    // About 9 MB: more than the sockets' queues hold.
    QCOMPARE(m_server->storeRecords(QLatin1String(kPhone), token, 4000), 200);
    // The fixture's own requests are plain: the same store then serves TLS.
    QTemporaryDir certificates;
    if (tls) {
        m_server.reset();
        QVERIFY(ServerFixture::useNewCertificate(s, certificates.path()));
        startServer(s);
    }
    Raw reader(m_server->port(), "127.0.0.1", 4096);
    std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    std::unique_ptr<SSL, void (*)(SSL*)> session(tls ? SSL_new(context.get()) : nullptr, SSL_free);
    if (tls) {
        SSL_set_fd(session.get(), reader.fd());
        QCOMPARE(SSL_connect(session.get()), 1);
    }
    // What the reader takes of its reply now: 0 when the server ended it.
    const auto take = [&](char* buffer, int size, int ms) -> int {
        pollfd p{reader.fd(), POLLIN, 0};
        if ((!tls || SSL_pending(session.get()) == 0) && ::poll(&p, 1, ms) <= 0)
            return -1;
        const int n = tls ? SSL_read(session.get(), buffer, size) : int(::recv(reader.fd(), buffer, size_t(size), 0));
        return std::max(n, 0);
    };
    const QByteArray request =
        head("GET", "/getRec.php?type=client&macId=mac-2&keMu=301&sysTime=0&mobi=" + QByteArray(kPhone),
             "Authorization: Bearer " + token + "\r\nConnection: close\r\n");
    QVERIFY(tls ? SSL_write(session.get(), request.constData(), request.size()) == request.size()
                : reader.send(request));
    // Read at its pace for several I/O timeouts, or until the server ends
    // the connection.
    QByteArray got;
    bool ended = false;
    QElapsedTimer timer;
    timer.start();
    const qint64 reading = whole ? 5 * s.ioTimeoutSeconds * 1000 : 120000;
    char buffer[65536];
    while (!ended && timer.elapsed() < reading) {
        const qint64 due = pace * timer.elapsed() / 1000 - got.size();
        const int n = due > 0 ? take(buffer, int(std::min<qint64>(due, 4096)), 50) : -1;
        if (n < 0)
            QTest::qWait(20);
        ended = n == 0;
        got.append(buffer, std::max(n, 0));
    }
    QVERIFY2(ended != whole, qPrintable(QStringLiteral("%1 bytes taken").arg(got.size())));
    if (whole) {
        // The rest at once, to the chunked reply's end.
        for (int n; (n = take(buffer, sizeof buffer, 60000)) > 0;)
            got.append(buffer, n);
        QVERIFY2(got.startsWith("HTTP/1.1 200 ") && got.endsWith("\r\n0\r\n\r\n"), got.right(64).constData());
    }
    const QByteArray expected = whole ? "GET /getRec.php 200 " : "GET /getRec.php failed ";
    QTRY_VERIFY_WITH_TIMEOUT(log.text().contains(expected), 30000);
    QVERIFY(!log.text().contains(whole ? "GET /getRec.php failed " : "GET /getRec.php 200 "));
}

void TstServerConnections::unfinishedHeadsBounded()
{
    // Thousands of sockets from many addresses, each holding most of a
    // head, held their memory for the head's whole time, and kept it after.
    // Past a bound the oldest unfinished heads give way.
    ServerSettings s = ServerFixture::settings();
    s.maxBodyBytes = 1 << 20;
    s.bodyMemoryBytes = 1024;
    startServer(s);
    // The bound: a quarter of the bodies' budget (1 MiB and one more MiB).
    const int bound = (2 << 20) / 4;
    QByteArray unfinished = "GET /ping HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 3; ++i)
        unfinished += "X-Pad-" + QByteArray::number(i) + ": " + QByteArray(4990, 'p') + "\r\n";
    std::vector<std::unique_ptr<Raw>> heads;
    for (int i = 0; i < 120; ++i) {
        auto r = std::make_unique<Raw>(m_server->port(), qPrintable(QStringLiteral("127.0.7.%1").arg(i % 4 + 1)));
        QVERIFY(r->send(unfinished));
        heads.push_back(std::move(r));
        // Each read before the next, so that "oldest" means something.
        QTest::qWait(2);
    }
    const auto stillOpen = [&] {
        int open = 0;
        for (auto& r : heads)
            open += !r->closedByServer(0);
        return open;
    };
    QTRY_VERIFY2(stillOpen() <= bound / unfinished.size() + 1, qPrintable(QString::number(stillOpen())));
    QVERIFY(heads.front()->closedByServer(0));
    QVERIFY(!heads.back()->closedByServer(0));
    // A whole head still gets in, and an unfinished one still ends.
    Raw normal(m_server->port(), "127.0.0.1");
    QVERIFY(normal.send(head("GET", "/ping")));
    QCOMPARE(Raw::status(normal.reply()), 200);
    QVERIFY(heads.back()->send("\r\n"));
    QCOMPARE(Raw::status(heads.back()->reply()), 200);
}

void TstServerConnections::headsInPiecesOutlastRenewedOnes_data()
{
    QTest::addColumn<QByteArrayList>("pieces");

    QTest::newRow("a head in two parts") << QByteArrayList{"GET /ping HTTP/1.1\r\n", "Host: x\r\n\r\n"};
    QTest::newRow("a slow head") << QByteArrayList{"GET /pi", "ng HTTP/1.1\r\n", "Host: x\r\n", "User-Agent: k\r\n",
                                                   "Accept: */*\r\n", "\r\n"};
}

void TstServerConnections::headsInPiecesOutlastRenewedOnes()
{
    // Large unfinished heads from a few addresses, renewed as fast as they
    // are pushed out, pushed out the oldest heads: a client whose head came
    // in pieces, the oldest of them all, went first. The heads of the
    // addresses that hold the most give way instead.
    QFETCH(QByteArrayList, pieces);

    ServerSettings s = ServerFixture::settings();
    s.maxBodyBytes = 1 << 20;
    s.bodyMemoryBytes = 1024;
    startServer(s);
    QByteArray unfinished = "GET /ping HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 3; ++i)
        unfinished += "X-Pad-" + QByteArray::number(i) + ": " + QByteArray(4990, 'p') + "\r\n";
    Raw client(m_server->port(), "127.0.0.1");
    QVERIFY(client.connected());
    std::vector<std::unique_ptr<Raw>> heads;
    for (const QByteArray& piece : pieces) {
        QVERIFY(client.send(piece));
        // Each piece followed by more heads than the bound holds (a quarter
        // of the bodies' budget: 512 KiB), those pushed out renewed.
        for (int i = 0; i < 60; ++i) {
            heads.erase(std::remove_if(heads.begin(), heads.end(),
                                       [](const std::unique_ptr<Raw>& r) { return r->closedByServer(0); }),
                        heads.end());
            auto r = std::make_unique<Raw>(m_server->port(), qPrintable(QStringLiteral("127.0.11.%1").arg(i % 4 + 1)));
            QVERIFY(r->send(unfinished));
            heads.push_back(std::move(r));
            QTest::qWait(2);
        }
    }
    QCOMPARE(Raw::status(client.reply()), 200);
    // The bound still holds, once the server has read them all.
    const auto open = [&] {
        return std::count_if(heads.begin(), heads.end(),
                             [](const std::unique_ptr<Raw>& r) { return !r->closedByServer(0); });
    };
    QTRY_VERIFY2_WITH_TIMEOUT(open() <= (2 << 20) / 4 / unfinished.size() + 1, qPrintable(QString::number(open())),
                              30000);
}

void TstServerConnections::fullTableGivesWayToFewest_data()
{
    QTest::addColumn<QByteArray>("attack");

    // A login form announced and never sent: a byte and no more.
    QTest::newRow("slow bodies") << head("POST", "/client/login.php", "Content-Length: 8000\r\n") + "m";
    QTest::newRow("slow chunked bodies")
        << head("POST", "/client/login.php", "Transfer-Encoding: chunked\r\n") + "1f40\r\nm";
}

void TstServerConnections::fullTableGivesWayToFewest()
{
    // Slow bodies from 20 addresses, each well under its own bound, filled
    // the table, and a newcomer could push out only an idle connection:
    // everyone else got 503. Once they are behind the slowest pace, a
    // newcomer pushes out the slowest.
    QFETCH(QByteArray, attack);

    ServerSettings s = ServerFixture::settings();
    s.connections = 200;
    startServer(s);
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    const int attacking = s.connections + 20;
    std::vector<std::unique_ptr<Raw>> attackers;
    for (int i = 0; i < attacking; ++i) {
        auto r = std::make_unique<Raw>(m_server->port(), qPrintable(QStringLiteral("127.0.12.%1").arg(i % 20 + 1)));
        QVERIFY(r->connected());
        QVERIFY(r->send(attack));
        attackers.push_back(std::move(r));
    }
    // Those beyond the table are answered 503, or reset where the server
    // closed them before reading their bytes. Under load it may still be
    // taking the last of them: the student comes once the table is full.
    QTRY_VERIFY_WITH_TIMEOUT(turnedAway(attackers) >= attacking - s.connections, 30000);
    const int beyondTable = turnedAway(attackers);
    // A body just begun is behind nothing: the student is told 503 until
    // the bodies' first second has gone, and tries again as a client does.
    // Its pings stay connected, so that none is let in by a place the
    // login's connection left.
    std::vector<std::unique_ptr<Raw>> student;
    const auto pushesOneOut = [&] {
        student.push_back(std::make_unique<Raw>(m_server->port(), "127.0.0.1"));
        return student.back()->send(head("GET", "/ping")) && Raw::status(student.back()->reply(30000)) == 200
               && turnedAway(attackers) > beyondTable;
    };
    QTRY_VERIFY_WITH_TIMEOUT(pushesOneOut(), 30000);
    // A student is served: a ping, an upload and a login.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(pingFrom(m_server->port(), "127.0.0.1"), 200);
        QCOMPARE(m_server->storeRecords(QLatin1String(kPhone), token, 1), 200);
        QVERIFY(!m_server->login(QStringLiteral("1380000000%1").arg(round + 2)).isEmpty());
    }
    // Those pushed out were the attackers', no more than the student's
    // connections needed.
    const int pushedOut = turnedAway(attackers) - beyondTable;
    QVERIFY2(pushedOut >= 1 && pushedOut <= 40, qPrintable(QString::number(pushedOut)));
}

void TstServerConnections::fullTableKeepsAClassConnected()
{
    // A class behind one gateway arriving while slow bodies from many
    // addresses fill the table: its uploads under way had not completed a
    // request, so they counted against its address like slow bodies; past
    // a few the class was refused, and the attackers' renewed bodies pushed
    // them out. A slow body gives way now, and a request moving never does.
    ServerSettings s = ServerFixture::settings();
    s.connections = 200;
    startServer(s);
    const QByteArray slowBody = head("POST", "/client/login.php", "Content-Length: 8000\r\n") + "m";
    std::vector<std::unique_ptr<Raw>> attackers;
    for (int i = 0; i < s.connections; ++i) {
        auto r = std::make_unique<Raw>(m_server->port(), qPrintable(QStringLiteral("127.0.13.%1").arg(i % 50 + 1)));
        QVERIFY(r->connected());
        QVERIFY(r->send(slowBody));
        attackers.push_back(std::move(r));
    }
    // In once the bodies are behind the slowest pace.
    QTRY_COMPARE_WITH_TIMEOUT(pingFrom(m_server->port(), "127.0.3.1"), 200, 30000);
    // Uploads from the class, their bodies arriving: each is worth many
    // seconds at the slowest pace.
    const int students = 10;
    std::vector<std::unique_ptr<Raw>> school;
    for (int i = 0; i < students; ++i) {
        auto r = std::make_unique<Raw>(m_server->port(), "127.0.3.1");
        QVERIFY(r->send(head("POST", "/recInput.php", "Content-Length: 400000\r\n")));
        QVERIFY(r->send(QByteArray(300000, 'x')));
        school.push_back(std::move(r));
    }
    // The attackers renew theirs; a ping after them shows they were taken.
    for (int i = 0; i < 20; ++i) {
        auto r = std::make_unique<Raw>(m_server->port(), qPrintable(QStringLiteral("127.0.13.%1").arg(i + 1)));
        QVERIFY(r->send(slowBody));
        attackers.push_back(std::move(r));
    }
    QCOMPARE(pingFrom(m_server->port(), "127.0.0.1"), 200);
    for (auto& r : school) {
        QVERIFY(!r->closedByServer(0));
        QVERIFY(r->send(QByteArray(100000, 'x')));
        QVERIFY(Raw::status(r->reply(30000)) > 0);
    }
}

void TstServerConnections::fullTableOfKeptOpenLetsNewcomersIn()
{
    // Kept-open connections between their requests filled the table, and
    // one body that had not completed a request was held: every newcomer
    // was refused, whatever address it came from. The longest idle gives
    // way now; the body, moving, stays.
    ServerSettings s = ServerFixture::settings();
    s.connections = 40;
    s.headTimeoutSeconds = 120;
    startServer(s);
    std::vector<std::unique_ptr<Raw>> kept;
    for (int i = 0; i < s.connections - 1; ++i) {
        auto r = std::make_unique<Raw>(m_server->port(), i < 20 ? "127.0.14.1" : "127.0.14.2");
        QVERIFY(r->send(head("GET", "/ping")));
        QCOMPARE(Raw::status(r->reply()), 200);
        kept.push_back(std::move(r));
    }
    // An upload whose body comes at a client's pace: its bytes so far are
    // worth minutes at the slowest.
    Raw body(m_server->port(), "127.0.14.3");
    QVERIFY(body.send(head("POST", "/recInput.php", "Content-Length: 1000000\r\n")));
    QVERIFY(body.send(QByteArray(300000, 'x')));
    // Newcomers from addresses of their own, each kept open in its turn.
    std::vector<std::unique_ptr<Raw>> newcomers;
    for (int i = 0; i < 3; ++i) {
        newcomers.push_back(std::make_unique<Raw>(m_server->port(), qPrintable(QStringLiteral("127.0.15.%1").arg(i + 1))));
        QVERIFY(newcomers.back()->send(head("GET", "/ping")));
        QCOMPARE(Raw::status(newcomers.back()->reply(30000)), 200);
    }
    QVERIFY(kept[0]->closedByServer(30000));
    const auto closed = [&] {
        return std::count_if(kept.begin(), kept.end(), [](const std::unique_ptr<Raw>& r) { return r->closedByServer(0); });
    };
    QTRY_COMPARE(closed(), 3L);
    QVERIFY(!body.closedByServer(0));
}

void TstServerConnections::downloadsCountUntilTaken()
{
    // A download's slot went back once its reply was written: one account's
    // downloads never read, each under the "large" bound, held a thousand
    // connections and their spools. Now each counts until its client has
    // it, whatever its size.
    startServer(ServerFixture::settings());
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    // About 700 KB: more than the sockets' buffers hold, less than 1 MiB.
    QCOMPARE(m_server->storeRecords(QLatin1String(kPhone), token, 300), 200);
    const QByteArray request =
        head("GET", "/getRec.php?type=client&macId=mac-2&keMu=301&sysTime=0&mobi=" + QByteArray(kPhone),
             "Authorization: Bearer " + token + "\r\n");
    const int bound = m_server->context().settings.downloadsPerAccount;
    std::vector<std::unique_ptr<Raw>> readers;
    for (int i = 0; i < bound + 1; ++i) {
        readers.push_back(std::make_unique<Raw>(m_server->port(), "127.0.16.1", 4096));
        QVERIFY(readers.back()->send(request));
        QCOMPARE(peekedStatus(*readers.back(), 60000), i < bound ? 200 : 503);
    }
    // One reader takes its reply to its end: its slot is free again.
    const QByteArray whole = readers.front()->reply(30000);
    QCOMPARE(Raw::status(whole), 200);
    QVERIFY2(whole.trimmed().endsWith("</root>"), whole.right(64).constData());
    QVERIFY(readers.front()->send(request));
    QCOMPARE(peekedStatus(*readers.front(), 60000), 200);
}

void TstServerConnections::stalledDownloadsGiveWay()
{
    // Downloads never read filled the table: a reply being sent never gave
    // way, and every newcomer was refused for as long as they stood still
    // (minutes). A reply goes by what its client has taken: once a stalled
    // one's grace is over, a newcomer pushes it out.
    ServerSettings s = ServerFixture::settings();
    s.connections = 4;
    // The table alone: the account's bound would keep most of them out,
    // and the sweep would cut them for their pace after an I/O timeout.
    s.downloadsPerAccount = 64;
    s.ioTimeoutSeconds = 300;
    startServer(s);
    const QByteArray token = m_server->login(QLatin1String(kPhone));
    // About 7 MB: more than a socket's queue takes, so the reply waits in
    // the spool.
    QCOMPARE(m_server->storeRecords(QLatin1String(kPhone), token, 3000), 200);
    const QByteArray request =
        head("GET", "/getRec.php?type=client&macId=mac-2&keMu=301&sysTime=0&mobi=" + QByteArray(kPhone),
             "Authorization: Bearer " + token + "\r\n");
    // Past the table, renewed: a knock is refused while every connection
    // held is a reply being written or within its grace (a slow machine
    // writes them slower than they pass it).
    std::vector<std::unique_ptr<Raw>> stalled;
    bool refused = false;
    for (int i = 0; i < s.connections + 2 && !refused; ++i) {
        stalled.push_back(
            std::make_unique<Raw>(m_server->port(), qPrintable(QStringLiteral("127.0.17.%1").arg(i % 4 + 1)), 4096));
        QVERIFY(stalled.back()->send(request));
        const int status = peekedStatus(*stalled.back(), 60000);
        QVERIFY2(status == 200 || status == 503, qPrintable(QString::number(status)));
        refused = status == 503;
    }
    // Whether or not a knock met a table of replies all within their grace,
    // none was refused before the table was full.
    QVERIFY(stalled.size() > size_t(s.connections));
    // A newcomer is answered once the first stalled reply's grace is over:
    // a second and what its client took, at 1 KiB a second. Tried as a
    // client tries, each answer read once.
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    while ((status = pingFrom(m_server->port(), "127.0.0.1")) != 200 && waited.elapsed() < 30000)
        QTest::qWait(50);
    QCOMPARE(status, 200);
}

void TstServerConnections::idleTlsSessionsBounded()
{
    // Each TLS session waiting for its head held about 36 KB: thousands of
    // handshakes from many addresses, no login needed, took hundreds of MB
    // and kept them. They count against the heads' bound, oldest out first.
    QTemporaryDir folder;
    ServerSettings s = ServerFixture::settings();
    s.maxBodyBytes = 1 << 20;
    s.bodyMemoryBytes = 1024;
    QVERIFY(ServerFixture::useNewCertificate(s, folder.path()));
    startServer(s);
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    QVERIFY(context);
    struct Session
    {
        std::unique_ptr<Raw> socket;
        SSL* ssl = nullptr;
    };
    std::vector<Session> sessions;
    const auto open = [&](const char* from) {
        Session one;
        one.socket = std::make_unique<Raw>(m_server->port(), from);
        one.ssl = SSL_new(context);
        SSL_set_fd(one.ssl, one.socket->fd());
        const bool up = one.socket->connected() && SSL_connect(one.ssl) == 1;
        sessions.push_back(std::move(one));
        return up;
    };
    // Closed by the server: past the session tickets, the connection's end.
    const auto closed = [](Session& one) {
        ::fcntl(one.socket->fd(), F_SETFL, ::fcntl(one.socket->fd(), F_GETFL) | O_NONBLOCK);
        char byte;
        const int n = SSL_read(one.ssl, &byte, 1);
        const bool ended = n <= 0 && SSL_get_error(one.ssl, n) != SSL_ERROR_WANT_READ;
        ::fcntl(one.socket->fd(), F_SETFL, ::fcntl(one.socket->fd(), F_GETFL) & ~O_NONBLOCK);
        return ended;
    };
    const auto send = [](Session& one, const QByteArray& bytes) {
        return SSL_write(one.ssl, bytes.constData(), bytes.size()) == bytes.size();
    };
    for (int i = 0; i < 60; ++i) {
        QVERIFY(open(qPrintable(QStringLiteral("127.0.8.%1").arg(i % 4 + 1))));
        QVERIFY(send(sessions.back(), "GET /ping HTTP/1.1\r\n"));
        QTest::qWait(2);
    }
    const auto held = [&] {
        int held = 0;
        for (Session& one : sessions)
            held += !closed(one);
        return held;
    };
    // The bound is a quarter of the bodies' budget (1 MiB and one more).
    QTRY_VERIFY2(held() <= (2 << 20) / 4 / (24 << 10) + 1, qPrintable(QString::number(held())));
    QVERIFY(closed(sessions.front()));
    // The newest still ends its head and is answered, and so is a newcomer.
    const auto answered = [](Session& one) {
        char reply[64] = {};
        return SSL_read(one.ssl, reply, sizeof reply - 1) > 0 && QByteArray(reply).startsWith("HTTP/1.1 200");
    };
    QVERIFY(send(sessions.back(), "Host: x\r\n\r\n"));
    QVERIFY(answered(sessions.back()));
    QVERIFY(open("127.0.0.1"));
    QVERIFY(send(sessions.back(), head("GET", "/ping")));
    QVERIFY(answered(sessions.back()));
    for (Session& one : sessions)
        SSL_free(one.ssl);
    SSL_CTX_free(context);
}

void TstServerConnections::manyClientsBehindOneAddress()
{
    // A class behind one gateway: far more kept-open connections than one
    // address used to hold, each sending its next request after the others
    // connected. None is dropped or reset.
    startServer(ServerFixture::settings());
    std::vector<std::unique_ptr<Raw>> clients;
    for (int i = 0; i < 160; ++i) {
        auto r = std::make_unique<Raw>(m_server->port(), "127.0.3.1");
        QVERIFY(r->connected());
        QVERIFY(r->send(head("GET", "/ping")));
        QCOMPARE(Raw::status(r->reply()), 200);
        clients.push_back(std::move(r));
    }
    int answered = 0;
    for (auto& r : clients)
        answered += r->send(head("GET", "/ping")) && Raw::status(r->reply()) == 200;
    QCOMPARE(answered, int(clients.size()));
}

void TstServerConnections::proxyNamesItsClients()
{
    // The login limit counts by address: through a named proxy each
    // student is its own address; from anyone else the header is ignored.
    ServerSettings s = ServerFixture::settings();
    s.loginPerMinute = 1;
    s.trustedProxies = QStringList{QStringLiteral("127.0.4.1")};
    startServer(s);
    auto attempt = [this](const char* from, const QByteArray& forwarded, int i) {
        Raw r(m_server->port(), from);
        const QByteArray body = "mobi=1390000" + QByteArray::number(1000 + i) + "&password=x";
        r.send(head("POST", "/client/login.php",
                    "X-Forwarded-For: " + forwarded + "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                    "Content-Length: " + QByteArray::number(body.size()) + "\r\n")
               + body);
        return Raw::status(r.reply());
    };
    // Three attempts an address; the fourth of one address is limited.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(attempt("127.0.4.1", "203.0.113." + QByteArray::number(i + 1), i), 200);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(attempt("127.0.4.2", "203.0.113." + QByteArray::number(i + 11), i + 10), 200);
    QCOMPARE(attempt("127.0.4.2", "203.0.113.20", 20), 429);
}

void TstServerConnections::replyHeadsSayTheTruth_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("header");

    // A connection serves 100 requests and stays open 5 s between them.
    QTest::newRow("kept open") << head("GET", "/ping") << 200 << QByteArray("keep-alive: timeout=5, max=99");
    QTest::newRow("range past the end") << head("GET", "/small.zip", "Range: bytes=100-\r\n") << 416
                                        << QByteArray("content-range: bytes */10");
    QTest::newRow("range the library cannot read") << head("GET", "/small.zip", "Range: bytes=9-3\r\n") << 416
                                                   << QByteArray("content-range: bytes */10");
}

void TstServerConnections::replyHeadsSayTheTruth()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(QByteArray, header);

    startServer(ServerFixture::settings());
    QDir().mkpath(m_server->context().settings.packageDir());
    QFile package(m_server->context().settings.packageDir() + QStringLiteral("/small.zip"));
    QVERIFY(package.open(QIODevice::WriteOnly));
    package.write("0123456789");
    package.close();
    Raw client(m_server->port(), "127.0.0.1");
    QVERIFY(client.send(request));
    const QByteArray reply = client.reply();
    QCOMPARE(Raw::status(reply), status);
    QVERIFY2(reply.toLower().contains("\r\n" + header + "\r\n"), reply.constData());
}

QTEST_GUILESS_MAIN(TstServerConnections)
#include "tst_serverconnections.moc"

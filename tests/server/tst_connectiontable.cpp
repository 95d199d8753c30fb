#include "ConnectionTable.h"
#include "GateConnection.h"

#include <QtTest>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

// The lists the server's connection loop keeps its connections in: a
// closed connection is freed at the end of the loop's turn, so no list may
// still name it then; and who gives way when the table is full.
class TstConnectionTable : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void closedConnectionLeavesEveryList_data();
    void closedConnectionLeavesEveryList();
    void fullTableGivesWayByWhatEachDoes_data();
    void fullTableGivesWayByWhatEachDoes();
    void ownBoundGivesWayItself_data();
    void ownBoundGivesWayItself();
    void headsOverTheirBoundGiveWayByWhatEachDoes_data();
    void headsOverTheirBoundGiveWayByWhatEachDoes();

private:
    using Clock = GateConnection::Clock;
    GateConnection* make(const std::string& share, GateConnection::State state = GateConnection::Head);
    std::vector<GateConnection*> fill(ConnectionTable& table, const QStringList& held, Clock::time_point now);

    ReplySpool::Disk m_disk;
    std::vector<std::unique_ptr<GateConnection>> m_made;
    std::vector<int> m_sockets;
};

void TstConnectionTable::cleanup()
{
    for (int fd : m_sockets)
        ::close(fd);
    m_sockets.clear();
}

GateConnection* TstConnectionTable::make(const std::string& share, GateConnection::State state)
{
    m_made.push_back(std::make_unique<GateConnection>(m_disk));
    GateConnection* c = m_made.back().get();
    c->share = share;
    c->state = state;
    return c;
}

// Each connection as "share:state:seconds:bytes:unread", the last three
// where not 0: how long ago its phase began (for "kept", how long it has
// been idle), its bytes since, and bytes its client sent that wait in its
// socket, unread. "head": a new connection that has sent nothing; "part":
// one of which part of a head has come; "tls": a new connection in its
// TLS handshake; "kept": a kept-open one waiting for its next request;
// "paused": a body waiting for the budget since it began; "login": a login
// waiting for a password check that may wait 5 s; "queued": a request with
// a worker. The share "proxy" is a proxy the school named. Judged at
// `now`, as the sweep does.
std::vector<GateConnection*> TstConnectionTable::fill(ConnectionTable& table, const QStringList& held,
                                                      Clock::time_point now)
{
    const QMap<QString, GateConnection::State> states{{"head", GateConnection::Head},
                                                      {"part", GateConnection::Head},
                                                      {"tls", GateConnection::Handshake},
                                                      {"login", GateConnection::Queued},
                                                      {"kept", GateConnection::Head},
                                                      {"body", GateConnection::Body},
                                                      {"paused", GateConnection::Paused},
                                                      {"queued", GateConnection::Queued},
                                                      {"sending", GateConnection::Sending},
                                                      {"draining", GateConnection::Draining}};
    std::vector<GateConnection*> connections;
    for (const QString& one : held) {
        const QStringList parts = one.split(QLatin1Char(':'));
        const QString state = parts[1];
        GateConnection* c = make(parts[0].toStdString(), states.value(state));
        c->proxy = parts[0] == QLatin1String("proxy");
        c->since = c->pausedAt = now - std::chrono::seconds(parts.value(2).toInt());
        c->progress = parts.value(3).toLongLong();
        if (state == QLatin1String("part")) {
            c->in.append("P", 1);
            c->progress = 1;
        }
        if (state == QLatin1String("login")) {
            c->loginWaiting = true;
            c->deadline = c->since + std::chrono::seconds(5);
        }
        const int unread = parts.value(4).toInt();
        if (unread > 0) {
            int pair[2];
            if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
                qFatal("socketpair");
            m_sockets.insert(m_sockets.end(), {pair[0], pair[1]});
            if (::write(pair[1], QByteArray(unread, 'G').constData(), size_t(unread)) != unread)
                qFatal("write");
            c->fd = pair[0];
        }
        table.add(c);
        if (state != QLatin1String("head") && state != QLatin1String("part") && state != QLatin1String("tls")
            && state != QLatin1String("body") && state != QLatin1String("paused"))
            table.proven(c);
        table.setIdle(c, c->state == GateConnection::Head);
        if (c->state == GateConnection::Paused)
            table.pause(c);
        connections.push_back(c);
    }
    for (GateConnection* c : connections)
        table.judge(c, now);
    return connections;
}

void TstConnectionTable::closedConnectionLeavesEveryList_data()
{
    QTest::addColumn<bool>("idle");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("again");
    QTest::addColumn<long long>("headBytes");
    QTest::addColumn<bool>("kept");

    // Each also listed as giving way to a full table where it does: a
    // kept-open one as idle, a new one waiting for its head as one that
    // does once past its grace.
    QTest::newRow("waiting for a head") << true << false << false << 0LL << false;
    QTest::newRow("kept open, waiting for its next head") << true << false << false << 0LL << true;
    QTest::newRow("part of a head") << true << false << false << 500LL << false;
    QTest::newRow("a paused body") << false << true << false << 0LL << false;
    // Listed to be read again by the turn's second pass, or after a paused
    // body went on, then closed by the sweep in the same turn: the next
    // turn read it after it was freed.
    QTest::newRow("to be read again") << false << false << true << 0LL << false;
    QTest::newRow("a head to be read again") << true << false << true << 500LL << false;
    QTest::newRow("a resumed body to be read again") << false << true << true << 0LL << false;
}

void TstConnectionTable::closedConnectionLeavesEveryList()
{
    QFETCH(bool, idle);
    QFETCH(bool, paused);
    QFETCH(bool, again);
    QFETCH(long long, headBytes);
    QFETCH(bool, kept);

    ConnectionTable table;
    GateConnection* other = make("127.0.0.2");
    table.add(other);
    table.setIdle(other, true);
    GateConnection* c = make("127.0.0.1", paused ? GateConnection::Paused : GateConnection::Head);
    table.add(c);
    if (kept)
        table.proven(c);
    table.setIdle(c, idle);
    if (paused)
        table.pause(c);
    if (again)
        table.readAgain(c);
    c->headBytes = headBytes;
    c->since = GateConnection::Clock::now();
    table.headBytesChanged(c, 0);
    table.judge(c, c->since);
    QVERIFY(table.names(c));
    QCOMPARE(c->givesWay, kept ? int(ConnectionTable::Idle) : idle ? int(ConnectionTable::Pacing) : c->givesWay);

    table.remove(c);
    QVERIFY(!table.names(c));
    QVERIFY(!c->listed && !c->idle && !c->paused && !c->again && c->givesWay < 0);
    const std::vector<GateConnection*> toRead = table.takeAgain();
    QVERIFY(std::find(toRead.begin(), toRead.end(), c) == toRead.end());
    QVERIFY(!table.anyPaused());
    QCOMPARE(table.heldBy("127.0.0.1"), 0);
    QCOMPARE(table.size(), 1);
    QVERIFY(table.headToPushOut(GateConnection::Clock::now()) != c);
    QVERIFY(table.pushOutFor("127.0.0.9", false, GateConnection::Clock::now()) != c);
    // The others are where they were.
    QCOMPARE(int(table.idle().size()), 1);
    QCOMPARE(table.idle().front(), other);
    table.remove(other);
    QCOMPARE(table.size(), 0);
}

void TstConnectionTable::fullTableGivesWayByWhatEachDoes_data()
{
    // The connections (as fill() reads them); the newcomer's share ("@s":
    // that many seconds after they were judged) and whether it is the
    // proxy; the index of the one that gives way, -1 for none.
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QString>("newcomer");
    QTest::addColumn<bool>("proxy");
    QTest::addColumn<int>("givesWay");

    // Kept-open connections pinging now and then from a few addresses
    // filled the table: every newcomer was refused. Then the longest idle
    // of the address holding the most gave way: between requests a school
    // holds the most, and its reconnecting students pushed out classmates.
    QTest::newRow("kept open: the longest idle, whoever holds it")
        << QStringList{"a:kept:1", "b:kept:4", "a:kept:3", "a:kept:2", "b:kept:1"} << "n" << false << 1;
    QTest::newRow("a school's idle ones outlast attackers idle longer")
        << QStringList{"s:kept:1", "s:kept:1", "s:kept:1", "a:kept:3", "b:kept:2"} << "s" << false << 3;
    QTest::newRow("a body that may never end holds no kept-open one: the longest idle gives way")
        << QStringList{"a:kept:2", "a:kept:3", "a:kept:1", "b:body"} << "n" << false << 1;
    QTest::newRow("a body behind pace before any idle one")
        << QStringList{"a:kept:4", "a:kept:4", "b:body:10"} << "n" << false << 2;
    QTest::newRow("behind pace: of as slow, the address that holds the most")
        << QStringList{"a:body:10", "b:body:10", "b:body:10:100", "c:kept:5", "c:kept:5", "c:kept:5"} << "n"
        << false << 1;
    // On a loaded machine a new connection's head, read late, counted as
    // behind after a second, and newcomers pushed out each other.
    // Silent sockets renewed as fast as they were pushed out stayed within
    // a second's grace, and the school's idle connections went instead.
    QTest::newRow("a socket silent for a second is behind, before the idle")
        << QStringList{"b:kept:5", "a:head:1"} << "n" << false << 1;
    QTest::newRow("a newcomer within its grace is neither idle nor behind")
        << QStringList{"a:head", "a:head", "b:kept:1"} << "n" << false << 2;
    // Sockets that sent nothing, renewed as the server closed them at
    // their head's time, never gave way: a school's kept-open connections
    // went instead, and every newcomer was refused.
    QTest::newRow("a socket that sent nothing, past its grace, goes first, oldest first")
        << QStringList{"s:kept:5", "a:body:10", "b:head:3", "a:head:2", "b:head:2"} << "n" << false << 2;
    QTest::newRow("silent sockets before a school's idle ones, whoever's")
        << QStringList{"s:kept:9", "s:kept:9", "a:head:2", "s:head"} << "s" << false << 2;
    QTest::newRow("bytes waiting unread count as sent")
        << QStringList{"a:head:2:0:600", "b:head:2"} << "n" << false << 1;
    QTest::newRow("a kept-open connection whose next head waits unread is not idle")
        << QStringList{"a:kept:5:0:100", "b:kept:1"} << "n" << false << 1;
    // A TLS handshake fell to "never": one byte of a ClientHello held its
    // place for the head's whole time.
    QTest::newRow("a TLS handshake that sent nothing, past its grace, goes first")
        << QStringList{"s:kept:5", "a:tls:3"} << "n" << false << 1;
    QTest::newRow("a TLS handshake of one byte is behind")
        << QStringList{"s:kept:5", "a:tls:2:1"} << "n" << false << 1;
    QTest::newRow("a TLS handshake of one byte waiting unread is behind")
        << QStringList{"s:kept:5", "a:tls:2:0:1"} << "n" << false << 1;
    QTest::newRow("a TLS handshake whose hello came at once is not")
        << QStringList{"s:kept:5", "a:tls:1:517"} << "n" << false << 0;
    // Logins waiting for a password check held their places for good.
    QTest::newRow("a login whose wait for a check is over is behind")
        << QStringList{"s:kept:5", "a:login:6"} << "n" << false << 1;
    QTest::newRow("a login within its wait is not")
        << QStringList{"s:kept:5", "a:login:2"} << "n" << false << 0;
    // Half heads that stall and reconnect filled the table, never giving
    // way: the school's idle connections and its newcomers went instead.
    QTest::newRow("a begun head that stalled gives way before the idle")
        << QStringList{"s:kept:1", "a:part:1", "a:head"} << "n" << false << 1;
    QTest::newRow("a head just begun does not")
        << QStringList{"s:kept:1", "a:part", "a:head"} << "n" << false << 0;
    QTest::newRow("a kept-open connection's next head that stalled, before the idle")
        << QStringList{"s:kept:1", "a:kept:1:1"} << "n" << false << 1;
    QTest::newRow("a body falls behind between the sweep's looks")
        << QStringList{"a:kept:1", "b:body", "b:body:0:20000"} << "n@5" << false << 1;
    QTest::newRow("a paused body is judged as it paused: its wait is the server's")
        << QStringList{"a:paused:10", "b:kept:1"} << "n" << false << 1;
    QTest::newRow("a told reply gives way after the idle")
        << QStringList{"a:draining:1", "b:kept:1"} << "n" << false << 1;
    QTest::newRow("a told reply gives way, one just begun does not")
        << QStringList{"a:sending", "a:draining:1"} << "n" << false << 1;
    // Downloads never read were never cut for a newcomer, and their
    // replies held the table for minutes.
    QTest::newRow("a stalled reply gives way once its grace is over")
        << QStringList{"a:sending:10:4096", "b:kept:1"} << "n" << false << 0;
    QTest::newRow("a stalled reply within its grace does not")
        << QStringList{"a:sending:3:4096", "b:kept:1"} << "n" << false << 1;
    QTest::newRow("a reply its client takes at a client's pace does not")
        << QStringList{"a:sending:60:200000", "b:draining:1"} << "n" << false << 1;
    QTest::newRow("moving at a client's pace, with a worker or new: refused")
        << QStringList{"a:body", "a:body:10:20000", "a:queued", "a:sending", "a:sending:10:20000", "a:part",
                       "a:head", "a:head:2:0:600", "a:tls:1:517", "a:login:2", "n:queued"}
        << "n" << false << -1;

    // A school behind one address whose students reconnect, among slow
    // bodies renewed from many addresses: its new connections, not yet
    // through a request, counted against it like slow bodies, and the
    // attackers' renewed ones pushed them out mid-request.
    const QStringList school{"s:part",     "s:body", "s:body:1:5000", "s:head", "s:kept:1",
                             "a:body:5",   "a:body:5", "b:body:5"};
    QTest::newRow("a school's new connections outlast renewed slow bodies") << school << "c" << false << 5;
    // An address holding about as many slow ones as any was refused, or
    // slow bodies one to an address pushed out the school's.
    QTest::newRow("a renewed slow body pushes out the slowest, whoever's") << school << "b" << false << 5;
    QTest::newRow("as slow: of the address that holds the most")
        << QStringList{"a:body:5", "a:body:5", "a:body:5", "b:body:5", "b:kept:1"} << "b" << false << 0;
    QTest::newRow("a student reconnecting pushes out a slow body, not a classmate")
        << QStringList{"s:kept:1", "s:kept:1", "s:kept:1", "a:body:5", "b:body:5", "b:body:5"} << "s" << false << 4;
    // Students uploading at 300 and 800 B/s on a congested line: the
    // school held the most behind pace, so its newcomers were refused and
    // every renewed slow body pushed out a student's upload.
    const QStringList slowLines{"s:body:20:6000", "s:body:20:16000", "s:kept:1", "a:body:20:1", "b:body:20:3"};
    QTest::newRow("slow lines: the school's newcomer pushes out a slower body") << slowLines << "s" << false << 3;
    QTest::newRow("slow lines: a renewed slow body pushes out a slower one") << slowLines << "c" << false << 3;
    // Slow bodies renewed faster than each fell behind left the students'
    // uploads at 300 B/s the slowest behind, before the idle: cut mid-upload.
    QTest::newRow("slow lines: a student's upload outlasts the idle")
        << QStringList{"s:body:20:6000", "a:kept:1"} << "n" << false << 1;
    QTest::newRow("a body slower than any line sends gives way before the idle")
        << QStringList{"s:body:20:4000", "a:kept:1"} << "n" << false << 0;
    // Slow bodies renewed as fast as the loop took them all stayed within
    // a second's grace: none was behind, and the school's idle ones went.
    QTest::newRow("a renewed body that sent nothing is behind after its first quarter second")
        << QStringList{"s:kept:1", "a:body:1", "a:body"} << "n" << false << 1;
    // 19 kept-open connections of one address and a slow body of another:
    // that address's newcomer was refused before the idle were looked at.
    QStringList nineteen;
    for (int i = 1; i <= 19; ++i)
        nineteen << QStringLiteral("a:kept:%1").arg(i % 10 == 0 ? 30 : i);
    QTest::newRow("an address with a body behind pushes that one out, not refused")
        << (QStringList(nineteen) << "s:body:10:1") << "s" << false << 19;
    QTest::newRow("an address with a body moving pushes out the longest idle")
        << (QStringList(nineteen) << "s:body:10:20000") << "s" << false << 9;

    QTest::newRow("never a proxy's to another")
        << QStringList{"proxy:kept:5", "proxy:head:5", "a:body"} << "n" << false << -1;
    QTest::newRow("a proxy's own to a newcomer of the proxy, slowest first")
        << QStringList{"proxy:kept:5", "proxy:body:5", "proxy:body:5:3", "a:body"} << "proxy" << true << 1;
}

void TstConnectionTable::fullTableGivesWayByWhatEachDoes()
{
    QFETCH(QStringList, held);
    QFETCH(QString, newcomer);
    QFETCH(bool, proxy);
    QFETCH(int, givesWay);

    ConnectionTable table;
    const Clock::time_point now = Clock::now();
    const std::vector<GateConnection*> connections = fill(table, held, now);
    const QStringList knock = newcomer.split(QLatin1Char('@'));
    GateConnection* chosen =
        table.pushOutFor(knock[0].toStdString(), proxy, now + std::chrono::seconds(knock.value(1).toInt()));
    QCOMPARE(chosen, givesWay < 0 ? nullptr : connections[size_t(givesWay)]);
    for (GateConnection* c : connections) {
        table.remove(c);
        QVERIFY(!table.names(c));
    }
}

void TstConnectionTable::ownBoundGivesWayItself_data()
{
    // The connections of the address at its bound (as fill() reads them);
    // the index of the one that gives way, -1 for none.
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<int>("givesWay");

    QTest::newRow("one that has completed no request first") << QStringList{"s:kept", "s:part", "s:head"} << 2;
    QTest::newRow("part of a head, before a kept-open one") << QStringList{"s:kept", "s:part"} << 1;
    QTest::newRow("else the oldest kept-open one") << QStringList{"s:body", "s:kept", "s:kept"} << 1;
    QTest::newRow("none waits for a head") << QStringList{"s:body", "s:queued", "s:sending"} << -1;
}

void TstConnectionTable::ownBoundGivesWayItself()
{
    QFETCH(QStringList, held);
    QFETCH(int, givesWay);

    ConnectionTable table;
    const std::vector<GateConnection*> connections = fill(table, held, Clock::now());
    GateConnection* other = make("o");
    table.add(other);
    table.setIdle(other, true);
    QCOMPARE(table.ownToGiveWay("s"), givesWay < 0 ? nullptr : connections[size_t(givesWay)]);
    for (GateConnection* c : connections)
        table.remove(c);
    table.remove(other);
}


void TstConnectionTable::headsOverTheirBoundGiveWayByWhatEachDoes_data()
{
    QTest::addColumn<QStringList>("held");  // as fill() takes them, each holding a TLS session
    QTest::addColumn<int>("goes");          // index in `held`

    // A school's gateway holds the most sessions, all moving: a silent or
    // one-byte handshake of another address went on, and the school's
    // session was closed in its place.
    const QStringList school{"10.0.0.1:tls:0:300", "10.0.0.1:tls:0:300", "10.0.0.1:kept:0", "10.0.0.1:tls:0:300"};
    QTest::newRow("a silent handshake before the school's") << (school + QStringList{"10.0.0.9:tls:3"}) << 4;
    QTest::newRow("a one-byte handshake before the school's") << (school + QStringList{"10.0.0.9:tls:3:1"}) << 4;
    QTest::newRow("a silent one before a slow one")
        << (school + QStringList{"10.0.0.9:tls:3:1", "10.0.0.8:tls:5"}) << 5;
    // Renewed faster than they fall behind: the oldest whose hello has not
    // come, not a session of the school's.
    QTest::newRow("a young one-byte handshake before the school's")
        << (school + QStringList{"10.0.0.9:tls:0:1"}) << 4;
    // None behind: the largest head of the address holding the most.
    QTest::newRow("none behind") << (school + QStringList{"10.0.0.9:tls:0:300"}) << 0;
}

void TstConnectionTable::headsOverTheirBoundGiveWayByWhatEachDoes()
{
    QFETCH(QStringList, held);
    QFETCH(int, goes);

    ConnectionTable table;
    const Clock::time_point now = Clock::now();
    const std::vector<GateConnection*> connections = fill(table, held, now);
    for (size_t i = 0; i < connections.size(); ++i) {
        // The first of the school's holds the most: the tie-break's choice.
        connections[i]->headBytes = (24 << 10) + (i == 0 ? 100 : 0);
        table.headBytesChanged(connections[i], 0);
    }
    QCOMPARE(table.headToPushOut(now), connections[size_t(goes)]);
}

QTEST_GUILESS_MAIN(TstConnectionTable)
#include "tst_connectiontable.moc"

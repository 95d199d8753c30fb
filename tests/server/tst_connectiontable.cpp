#include "ConnectionTable.h"
#include "GateConnection.h"

#include <QtTest>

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
    void closedConnectionLeavesEveryList_data();
    void closedConnectionLeavesEveryList();
    void fullTableGivesWayWhereMostAre_data();
    void fullTableGivesWayWhereMostAre();
    void ownBoundGivesWayItself_data();
    void ownBoundGivesWayItself();

private:
    GateConnection* make(const std::string& share, GateConnection::State state = GateConnection::Head);
    std::vector<GateConnection*> fill(ConnectionTable& table, const QStringList& held);

    ReplySpool::Disk m_disk;
    std::vector<std::unique_ptr<GateConnection>> m_made;
};

GateConnection* TstConnectionTable::make(const std::string& share, GateConnection::State state)
{
    m_made.push_back(std::make_unique<GateConnection>(m_disk));
    GateConnection* c = m_made.back().get();
    c->share = share;
    c->state = state;
    return c;
}

// Each connection as "share:state:progress", and ":proven" where a whole
// request of it has reached the workers; "part" is a head of which a byte
// has come.
std::vector<GateConnection*> TstConnectionTable::fill(ConnectionTable& table, const QStringList& held)
{
    const QMap<QString, GateConnection::State> states{{"head", GateConnection::Head},
                                                      {"part", GateConnection::Head},
                                                      {"body", GateConnection::Body},
                                                      {"queued", GateConnection::Queued},
                                                      {"sending", GateConnection::Sending},
                                                      {"draining", GateConnection::Draining}};
    std::vector<GateConnection*> connections;
    for (const QString& one : held) {
        const QStringList parts = one.split(QLatin1Char(':'));
        GateConnection* c = make(parts[0].toStdString(), states.value(parts[1]));
        c->progress = parts[2].toLongLong();
        if (parts[1] == QLatin1String("part"))
            c->in.append("P", 1);
        table.add(c);
        table.setIdle(c, c->state == GateConnection::Head);
        if (parts.value(3) == QLatin1String("proven"))
            table.proven(c);
        connections.push_back(c);
    }
    return connections;
}

void TstConnectionTable::closedConnectionLeavesEveryList_data()
{
    QTest::addColumn<bool>("idle");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("again");
    QTest::addColumn<long long>("headBytes");

    QTest::newRow("waiting for a head") << true << false << false << 0LL;
    QTest::newRow("part of a head") << true << false << false << 500LL;
    QTest::newRow("a paused body") << false << true << false << 0LL;
    // Listed to be read again by the turn's second pass, or after a paused
    // body went on, then closed by the sweep in the same turn: the next
    // turn read it after it was freed.
    QTest::newRow("to be read again") << false << false << true << 0LL;
    QTest::newRow("a head to be read again") << true << false << true << 500LL;
    QTest::newRow("a resumed body to be read again") << false << true << true << 0LL;
}

void TstConnectionTable::closedConnectionLeavesEveryList()
{
    QFETCH(bool, idle);
    QFETCH(bool, paused);
    QFETCH(bool, again);
    QFETCH(long long, headBytes);

    ConnectionTable table;
    GateConnection* other = make("127.0.0.2");
    table.add(other);
    table.setIdle(other, true);
    GateConnection* c = make("127.0.0.1", paused ? GateConnection::Paused : GateConnection::Head);
    table.add(c);
    table.setIdle(c, idle);
    if (paused)
        table.pause(c);
    if (again)
        table.readAgain(c);
    c->headBytes = headBytes;
    table.headBytesChanged(c, 0);
    QVERIFY(table.names(c));

    table.remove(c);
    QVERIFY(!table.names(c));
    QVERIFY(!c->listed && !c->idle && !c->paused && !c->again);
    const std::vector<GateConnection*> toRead = table.takeAgain();
    QVERIFY(std::find(toRead.begin(), toRead.end(), c) == toRead.end());
    QVERIFY(!table.anyPaused());
    QCOMPARE(table.heldBy("127.0.0.1"), 0);
    QCOMPARE(table.size(), 1);
    QVERIFY(table.headToPushOut() != c);
    QVERIFY(table.pushOutFor("127.0.0.9", false) != c);
    // The others are where they were.
    QCOMPARE(int(table.idle().size()), 1);
    QCOMPARE(table.idle().front(), other);
    table.remove(other);
    QCOMPARE(table.size(), 0);
}

void TstConnectionTable::fullTableGivesWayWhereMostAre_data()
{
    // The connections (as fill() reads them); the newcomer's share; the
    // index of the one that gives way, -1 for none.
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QString>("newcomer");
    QTest::addColumn<int>("givesWay");

    const QStringList bodies{"a:body:5", "a:body:1", "a:body:3", "b:body:1"};
    QTest::newRow("the body that came least far, of the address with most") << bodies << "n" << 1;
    QTest::newRow("the newcomer holds nearly as many") << bodies << "b" << 1;
    QTest::newRow("the newcomer holds the most") << bodies << "a" << -1;
    QTest::newRow("one that has sent nothing before a body")
        << QStringList{"a:body:0", "a:head:0", "a:body:0"} << "n" << 1;
    QTest::newRow("a body before a told reply")
        << QStringList{"a:draining:0", "a:body:0", "a:draining:0"} << "n" << 1;
    QTest::newRow("never one with a worker or its reply")
        << QStringList{"a:queued:0", "a:sending:0", "a:queued:0", "b:body:9", "b:body:9"} << "n" << 3;
    QTest::newRow("ties: the oldest") << QStringList{"a:head:0", "a:head:0"} << "n" << 0;
    QTest::newRow("none holds two more: one that has sent nothing, where more are")
        << QStringList{"n:body:0", "b:body:0", "b:head:0"} << "n" << 2;
    QTest::newRow("never one of an address with as few")
        << QStringList{"n:body:0", "a:body:0", "a:body:0", "m:head:0"} << "n" << -1;

    // A class behind one gateway, its kept-open connections waiting for
    // their next request, against slow bodies from many addresses with a
    // few each: a student reconnecting pushed out a classmate, since no
    // address held two more than the class.
    const QStringList school{"s:head:0:proven", "s:head:0:proven", "s:head:0:proven", "s:head:0:proven",
                             "a:body:4",        "a:body:1",        "a:body:2",        "b:body:0",
                             "b:body:0"};
    QTest::newRow("a class's student, among slow bodies") << school << "s" << 5;
    QTest::newRow("an attacker, among a class's connections") << school << "b" << -1;
    QTest::newRow("a class among slow bodies one an address")
        << QStringList{"s:head:0:proven", "s:head:0:proven", "a:body:0", "b:body:0", "c:body:0"} << "s" << -1;
    QTest::newRow("the newcomer's own socket that has sent nothing")
        << QStringList{"s:head:0:proven", "s:part:0", "s:head:0", "a:body:0"} << "s" << 2;
    QTest::newRow("one that has sent part of a head, of its own")
        << QStringList{"s:head:0:proven", "s:part:0", "a:body:0"} << "s" << 1;
    QTest::newRow("not a later request's body that has come least far")
        << QStringList{"a:body:0:proven", "a:body:5", "a:body:3"} << "n" << 2;
    QTest::newRow("a body that may never end holds: no kept-open one gives way")
        << QStringList{"a:head:0:proven", "a:head:0:proven", "a:head:0:proven", "b:body:0"} << "n" << -1;
    // Where every connection has completed a request, as by all an address
    // holds.
    QTest::newRow("all have completed a request: where most are")
        << QStringList{"a:body:0:proven", "a:head:0:proven", "a:head:0:proven", "b:head:0:proven"} << "n" << 1;
    QTest::newRow("all have completed a request: the newcomer's own")
        << QStringList{"a:head:0:proven", "n:queued:0:proven", "n:part:0:proven"} << "n" << 2;
}

void TstConnectionTable::fullTableGivesWayWhereMostAre()
{
    QFETCH(QStringList, held);
    QFETCH(QString, newcomer);
    QFETCH(int, givesWay);

    ConnectionTable table;
    const std::vector<GateConnection*> connections = fill(table, held);
    GateConnection* chosen = table.pushOutFor(newcomer.toStdString(), false);
    QCOMPARE(chosen, givesWay < 0 ? nullptr : connections[size_t(givesWay)]);
    for (GateConnection* c : connections)
        table.remove(c);
}

void TstConnectionTable::ownBoundGivesWayItself_data()
{
    // The connections of the address at its bound (as fill() reads them);
    // the index of the one that gives way, -1 for none.
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<int>("givesWay");

    QTest::newRow("one that has completed no request first")
        << QStringList{"s:head:0:proven", "s:part:0", "s:head:0"} << 2;
    QTest::newRow("part of a head, before a kept-open one")
        << QStringList{"s:head:0:proven", "s:part:0"} << 1;
    QTest::newRow("else the oldest kept-open one") << QStringList{"s:body:0", "s:head:0:proven", "s:head:0:proven"} << 1;
    QTest::newRow("none waits for a head") << QStringList{"s:body:0", "s:queued:0:proven", "s:sending:0:proven"} << -1;
}

void TstConnectionTable::ownBoundGivesWayItself()
{
    QFETCH(QStringList, held);
    QFETCH(int, givesWay);

    ConnectionTable table;
    const std::vector<GateConnection*> connections = fill(table, held);
    GateConnection* other = make("o");
    table.add(other);
    table.setIdle(other, true);
    QCOMPARE(table.ownToGiveWay("s"), givesWay < 0 ? nullptr : connections[size_t(givesWay)]);
    for (GateConnection* c : connections)
        table.remove(c);
    table.remove(other);
}

QTEST_GUILESS_MAIN(TstConnectionTable)
#include "tst_connectiontable.moc"

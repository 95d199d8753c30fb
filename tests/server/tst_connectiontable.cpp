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

private:
    GateConnection* make(const std::string& share, GateConnection::State state = GateConnection::Head);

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
    // Each connection as "share:state:progress"; the newcomer's share; the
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
}

void TstConnectionTable::fullTableGivesWayWhereMostAre()
{
    QFETCH(QStringList, held);
    QFETCH(QString, newcomer);
    QFETCH(int, givesWay);

    const QMap<QString, GateConnection::State> states{{"head", GateConnection::Head},
                                                      {"body", GateConnection::Body},
                                                      {"queued", GateConnection::Queued},
                                                      {"sending", GateConnection::Sending},
                                                      {"draining", GateConnection::Draining}};
    ConnectionTable table;
    std::vector<GateConnection*> connections;
    for (const QString& one : held) {
        const QStringList parts = one.split(QLatin1Char(':'));
        GateConnection* c = make(parts[0].toStdString(), states.value(parts[1]));
        c->progress = parts[2].toLongLong();
        table.add(c);
        table.setIdle(c, c->state == GateConnection::Head);
        connections.push_back(c);
    }
    GateConnection* chosen = table.pushOutFor(newcomer.toStdString(), false);
    QCOMPARE(chosen, givesWay < 0 ? nullptr : connections[size_t(givesWay)]);
    for (GateConnection* c : connections)
        table.remove(c);
}

QTEST_GUILESS_MAIN(TstConnectionTable)
#include "tst_connectiontable.moc"

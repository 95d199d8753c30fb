#include "GateConnection.h"
#include "GateSweep.h"

#include <QtTest>

// How long the gate lets a body or a reply run: a student's congested
// uplink finishes its upload, a drip of a byte every few seconds does not.
class TstGateSweep : public QObject
{
    Q_OBJECT

private slots:
    void bodyAndReplyPace_data();
    void bodyAndReplyPace();
};

void TstGateSweep::bodyAndReplyPace_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("bytesPerSecond");
    QTest::addColumn<bool>("cut");

    const int body = GateConnection::Body;
    const int reply = GateConnection::Sending;
    // A 50-row upload of 15 KB at 300 B/s takes 51 s.
    QTest::newRow("body at 300 B/s after 60 s") << body << 60 << 300 << false;
    QTest::newRow("body at 300 B/s after 10 min") << body << 600 << 300 << false;
    QTest::newRow("body at 800 B/s after 60 s") << body << 60 << 800 << false;
    QTest::newRow("body at 100 B/s after 60 s") << body << 60 << 100 << true;
    QTest::newRow("body dripping after 31 s") << body << 31 << 0 << true;
    QTest::newRow("body dripping within its first timeout") << body << 20 << 0 << false;
    QTest::newRow("reply taken at 3 KiB/s after 10 min") << reply << 600 << 3 * 1024 << false;
    QTest::newRow("reply taken at 256 B/s after 10 min") << reply << 600 << 256 << true;
}

void TstGateSweep::bodyAndReplyPace()
{
    QFETCH(int, state);
    QFETCH(int, seconds);
    QFETCH(int, bytesPerSecond);
    QFETCH(bool, cut);

    ReplySpool::Disk disk;
    GateConnection c(disk);
    c.state = GateConnection::State(state);
    const auto now = GateConnection::Clock::now();
    c.since = now - std::chrono::seconds(seconds);
    c.progress = (long long)seconds * bytesPerSecond;
    // Its last bytes just came: only the average can cut it.
    c.progressAt = bytesPerSecond > 0 ? now - std::chrono::milliseconds(100) : c.since;
    const GateSweep sweep(30 * 1000);
    QCOMPARE(sweep.verdict(c, now) == GateSweep::Close, cut);
}

QTEST_GUILESS_MAIN(TstGateSweep)
#include "tst_gatesweep.moc"

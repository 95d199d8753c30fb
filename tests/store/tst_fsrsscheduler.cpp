/*
 * Checks the review scheduler's arithmetic against fixed numbers. Answer sequences are replayed
 * one by one, with the memory returned by next() fed into the following call, and the stability,
 * difficulty and interval are compared after each answer. The remaining tests look at recall, the
 * limits of the interval and the due date.
 */
#include "FsrsScheduler.h"

#include <QtTest>

// Expected values were computed outside this project with the open-source
// reference implementation ts-fsrs 5.4.2 (npm package "ts-fsrs", FSRS-6 and
// its 21 default parameters), configured with request_retention 0.9,
// maximum_interval 365, enable_fuzz false and enable_short_term false, by
// calling FSRSAlgorithm.next_state(state, elapsedDays, grade) and then
// next_interval(stability) after each answer. ts-fsrs rounds its
// intermediate values to 8 decimals, hence the tolerance below.
class TstFsrsScheduler : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
    void retrievabilityAtStability();
    void intervalsStayInRange_data();
    void intervalsStayInRange();
    void dueDateIsWholeDays();
};

namespace {

// One answer and the state expected after it. The elapsed days count from the previous answer, not
// from the start, and are 0 for the first.
struct Step
{
    int elapsed;
    FsrsScheduler::Grade grade;
    double stability;
    double difficulty;
    int interval;
};

using A = FsrsScheduler::Grade;

} // namespace

// Needed so that a vector of steps can travel through a QVariant as a test column. It has to stand
// outside the namespace and before the first use of the column.
Q_DECLARE_METATYPE(QVector<Step>)

void TstFsrsScheduler::sequences_data()
{
    QTest::addColumn<QVector<Step>>("steps");

    // A stability of 0.212 would round to 0 days, so the interval is raised to the minimum of 1.
    QTest::newRow("first answer wrong") << QVector<Step>{{0, A::Again, 0.212, 6.4133, 1}};
    QTest::newRow("first answer right") << QVector<Step>{{0, A::Good, 2.3065, 2.11810397, 2}};
    QTest::newRow("a lapse after two right answers") << QVector<Step>{
        {0, A::Good, 2.3065, 2.11810397, 2},
        {3, A::Good, 13.82690327, 2.11121424, 14},
        {11, A::Again, 1.68201506, 7.39223814, 2},
        {1, A::Good, 3.70565862, 7.38007427, 4}};
    // The cap applies to the interval, not to the memory: at 404.56 the interval stops at 365,
    // while stability goes on to 750.93.
    QTest::newRow("a long streak reaches the cap") << QVector<Step>{
        {0, A::Again, 0.212, 6.4133, 1},
        {1, A::Good, 1.88678762, 6.40211507, 2},
        {3, A::Good, 7.63823104, 6.39094132, 8},
        {10, A::Good, 23.9265638, 6.37977875, 24},
        {31, A::Good, 65.91863594, 6.36862734, 66},
        {93, A::Good, 169.56785251, 6.35748708, 170},
        {250, A::Good, 404.56284994, 6.34635796, 365},
        {365, A::Good, 750.92719802, 6.33523997, 365}};
    // Same start as the long streak, but the third answer comes after 30 days instead of 3.
    // Recalling after a longer gap lifts stability to 18.27 rather than 7.64, while difficulty is
    // the same.
    QTest::newRow("a late review") << QVector<Step>{
        {0, A::Again, 0.212, 6.4133, 1},
        {1, A::Good, 1.88678762, 6.40211507, 2},
        {30, A::Good, 18.27166584, 6.39094132, 18}};
    // Compared with the lapse after 11 days above, the longer gap leaves a higher stability, 2.37
    // against 1.68. Difficulty again does not depend on the gap.
    QTest::newRow("a late lapse") << QVector<Step>{
        {0, A::Good, 2.3065, 2.11810397, 2},
        {3, A::Good, 13.82690327, 2.11121424, 14},
        {120, A::Again, 2.37114857, 7.39223814, 2}};
}

void TstFsrsScheduler::sequences()
{
    QFETCH(QVector<Step>, steps);
    const FsrsScheduler scheduler(0.9, 365);
    // A default-constructed memory stands for a question never answered before.
    FsrsMemory memory;
    for (int i = 0; i < steps.size(); ++i) {
        const Step& s = steps.at(i);
        memory = scheduler.next(memory, s.elapsed, s.grade);
        const QByteArray where = QByteArray("answer ") + QByteArray::number(i + 1);
        // The tolerance is relative above 1 and absolute below: about 4e-4 at a stability of
        // 404.56, but 1e-6 at 0.212.
        QVERIFY2(qAbs(memory.stability - s.stability) < 1e-6 * qMax(1.0, s.stability),
                 (where + " stability " + QByteArray::number(memory.stability, 'f', 8)).constData());
        QVERIFY2(qAbs(memory.difficulty - s.difficulty) < 1e-6,
                 (where + " difficulty " + QByteArray::number(memory.difficulty, 'f', 8)).constData());
        QCOMPARE(scheduler.intervalDays(memory.stability), s.interval);
    }
}

void TstFsrsScheduler::retrievabilityAtStability()
{
    // By definition recall falls to 90% after `stability` days.
    const FsrsScheduler scheduler;
    for (double s : {0.212, 1.0, 13.8, 400.0})
        QVERIFY(qAbs(scheduler.retrievability(s, s) - 0.9) < 1e-9);
    // With no time elapsed recall is exactly 1, whatever the stability.
    QCOMPARE(scheduler.retrievability(0, 5.0), 1.0);
}

void TstFsrsScheduler::intervalsStayInRange_data()
{
    QTest::addColumn<double>("retention");
    QTest::addColumn<double>("stability");
    QTest::addColumn<int>("interval");

    QTest::newRow("tiny stability is one day") << 0.9 << 0.001 << 1;
    QTest::newRow("stability equals interval at 0.9") << 0.9 << 42.4 << 42;
    QTest::newRow("capped") << 0.9 << 5000.0 << 365;
    // At 0.9 a stability of 100 gives 100 days. Asking for 95% recall brings the review forward to
    // day 40.
    QTest::newRow("higher retention shortens") << 0.95 << 100.0 << 40;
    // A retention of 1.5 is no probability. The scheduler replaces it instead of failing, so a
    // stability of 10 gives 10 days.
    QTest::newRow("retention out of range falls back to 0.9") << 1.5 << 10.0 << 10;
}

void TstFsrsScheduler::intervalsStayInRange()
{
    QFETCH(double, retention);
    QFETCH(double, stability);
    QFETCH(int, interval);
    QCOMPARE(FsrsScheduler(retention, 365).intervalDays(stability), interval);
}

void TstFsrsScheduler::dueDateIsWholeDays()
{
    const FsrsScheduler scheduler;
    FsrsMemory m = scheduler.next(FsrsMemory(), 0, A::Good);
    // The first right answer gives a stability of 2.3065, rounded to 2 days. Starting on 31
    // December this also crosses the year.
    QCOMPARE(scheduler.dueDate(QDate(2024, 12, 31), m), QDate(2025, 1, 2));
}

QTEST_GUILESS_MAIN(TstFsrsScheduler)
#include "tst_fsrsscheduler.moc"

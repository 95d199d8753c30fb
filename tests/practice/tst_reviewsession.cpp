/*
 * Checks a review sitting and the Chinese text that sums it up. The sitting test drives the
 * session in a loop: advance() is handed a loader callback, and each question it stops at gets one
 * scripted action before the next advance(). The callback notes each id it is asked for, so ids
 * that were tried can be told from ids that were shown. The text test fills the tallies by hand,
 * so it does not depend on how a session counts.
 */
#include "ReviewSession.h"
#include "ReviewTexts.h"

#include <QtTest>

namespace {

// One action per shown question: "R" right, "W" wrong, "-" left without an
// answer; "RW" answered right, then wrong.
void answer(ReviewSession& session, const QString& action)
{
    // "-" matches neither branch, so nothing is recorded and the next advance() counts the
    // question as passed. With "RW" both calls go out, but the second is refused and the first
    // verdict stands.
    for (const QChar c : action) {
        if (c == QLatin1Char('R'))
            session.record(session.current(), true);
        else if (c == QLatin1Char('W'))
            session.record(session.current(), false);
    }
}

} // namespace

class TstReviewSession : public QObject
{
    Q_OBJECT

private slots:
    void sitting_data();
    void sitting();
    void answerToAnotherQuestionIsRefused();
    void summaryText_data();
    void summaryText();
};

void TstReviewSession::sitting_data()
{
    QTest::addColumn<QList<int>>("due");
    QTest::addColumn<QList<int>>("missing");
    // Indexed by shown question, not by due id: an id that fails to load uses up no action.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QList<int>>("counts");   // reviewed, right, skipped, passed

    QTest::newRow("nothing due") << QList<int>{} << QList<int>{} << QStringList{} << QList<int>{}
                                 << QList<int>{0, 0, 0, 0};
    QTest::newRow("in the order given") << QList<int>{5, 3, 9} << QList<int>{} << QStringList{"R", "W", "R"}
                                        << QList<int>{5, 3, 9} << QList<int>{3, 2, 0, 0};
    // 5 is wrong and 9 right, which gives reviewed 2, right 1; 3 and 4 do not load, which gives
    // skipped 2.
    QTest::newRow("missing ids skipped") << QList<int>{5, 3, 9, 4} << QList<int>{3, 4} << QStringList{"W", "R"}
                                         << QList<int>{5, 9} << QList<int>{2, 1, 2, 0};
    // The first advance() tries both ids and returns false, so the loop body never runs.
    QTest::newRow("none loads") << QList<int>{1, 2} << QList<int>{1, 2} << QStringList{} << QList<int>{}
                                << QList<int>{0, 0, 2, 0};
    // 1 is passed, 2 counts as right because the later "W" is refused, 3 is wrong: reviewed 2,
    // right 1, passed 1.
    QTest::newRow("left unanswered, answered twice")
        << QList<int>{1, 2, 3} << QList<int>{} << QStringList{"-", "RW", "W"} << QList<int>{1, 2, 3}
        << QList<int>{2, 1, 0, 1};
    // The second 4, the 0 and the -2 are dropped without being counted as skipped.
    QTest::newRow("listed twice, invalid ids") << QList<int>{4, 0, 4, -2, 7} << QList<int>{} << QStringList{"W", "W"}
                                               << QList<int>{4, 7} << QList<int>{2, 0, 0, 0};
}

void TstReviewSession::sitting()
{
    QFETCH(QList<int>, due);
    QFETCH(QList<int>, missing);
    QFETCH(QStringList, actions);
    QFETCH(QList<int>, shown);
    QFETCH(QList<int>, counts);

    ReviewSession session(due);
    // Id 0 stands for "no question", both before the first advance() and after the last.
    QCOMPARE(session.current(), 0);
    QCOMPARE(session.position(), 0);
    QList<int> seen;
    QList<int> asked;
    // Returning false makes the session move on to the next id within the same advance() call.
    const auto show = [&](int id) {
        asked << id;
        return !missing.contains(id);
    };
    while (session.advance(show)) {
        QVERIFY(!session.finished());
        seen << session.current();
        // The position counts ids that failed to load too: with 5, 3, 9 due and 3 missing, it is 3
        // when 9 is shown, although only two questions were seen.
        QCOMPARE(session.position(), asked.size());
        // value() gives an empty string past the end of the list, so an unexpected extra question
        // is left unanswered and the comparison of seen ids reports it.
        answer(session, actions.value(seen.size() - 1));
    }
    QCOMPARE(seen, shown);
    QVERIFY(session.finished());
    QCOMPARE(session.current(), 0);
    // Further calls stay at the end and ask for nothing.
    const int askedBefore = asked.size();
    QVERIFY(!session.advance(show));
    QCOMPARE(asked.size(), askedBefore);

    const ReviewSession::Summary done = session.summary();
    QCOMPARE(QList<int>({done.reviewed, done.right, done.skipped, done.passed}), counts);
}

void TstReviewSession::answerToAnotherQuestionIsRefused()
{
    ReviewSession session({11, 12});
    QVERIFY(!session.record(11, true));   // nothing on show yet
    QVERIFY(session.advance([](int) { return true; }));
    // 12 belongs to the sitting but is not the question on show.
    QVERIFY(!session.record(12, true));
    QVERIFY(session.record(11, false));
    QVERIFY(session.isAnswered(11));
    // The question is still on show but already has its answer, so the right count stays 0.
    QVERIFY(!session.record(11, true));
    QCOMPARE(session.summary().right, 0);
}

void TstReviewSession::summaryText_data()
{
    QTest::addColumn<QList<int>>("counts");   // reviewed, right, skipped, passed
    QTest::addColumn<int>("stillDue");
    QTest::addColumn<QDate>("next");
    QTest::addColumn<QString>("expected");

    // The last day of a year, so that each later date falls in the next one and the text has to
    // take the year from the date itself.
    const QDate today(2026, 12, 31);
    QTest::newRow("tomorrow") << QList<int>{3, 1, 0, 0} << 0 << today.addDays(1)
                              << "本次复习 3 题，答对 1 题，答错 2 题。\n下次复习：2027年1月1日（明天）";
    // The lines about skipped and remaining questions appear because their counts are not 0; the
    // passed count has no line of its own.
    QTest::newRow("in a week, some left today") << QList<int>{2, 2, 1, 1} << 4 << today.addDays(7)
                                                << "本次复习 2 题，答对 2 题，答错 0 题。\n有 1 题无法载入，已跳过。\n"
                                                   "今天还有 4 题待复习。\n下次复习：2027年1月7日（7天后）";
    QTest::newRow("day after tomorrow") << QList<int>{1, 1, 0, 0} << 0 << today.addDays(2)
                                        << "本次复习 1 题，答对 1 题，答错 0 题。\n下次复习：2027年1月2日（后天）";
    QTest::newRow("nothing due") << QList<int>{0, 0, 0, 0} << 0 << QDate()
                                 << "今天没有到期的复习题。\n复习计划里暂时没有以后到期的题目。";
    // Two passed questions are enough to get the tallies instead of the "nothing due" text. With
    // questions left today, a null next date adds no line.
    QTest::newRow("only today left") << QList<int>{0, 0, 0, 2} << 2 << QDate()
                                     << "本次复习 0 题，答对 0 题，答错 0 题。\n今天还有 2 题待复习。";
}

void TstReviewSession::summaryText()
{
    QFETCH(QList<int>, counts);
    QFETCH(int, stillDue);
    QFETCH(QDate, next);
    QFETCH(QString, expected);
    ReviewSession::Summary done;
    done.reviewed = counts.at(0);
    done.right = counts.at(1);
    done.skipped = counts.at(2);
    done.passed = counts.at(3);
    // The Chinese date whatever the locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Today is passed in, so the wording for tomorrow does not hang on the clock. It must stay the
    // same date as in summaryText_data().
    QCOMPARE(ReviewTexts::summary(done, stillDue, next, QDate(2026, 12, 31)), expected);
    QLocale::setDefault(QLocale::system());
}

QTEST_APPLESS_MAIN(TstReviewSession)
#include "tst_reviewsession.moc"

/*
 * Runs the review schedule against real SQLite files in a temporary folder: how questions enter
 * it, how answers move their due day, what is listed as due, and what happens when the file is
 * missing, linked, locked, spoilt or cannot be moved. Each test starts with an open, empty
 * schedule from init, and some close or drop it to tamper with the file beneath. Days are passed
 * in by the caller, so most tests use fixed dates; the midnight test also pins StoreClock and the
 * default locale, which cleanup puts back.
 */
#include "ChineseLocale.h"
#include "DiskFull.h"
#include "FileFaults.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QtTest>

#include <memory>

#include <sqlite3.h>

class TstReviewSchedule : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wrongAnswerEntersOnce();
    void answersMoveTheDueDay_data();
    void answersMoveTheDueDay();
    void syncedAnswersInTheirOrderOnce();
    void dueListAcrossMidnight_data();
    void dueListAcrossMidnight();
    void dueCountsForAChart();
    void pruneDropsMissingQuestions();
    void keptAcrossReopening();
    void unwritableFileFailsCleanly();
    void linkedScheduleIsRefused_data();
    void linkedScheduleIsRefused();
    void onlyAnUnreadableFileNeedsANewOne_data();
    void onlyAnUnreadableFileNeedsANewOne();
    void fullDiskKeepsUnreadableFileInPlace();

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    // Declared after the folder, so it is destroyed first and lets go of its file before the
    // folder is removed. cleanup keeps the same order.
    std::unique_ptr<ReviewSchedule> m_schedule;
};

void TstReviewSchedule::init()
{
    m_folder.reset(new TempProgramFolder);
    m_schedule.reset(new ReviewSchedule(m_folder->filePath(QStringLiteral("MedicalDB.review.db"))));
    QString error;
    QVERIFY2(m_schedule->open(&error), qPrintable(error));
}

void TstReviewSchedule::cleanup()
{
    m_schedule.reset();
    m_folder.reset();
    // Restored here rather than in the test that changes them, because a failed check returns from
    // the test at once and the next one would inherit the fixed time and locale.
    StoreClock::useSystemClock();
    QLocale::setDefault(QLocale::system());
}

void TstReviewSchedule::wrongAnswerEntersOnce()
{
    const QDate day(2024, 3, 5);
    QVERIFY(m_schedule->enterWrong(7, day));
    // The return value tells whether the question was added. A question already scheduled gives
    // false from both calls, and the checks below show that its dates and counts stay as the first
    // call set them.
    QVERIFY(!m_schedule->enterWrong(7, day.addDays(1)));
    QVERIFY(!m_schedule->addByHand(7, day));
    ReviewItem it;
    QVERIFY(m_schedule->item(7, it));
    // Entering by a wrong answer already counts as one review and one lapse, and makes the
    // question due the next day.
    QCOMPARE(it.reviews, 1);
    QCOMPARE(it.lapses, 1);
    QCOMPARE(it.lastReview, day);
    QCOMPARE(it.due, day.addDays(1));

    // A question that is not scheduled is not entered by a right answer.
    QVERIFY(!m_schedule->recordAnswer(8, true, day));
    QVERIFY(!m_schedule->contains(8));
    QVERIFY(QFile::exists(ReviewSchedule::fileBeside(m_folder->filePath(QStringLiteral("MedicalDB.db")))));
}

void TstReviewSchedule::answersMoveTheDueDay_data()
{
    QTest::addColumn<QList<bool>>("answers");
    // One gap for each answer: the days since the previous answer or, for the first, since the
    // question was entered. lastInterval is the number of days from the last answer to the due
    // day.
    QTest::addColumn<QList<int>>("gaps");
    QTest::addColumn<int>("lastInterval");
    QTest::addColumn<int>("lapses");

    // Intervals as the scheduler's own table test gives them.
    QTest::newRow("right twice") << QList<bool>{true, true} << QList<int>{1, 3} << 8 << 1;
    QTest::newRow("wrong again") << QList<bool>{false} << QList<int>{1} << 1 << 2;
    // Entered on 5 March, answered right on 6 March and again 30 days later, on 5 April; the next
    // due day is 18 days on, 23 April. The same answers after a gap of 3 days give only 8, so the
    // time really waited counts.
    QTest::newRow("right, late") << QList<bool>{true, true} << QList<int>{1, 30} << 18 << 1;
}

void TstReviewSchedule::answersMoveTheDueDay()
{
    QFETCH(QList<bool>, answers);
    QFETCH(QList<int>, gaps);
    QFETCH(int, lastInterval);
    QFETCH(int, lapses);

    QDate day(2024, 3, 5);
    QVERIFY(m_schedule->enterWrong(1, day));
    for (int i = 0; i < answers.size(); ++i) {
        day = day.addDays(gaps.at(i));
        QVERIFY(m_schedule->recordAnswer(1, answers.at(i), day));
    }
    ReviewItem it;
    QVERIFY(m_schedule->item(1, it));
    QCOMPARE(it.lastReview, day);
    QCOMPARE(int(day.daysTo(it.due)), lastInterval);
    // The wrong answer that entered the question is the extra review, and also the first of the
    // expected lapses.
    QCOMPARE(it.reviews, answers.size() + 1);
    QCOMPARE(it.lapses, lapses);
}

void TstReviewSchedule::syncedAnswersInTheirOrderOnce()
{
    const QDate day(2024, 3, 5);
    // Builds an answer as a sync delivers it, with times in milliseconds since the epoch and sent
    // equal to given.
    const auto answer = [](int id, bool right, const QDateTime& given) {
        SyncedAnswer a;
        a.questionId = id;
        a.right = right;
        a.given = given.toMSecsSinceEpoch();
        a.sent = a.given;
        return a;
    };
    const QDateTime morning(day, QTime(9, 0));
    // Question 3 was reviewed here on day + 3.
    QVERIFY(m_schedule->enterWrong(3, day.addDays(3)));
    // As a download may bring them: not in the order given.
    const QVector<SyncedAnswer> answers{answer(1, true, morning.addDays(1)), answer(2, true, morning),
                                        answer(3, false, morning), answer(1, false, morning)};
    // Three of the four answers count: both for question 1 and the one for question 3. The right
    // answer for question 2 does not, as that question is not scheduled. Question 1 shows why the
    // order matters: its right answer stands first in the list, and taken in that order it would
    // find nothing scheduled and be lost.
    QCOMPARE(m_schedule->noteSynced(answers), 3);

    // Question 1 as if answered here: wrong on the day, right the next.
    QVERIFY(m_schedule->enterWrong(9, day));
    QVERIFY(m_schedule->recordAnswer(9, true, day.addDays(1)));
    ReviewItem synced, here;
    QVERIFY(m_schedule->item(1, synced));
    QVERIFY(m_schedule->item(9, here));
    QCOMPARE(synced.due, here.due);
    QCOMPARE(synced.lastReview, here.lastReview);
    QCOMPARE(synced.reviews, 2);
    QCOMPARE(synced.lapses, 1);
    // A right answer does not enter a question.
    QVERIFY(!m_schedule->contains(2));
    // Older than the review here: it counts, the later review decides.
    ReviewItem three;
    QVERIFY(m_schedule->item(3, three));
    QCOMPARE(three.reviews, 2);
    QCOMPARE(three.lapses, 2);
    QCOMPARE(three.lastReview, day.addDays(3));
    QCOMPARE(three.due, day.addDays(4));

    // The same download again changes nothing.
    QCOMPARE(m_schedule->noteSynced(answers), 0);
    QVERIFY(m_schedule->item(1, synced));
    QCOMPARE(synced.reviews, 2);
    QCOMPARE(synced.due, here.due);
}

void TstReviewSchedule::dueListAcrossMidnight_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("Chinese") << QStringLiteral("zh_CN");
    QTest::newRow("English") << QStringLiteral("en_US");
}

void TstReviewSchedule::dueListAcrossMidnight()
{
    QFETCH(QString, locale);
    // The due days must not depend on the language, so the same steps run under both locales.
    QLocale::setDefault(QLocale(locale));

    // Entered late on the 5th: due the next day, from its first minute.
    StoreClock::setFixedNow(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 30)));
    const QDate entered = StoreClock::now().date();
    QVERIFY(m_schedule->enterWrong(30, entered));
    QVERIFY(m_schedule->addByHand(20, entered.addDays(-3)));
    QVERIFY(m_schedule->enterWrong(10, entered.addDays(-2)));

    QList<ReviewItem> due = m_schedule->dueList(StoreClock::now().date());
    // 30 was entered wrong today and is due only tomorrow, so it is left out.
    QCOMPARE(due.size(), 2);
    // Most overdue first: the one added by hand three days ago.
    QCOMPARE(due.at(0).questionId, 20);
    QCOMPARE(due.at(1).questionId, 10);

    // One minute later by the clock the date has changed, and 30 is due. It comes last because its
    // due day is the latest of the three.
    StoreClock::setFixedNow(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 30)));
    due = m_schedule->dueList(StoreClock::now().date());
    QCOMPARE(due.size(), 3);
    QCOMPARE(due.last().questionId, 30);
    QCOMPARE(m_schedule->dueCount(StoreClock::now().date()), 3);
    // The second argument caps the length of the list; dueCount above is asked without a cap.
    QCOMPARE(m_schedule->dueList(StoreClock::now().date(), 2).size(), 2);
}

void TstReviewSchedule::dueCountsForAChart()
{
    const QDate today(2024, 3, 5);
    QVERIFY(m_schedule->addByHand(1, today.addDays(-4))); // overdue counts today
    QVERIFY(m_schedule->enterWrong(2, today));            // tomorrow
    QVERIFY(m_schedule->enterWrong(3, today));            // tomorrow
    QVERIFY(m_schedule->addByHand(4, today.addDays(40))); // beyond the chart
    const QVector<int> counts = m_schedule->dueCounts(today, 30);
    QCOMPARE(counts.size(), 30);
    // The index is the number of days from today, so 30 entries reach from today to today + 29.
    // Overdue questions are gathered in entry 0, and question 4, dated 40 days ahead, falls
    // outside, which leaves 1 + 2 = 3 in total.
    QCOMPARE(counts.at(0), 1);
    QCOMPARE(counts.at(1), 2);
    int total = 0;
    for (int c : counts)
        total += c;
    QCOMPARE(total, 3);
}

void TstReviewSchedule::pruneDropsMissingQuestions()
{
    const QDate day(2024, 3, 5);
    for (int id : {1, 2, 3, 4})
        QVERIFY(m_schedule->enterWrong(id, day));
    // The predicate says which questions still exist: true keeps one, false drops it. Here 1 and 3
    // go, and the result is the number dropped.
    QCOMPARE(m_schedule->prune([](int id) { return id % 2 == 0; }), 2);
    QVERIFY(!m_schedule->contains(1));
    QVERIFY(m_schedule->contains(2));
    QCOMPARE(m_schedule->prune([](int) { return true; }), 0);
}

void TstReviewSchedule::keptAcrossReopening()
{
    QVERIFY(m_schedule->enterWrong(5, QDate(2024, 3, 5)));
    m_schedule->close();
    // A second object on the same file proves that the entry was on disk and not only in memory.
    ReviewSchedule again(m_schedule->file());
    QVERIFY(again.open());
    QVERIFY(again.contains(5));
}

void TstReviewSchedule::unwritableFileFailsCleanly()
{
    ReviewSchedule nowhere(m_folder->filePath(QStringLiteral("no/such/folder/MedicalDB.review.db")));
    // Each call says why through its own reason.
    QString opened;
    QVERIFY(!nowhere.open(&opened));
    QVERIFY(!opened.isEmpty());
    QString written;
    QVERIFY(!nowhere.enterWrong(1, QDate(2024, 3, 5), &written));
    QVERIFY2(written.startsWith(QLatin1String("open")), qPrintable(written));
    // A list has no way to report a reason, so a schedule that cannot be opened simply has nothing
    // due.
    QVERIFY(nowhere.dueList(QDate(2024, 3, 5)).isEmpty());
}

// A schedule name that is a link would make the program write (and prune)
// wherever it points, outside its folder.
void TstReviewSchedule::linkedScheduleIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a database elsewhere") << "database";
    QTest::newRow("link to nothing") << "dangling";
    QTest::newRow("journal linked elsewhere") << "journal";
}

void TstReviewSchedule::linkedScheduleIsRefused()
{
    QFETCH(QString, kind);
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("other.db"));
    {
        // The inner scope closes this schedule before its bytes are read for the comparison. Its
        // three questions give the prune below something to drop, should it reach this file
        // through the link.
        ReviewSchedule other(outside);
        QVERIFY(other.open());
        for (int id : {1, 2, 3})
            QVERIFY(other.enterWrong(id, QDate(2024, 3, 5)));
    }
    const QByteArray before = [&] {
        QFile f(outside);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString name = m_folder->filePath(QStringLiteral("linked.review.db"));
    if (kind == QLatin1String("database")) {
        QVERIFY(QFile::link(outside, name));
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("made-there.db")), name));
    } else {
        // SQLite names its rollback journal after the database with -journal added, so a link of
        // that name would send the journal elsewhere.
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("journal")), name + QStringLiteral("-journal")));
    }

    ReviewSchedule linked(name);
    if (kind == QLatin1String("journal")) {
        // The link goes; the schedule itself is a file of the folder.
        QVERIFY(linked.open());
        QVERIFY(linked.enterWrong(9, QDate(2024, 3, 5)));
        QVERIFY(!QFileInfo(name + QStringLiteral("-journal")).isSymLink());
    } else {
        QVERIFY(!linked.open());
        QVERIFY(!linked.enterWrong(9, QDate(2024, 3, 5)));
        QString why;
        // The predicate would drop every question. -1 marks a failure and is distinct from 0,
        // which means that nothing had to go.
        QCOMPARE(linked.prune([](int) { return false; }, &why), -1);
        QVERIFY(!why.isEmpty());
    }
    // Opening a link to nothing for writing can create its target, so neither target may have
    // appeared.
    QVERIFY(!QFileInfo::exists(elsewhere.filePath(QStringLiteral("made-there.db"))));
    QVERIFY(!QFileInfo::exists(elsewhere.filePath(QStringLiteral("journal"))));
    QFile f(outside);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// What decides whether the user is offered to set the file aside: only a
// file that cannot be read as a schedule, never one a writer holds for the
// moment or one a full disk left empty.
void TstReviewSchedule::onlyAnUnreadableFileNeedsANewOne_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("unusable");
    QTest::newRow("a whole schedule") << "sound" << false;
    QTest::newRow("none yet") << "missing" << false;
    QTest::newRow("empty, never written") << "empty" << false;
    QTest::newRow("held by a writer") << "locked" << false;
    QTest::newRow("garbage") << "garbage" << true;
    QTest::newRow("a table of another shape") << "shape" << true;
    QTest::newRow("a folder") << "folder" << true;
}

void TstReviewSchedule::onlyAnUnreadableFileNeedsANewOne()
{
    QFETCH(QString, kind);
    QFETCH(bool, unusable);
    QVERIFY(m_schedule->enterWrong(5, QDate(2024, 3, 5)));
    m_schedule->close();
    // The altered files all start from a closed, sound schedule holding question 5. The kind
    // "sound" matches no branch below and leaves it as it is.
    const QString file = m_schedule->file();
    sqlite3* writer = nullptr;
    if (kind == QLatin1String("missing")) {
        QVERIFY(QFile::remove(file));
    } else if (kind == QLatin1String("empty")) {
        QFile empty(file);
        QVERIFY(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    } else if (kind == QLatin1String("locked")) {
        QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &writer), SQLITE_OK);
        // An exclusive transaction keeps other connections out, so the writer must stay open until
        // unusable() has been asked.
        QCOMPARE(sqlite3_exec(writer, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    } else if (kind == QLatin1String("garbage")) {
        QFile spoilt(file);
        QVERIFY(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        spoilt.write(QByteArray(8192, 'x'));
    } else if (kind == QLatin1String("shape")) {
        QVERIFY(QFile::remove(file));
        QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &writer), SQLITE_OK);
        QCOMPARE(sqlite3_exec(writer, "create table schedule (id integer)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(writer);
        // Null again, so the clean-up below acts only on the writer that still holds its lock.
        writer = nullptr;
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QFile::remove(file));
        // With the file removed, its path is free for a folder of the same name.
        QVERIFY(QDir().mkpath(file));
    }
    QString finding;
    QCOMPARE(ReviewSchedule::unusable(file, &finding), unusable);
    if (writer) {
        sqlite3_exec(writer, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(writer);
    }
    if (unusable)
        QVERIFY(!finding.isEmpty());
}

// An unreadable schedule that cannot be put aside for lack of room is told
// as a full disk by the system's number, whatever language it speaks.
void TstReviewSchedule::fullDiskKeepsUnreadableFileInPlace()
{
    // Closes the schedule from init, so that no connection is open on the file while it is
    // overwritten.
    m_schedule.reset();
    const QString file = m_folder->filePath(QStringLiteral("MedicalDB.review.db"));
    QFile broken(file);
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate) && broken.write(QByteArray(4096, 'x')) == 4096);
    broken.close();
    ChineseLocale chinese;
    QVERIFY2(chinese.isSet(), "no zh_CN.UTF-8 locale (tools/setup-deps makes it)");
    // Only the rename to a name ending in .damaged fails, with ENOSPC; other steps go through. The
    // fault lasts as long as this object, so it has to outlive startAfresh.
    FileFaults::Scope full([](FileFaults::Step step, const QString& path) {
        return step == FileFaults::Step::Rename && path.endsWith(QLatin1String(".damaged"));
    }, ENOSPC);
    SqliteClass store(QStringLiteral("fullDiskKeepsUnreadableFileInPlace"));
    ReviewBook book(store);
    QString keptAs;
    SystemError why;
    QCOMPARE(book.startAfresh(file, &keptAs, &why), ReviewBook::Fresh::NotMoved);
    // The message is in Chinese here, so a search for English words would miss the full disk; the
    // error number does not change with the locale.
    QVERIFY2(DiskFull::in(why), qPrintable(why.words()));
    // The broken file keeps its size, and nothing exists under the name it would have been kept
    // as.
    QCOMPARE(QFileInfo(file).size(), qint64(4096));
    QVERIFY(!QFileInfo::exists(keptAs));
}

QTEST_GUILESS_MAIN(TstReviewSchedule)
#include "tst_reviewschedule.moc"

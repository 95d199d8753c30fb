// Today's review list on an enciphered generated bank of 50,000 questions
// with 10,000 scheduled questions, all due: read from the schedule file and
// filtered to the questions the bank holds (ReviewBook::dueList), whole and
// cut to the daily limit, against the schedule's own unfiltered read; and
// the first opening of the schedule, which prunes it against the bank.
// Medians from one run; figures only, nothing asserted.
//
//   bench_reviewdue [repetitions] [questions] [scheduled]
#include "BenchBank.h"
#include "BenchSupport.h"
#include "ReviewBook.h"
#include "ReviewSchedule.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "StoreStatement.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <functional>

namespace {

const double kTargetMs = 100;
const int kDailyLimit = 100;
// Scheduled ids the bank does not hold, added after the opening's prune.
const int kMissing = 200;

// The median of `repetitions` timed runs of `work`; `rows`, what the last returned.
double medianMs(int repetitions, const std::function<int()>& work, int& rows)
{
    return BenchSupport::medianMs(repetitions, {}, [&] {
        rows = work();
        return true;
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    BenchSupport::silenceMessages();
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    const int repetitions = BenchSupport::argument(args, 0, 3, 9);
    const int questions = BenchSupport::argument(args, 1, 20000, 50000);
    const int scheduled = BenchSupport::argument(args, 2, 100, 10000);

    const QByteArray review =
        "[Review]\r\nEnabled=1\r\nDailyLimit=" + QByteArray::number(kDailyLimit) + "\r\nRetention=0.90\r\n";
    BenchBank bank;
    QString problem;
    if (!bank.prepare(questions, review, false, &problem)) {
        out << problem << "\n";
        return 1;
    }
    const QString data = bank.dataFolder();
    SqliteClass* store = SqliteClass::getInstance();

    // Every scheduled question answered wrong on one of the last 30 days:
    // all due today, the most overdue a month late.
    const QDate today(2024, 6, 3);
    StoreClock::setFixedNow(QDateTime(today, QTime(9, 0)));
    QVector<int> ids;
    {
        StoreStatement st(*SqliteClass::getInstance(), QStringLiteral("select queId from tQue order by queId limit ?"), {scheduled});
        if (!st.exec())
            return 1;
        while (st.next())
            ids << st.toInt(0);
    }
    {
        ReviewSchedule schedule(ReviewSchedule::fileBeside(QDir(data).filePath(QStringLiteral("MedicalDB.db"))));
        for (int day = 0; day < 30; ++day) {
            QVector<QPair<int, bool>> answers;
            for (int i = day; i < ids.size(); i += 30)
                answers << qMakePair(ids.at(i), false);
            QString error;
            if (schedule.noteGraded(answers, today.addDays(-31 + day), &error) < 0) {
                out << "schedule not written: " << error << "\n";
                return 1;
            }
        }
    }

    int rows = 0;
    const double opening = medianMs(
        repetitions,
        [] {
            SqliteClass::getInstance()->reviewBook().release();
            const std::shared_ptr<ReviewSchedule> schedule = SqliteClass::getInstance()->reviewBook().schedule();
            return schedule ? schedule->dueCount(ReviewBook::today()) : -1;
        },
        rows);
    const std::shared_ptr<ReviewSchedule> schedule = SqliteClass::getInstance()->reviewBook().schedule();
    for (int i = 0; i < kMissing; ++i)
        schedule->addByHand(questions * 10 + i, today.addDays(-40));

    int unfilteredRows = 0, wholeRows = 0, limitRows = 0;
    const double unfiltered = medianMs(
        repetitions, [&] { return schedule->dueList(today).size(); }, unfilteredRows);
    const double whole = medianMs(
        repetitions, [&] { return SqliteClass::getInstance()->reviewBook().dueList(today).size(); }, wholeRows);
    const double limited = medianMs(
        repetitions, [&] { return SqliteClass::getInstance()->reviewBook().dueList(today, kDailyLimit).size(); }, limitRows);

    out << "Today's review on a generated bank of " << questions << " questions (enciphered): " << ids.size()
        << " scheduled and due, " << kMissing << " more not in the bank; " << repetitions << " repetitions\n";
    out << "step | rows | median (ms) | target | ratio to target | ratio to unfiltered read\n";
    auto line = [&](const QString& name, int n, double ms, bool target) {
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6\n")
                   .arg(name, -34)
                   .arg(n, 6)
                   .arg(ms, 0, 'f', 1)
                   .arg(target ? QString::number(kTargetMs) : QStringLiteral("-"))
                   .arg(target ? QString::number(ms / kTargetMs, 'f', 2) : QStringLiteral("-"))
                   .arg(unfiltered > 0 ? ms / unfiltered : 0, 0, 'f', 2);
    };
    line(QStringLiteral("schedule read, unfiltered"), unfilteredRows, unfiltered, false);
    line(QStringLiteral("due list filtered to the bank"), wholeRows, whole, true);
    line(QStringLiteral("due list, daily limit ") + QString::number(kDailyLimit), limitRows, limited, true);
    line(QStringLiteral("first opening with its prune"), rows, opening, false);
    SqliteClass::getInstance()->reviewBook().release();
    store->closeDB();
    return 0;
}

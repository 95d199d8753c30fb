// The review pages on an enciphered generated bank of 50,000 questions:
// each question list and recent learning filled (first row in the table,
// and the whole list with its first question opened), and a search that
// hits 1,000 questions. Every list is measured at half and at full size;
// "growth" is full / half (about 2 when a list grows with its rows).
// Medians from one run.
//
//   bench_review [repetitions] [questions]
#include "BenchBank.h"
#include "BenchSupport.h"
#include "CollectionWidget.h"
#include "ErrorQuestionWidget.h"
#include "FindQuestionWidget.h"
#include "NewKnowWidget.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "UserTextWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {

const double kFirstRowTargetMs = 100;
const double kFullListTargetMs = 500;
const QString kMarker = QStringLiteral("基准检索词");

using BenchSupport::median;

bool run(const QString& sql)
{
    StoreStatement st(*SqliteClass::getInstance(), sql);
    return st.exec();
}

// The user's state on the first `answered` live questions: the first
// `wrong` of them wrong, the rest right, spread over the last 401 days (a
// few of them today: the generator deletes every 50th question, so every
// 400th would leave none);
// `marked` favourites and notes; `hits` question texts carry the marker.
bool setState(int answered, int wrong, int marked, int hits)
{
    const QString live = QStringLiteral("select queId from tQue where IsDel != '1' order by queId limit %1");
    return run(QStringLiteral("update tQue set userStatus = '0', userFav = '0', userNote = '', "
                              "queText = replace(queText, '%1', '')").arg(kMarker))
        && run(QStringLiteral("update tQue set userStatus = '3', userAnswer = 'A', userTime = "
                              "strftime('%Y-%m-%d %H:%M:%S:000', 'now', 'localtime', '-' || (queId % 401) || ' days') "
                              "where queId in (") + live.arg(answered) + QStringLiteral(")"))
        && run(QStringLiteral("update tQue set userStatus = '2' where queId in (") + live.arg(wrong) + QStringLiteral(")"))
        && run(QStringLiteral("update tQue set userFav = '1', userNote = '笔记' where queId in (")
               + live.arg(marked) + QStringLiteral(")"))
        && run(QStringLiteral("update tQue set queText = queText || '%1' where queId in (").arg(kMarker)
               + live.arg(hits) + QStringLiteral(")"));
}

struct Figures
{
    double firstRow = 0;
    double full = 0;
    int rows = 0;
};

// Times `start` until `rowsShown` first reports a row and until `done`.
Figures measure(int repetitions, const std::function<void()>& start, const std::function<int()>& rowsShown,
                const std::function<bool()>& done)
{
    std::vector<double> first, full;
    int rows = 0;
    for (int i = 0; i < repetitions + 1; ++i) {
        QElapsedTimer clock;
        clock.start();
        start();
        double firstMs = -1;
        while (!done()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (firstMs < 0 && rowsShown() > 0)
                firstMs = clock.nsecsElapsed() / 1e6;
        }
        QCoreApplication::processEvents();   // layout and paint
        const double fullMs = clock.nsecsElapsed() / 1e6;
        if (firstMs < 0)
            firstMs = fullMs;
        rows = rowsShown();
        if (i > 0) {   // the first load warms caches
            first.push_back(firstMs);
            full.push_back(fullMs);
        }
    }
    return Figures{median(first), median(full), rows};
}

} // namespace

int main(int argc, char* argv[])
{
    BenchSupport::preferOffscreen();
    QApplication app(argc, argv);
    BenchSupport::silenceMessages();
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    const int repetitions = BenchSupport::argument(args, 0, 3, 9);
    const int questions = BenchSupport::argument(args, 1, 20000, 50000);

    BenchBank bank;
    QString problem;
    if (!bank.prepare(questions, QByteArray(), true, &problem)) {
        out << problem << "\n";
        return 1;
    }
    SqliteClass* store = SqliteClass::getInstance();

    ErrorQuestionWidget wrong(*store);
    CollectionWidget favourites(*store);
    UserTextWidget notes(*store);
    NewKnowWidget recent(*store);
    FindQuestionWidget search(*store);
    for (QWidget* page : std::initializer_list<QWidget*>{&wrong, &favourites, &notes, &recent, &search}) {
        page->resize(1000, 700);
        page->show();
    }
    auto tableOf = [](QWidget* page) { return page->findChild<QTableWidget*>(QStringLiteral("tableWidget")); };
    search.findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(kMarker);
    auto* searchButton = search.findChild<QPushButton*>(QStringLiteral("btnSearch"));

    struct Row
    {
        QString name;
        Figures half;
        Figures full;
    };
    QList<Row> table;
    auto listRow = [&](ReviewListWidget& page) {
        return measure(repetitions, [&page] { page.reloadQuestions(); }, [&page] { return page.rowCount(); },
                       [&page] { return !page.isLoading(); });
    };
    for (int step = 0; step < 2; ++step) {
        const int scale = step == 0 ? 2 : 1;
        if (!setState(10000 / scale, 2000 / scale, 500 / scale, 1000 / scale)) {
            out << "state not set\n";
            return 1;
        }
        const QList<Figures> figures{
            listRow(wrong),
            listRow(favourites),
            listRow(notes),
            // The table opens on today's rows, as a user sees it; emptied
            // first, so that rows of the load before are not counted.
            measure(
                repetitions, [&recent] { recent.clearQuestions(); recent.reloadQuestions(); },
                [&] { return tableOf(&recent)->rowCount(); }, [&recent] { return !recent.isLoading(); }),
            measure(
                repetitions, [&] { search.clearResults(); searchButton->click(); },
                [&] { return tableOf(&search)->rowCount(); }, [&search] { return !search.isSearching(); }),
        };
        const QStringList names{QStringLiteral("wrong questions"), QStringLiteral("favourites"), QStringLiteral("notes"),
                                QStringLiteral("recent (today)"), QStringLiteral("search")};
        for (int i = 0; i < names.size(); ++i) {
            if (step == 0)
                table.append(Row{names.at(i), figures.at(i), Figures()});
            else
                table[i].full = figures.at(i);
        }
    }

    out << "Review pages on a generated bank of " << questions << " questions (enciphered): 10,000 answered, "
        << "2,000 wrong, 500 favourites, 500 notes, a search hitting 1,000; " << repetitions << " repetitions\n";
    out << "page | rows | first row (ms) | target | ratio | full list (ms) | target | ratio | growth (full/half rows)\n";
    for (const Row& row : qAsConst(table)) {
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9\n")
                   .arg(row.name, -16)
                   .arg(row.full.rows, 6)
                   .arg(row.full.firstRow, 0, 'f', 1)
                   .arg(kFirstRowTargetMs, 0, 'f', 0)
                   .arg(row.full.firstRow / kFirstRowTargetMs, 0, 'f', 2)
                   .arg(row.full.full, 0, 'f', 1)
                   .arg(kFullListTargetMs, 0, 'f', 0)
                   .arg(row.full.full / kFullListTargetMs, 0, 'f', 2)
                   .arg(row.half.full > 0 ? row.full.full / row.half.full : 0, 0, 'f', 2);
    }
    store->closeDB();
    return 0;
}

// The store operations the pages wait for, on a generated bank: enciphered
// against a plain copy of the same bank, medians and ratios from one run.
//
//   bench_storeops [questions] [repetitions] [--cache-kib N] [--count-index]
//
// The two options show where the time of a whole-bank count goes: a page
// cache that holds tQue, and an index that covers the counts' columns.
// Neither is part of the program.
#include "BankTool.h"
#include "BenchSupport.h"
#include "MainQuestion.h"
#include "SqliteClass.h"
#include "StoreStatement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// One row of the results table. The target is compared with the median on the enciphered bank
// only; the plain copy serves for the ratio.
struct Operation
{
    QString name;
    double targetMs;
    // It is called with 0 for the untimed warm-up and with 1 or more for the timed runs.
    std::function<void(int)> run;   // the argument varies the input per repetition
};

// Reads through the shared store, so a bank must be open. A failed statement and an empty result
// both give -1, which callers guard against where they divide by the value.
int firstInt(const QString& sql)
{
    StoreStatement st(*SqliteClass::getInstance(), sql);
    return st.exec() && st.next() ? st.toInt(0) : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTextStream out(stdout);
    QStringList args = app.arguments().mid(1);
    int cacheKiB = 0;
    const int cacheAt = args.indexOf(QStringLiteral("--cache-kib"));
    if (cacheAt >= 0 && cacheAt + 1 < args.size()) {
        cacheKiB = args.at(cacheAt + 1).toInt();
        // The flag goes together with its value, so that only positional arguments remain:
        // "--cache-kib 64000 20000" leaves 20000 as the number of questions.
        args.erase(args.begin() + cacheAt, args.begin() + cacheAt + 2);
    }
    const bool countIndex = args.removeAll(QStringLiteral("--count-index")) > 0;
    // Text that is not a number converts to 0 and is raised to the minimum of 1000; only a missing
    // argument gives 50000.
    const int questions = args.size() > 0 ? std::max(1000, args.at(0).toInt()) : 50000;
    const int repetitions = args.size() > 1 ? std::max(5, args.at(1).toInt()) : 50;

    QTemporaryDir dir;
    if (!BenchSupport::enterProgramFolder(dir))
        return 1;
    const QString key = BenchSupport::key();

    QTextStream quiet(stderr);
    // The tool's ordinary output collects in this string, so standard output carries nothing but
    // the results.
    QString sink;
    QTextStream toSink(&sink);
    BankTool tool(*SqliteClass::getInstance(), toSink, quiet);
    const QString plain = dir.filePath(QStringLiteral("plain.db"));
    const QString keyed = dir.filePath(QStringLiteral("MedicalDB.db"));
    if (!tool.generate(BankTool::defaultSourceFolder(), plain, questions, false))
        return 1;
    // The index has to exist before the enciphering below, since the keyed bank is made from this
    // file and both copies must have the same indexes.
    if (countIndex && !tool.runStatement(plain, QStringLiteral("create index benchCounts on tQue (IsDel, userStatus)"), true))
        return 1;
    if (!tool.encipher(plain, keyed))
        return 1;

    SqliteClass* store = SqliteClass::getInstance();
    // Practice pages arrive through this signal as heap objects that the slot must delete, or each
    // repetition would leak a page. The direct connection runs the slot inside the emit, so no
    // event loop is needed and the deletion counts in the measured time.
    QObject receiver;
    QObject::connect(store, &SqliteClass::sendQuestionBycateIdBycount, &receiver,
                     [](QList<MainQuestion*> page, int, int) { qDeleteAll(page); }, Qt::DirectConnection);

    // Picked on the bank itself: a chapter with sections, a section to page
    // through, a question text that few questions contain.
    if (store->openDB(plain, QString(), 1) != 2 || store->loadQueTypes() != 0)
        return 1;
    const int chapter = firstInt(QStringLiteral("select faId from tCate where cateId = (select cateId from tCateList "
                                                "order by cateListId limit 1)"));
    // The offset moves away from the start of the table: with 50000 questions it takes the section
    // in row 12501.
    const int section = firstInt(QStringLiteral("select cateId from tCateList order by cateListId limit 1 offset %1")
                                     .arg(questions / 4));
    const int sectionSize = store->selectQueCountByCateId(section);
    // The fixed words before the number and the colon after it keep the match narrow: with 50000
    // questions the text holds 25007, and a title numbered 250071 does not contain it.
    const QString rare = QStringLiteral("生成题目%1：").arg(questions / 2 + 7);
    QList<SearchHit> probe;
    store->searchQuestions(rare, probe);
    const int rareHits = probe.size();
    QList<SectionRow> sections;
    store->selectChildCate(sections, chapter);
    const int sectionCount = sections.size();
    const int questionRows = firstInt(QStringLiteral("select max(queId) from tQue"));
    // The rounds open the files themselves, so the bank used for picking the inputs is closed
    // first.
    store->closeDB();

    // The lambdas refer to the locals above, which must outlive this list. Its order is also the
    // index into the time vectors and the medians.
    const QList<Operation> operations = {
        {QStringLiteral("one home-page count (whole-bank scan)"), 50, [&](int) { store->selectDoneCount(); }},
        {QStringLiteral("home-page counts (5 statements)"), 50,
         [&](int) {
             store->selectQueTotalCount();
             store->selectDoneCount();
             store->selectRightCount();
             store->selectErrorCount();
             store->selectViewedCount();
         }},
        {QStringLiteral("chapter's section statistics (%1 sections)").arg(sectionCount), 50,
         [&](int) {
             QList<SectionRow> list;
             store->selectChildCate(list, chapter);
             for (const SectionRow& s : qAsConst(list)) {
                 SectionRow figures;
                 store->selectCateStatistics(figures, s.cateId);
             }
         }},
        {QStringLiteral("practice page (1 question)"), 50,
         [&](int i) { store->selectQuestionsByCateIdByCount(section, i % std::max(1, sectionSize), 1); }},
        {QStringLiteral("search, %1 hits").arg(rareHits), 50,
         [&](int) {
             QList<SearchHit> hits;
             store->searchQuestions(rare, hits);
         }},
        {QStringLiteral("answer written and committed"), 10,
         [&](int i) {
             // The large step spreads successive writes over the table while the result stays
             // within 1 and the highest id. With 50000 rows, run 1 writes id 7920 and run 7 writes
             // 5434. The inner maximum avoids a division by zero on an empty table.
             const int id = 1 + (i * 7919) % std::max(1, questionRows);
             store->updateQueAnswer(id, QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("001"));
         }},
    };

    // The machine is shared: the two files take turns in rounds, so that a
    // busy spell falls on both. Each round opens the file afresh and warms
    // its page cache with one untimed run of every operation.
    const int rounds = 5;
    // The outer index is the operation, the inner vector its samples from all rounds.
    std::vector<std::vector<double>> keyedTimes(operations.size()), plainTimes(operations.size());
    auto runRound = [&](const QString& file, const QString& password, std::vector<std::vector<double>>& times,
                        int round) {
        // The value 2 from openDB is taken as success here. The question types are loaded again
        // after each opening, before any operation runs.
        if (store->openDB(file, password, 1) != 2 || store->loadQueTypes() != 0)
            return false;
        // A negative cache_size is a size in KiB instead of pages. SQLite keeps it per connection,
        // so it is set again after each opening.
        if (cacheKiB > 0 && store->execSql(QStringLiteral("PRAGMA cache_size = -%1").arg(cacheKiB)) != 0)
            return false;
        for (int o = 0; o < operations.size(); ++o) {
            operations.at(o).run(0);
            // The division rounds up, so at least the requested number is run: 50 repetitions give
            // 10 per round, 52 give 11 per round and 55 in all.
            for (int i = 0; i < (repetitions + rounds - 1) / rounds; ++i) {
                QElapsedTimer t;
                t.start();
                // Each round gets its own range of arguments, and both files get the same ones.
                // With 50 repetitions, round 2 starts at 101.
                operations.at(o).run(1 + round * repetitions + i);
                times[o].push_back(t.nsecsElapsed() / 1e6);
            }
        }
        store->closeDB();
        return true;
    };
    for (int round = 0; round < rounds; ++round) {
        if (!runRound(keyed, key, keyedTimes, round) || !runRound(plain, QString(), plainTimes, round)) {
            out << "could not open the generated bank\n";
            return 1;
        }
    }
    QList<double> keyedMs;
    QList<double> plainMs;
    for (int o = 0; o < operations.size(); ++o) {
        keyedMs << BenchSupport::median(keyedTimes[o]);
        plainMs << BenchSupport::median(plainTimes[o]);
    }

    // The count comes from the samples themselves because rounding up can make it larger than the
    // number asked for.
    out << "bank: " << questions << " questions, " << QFileInfo(keyed).size() / 1024 << " KiB; medians of "
        << keyedTimes.front().size() << " runs";
    if (cacheKiB > 0)
        out << "; page cache " << cacheKiB << " KiB";
    if (countIndex)
        out << "; index on tQue (IsDel, userStatus)";
    out << '\n';
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QStringLiteral("operation"), -46)
               .arg(QStringLiteral("ciphered ms"), 12)
               .arg(QStringLiteral("plain ms"), 10)
               .arg(QStringLiteral("ratio"), 7)
               .arg(QStringLiteral("target"), 14);
    bool allMet = true;
    for (int i = 0; i < operations.size(); ++i) {
        // A plain median of zero gives ratio 0 instead of a division by zero, and then the time
        // target alone decides.
        const double ratio = plainMs.at(i) > 0 ? keyedMs.at(i) / plainMs.at(i) : 0;
        // Both limits must hold: 40 ms against 30 ms is under a 50 ms target but misses with a
        // ratio of 1.33.
        const bool met = keyedMs.at(i) < operations.at(i).targetMs && ratio <= 1.3;
        allMet = allMet && met;
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(operations.at(i).name, -46)
                   .arg(keyedMs.at(i), 12, 'f', 3)
                   .arg(plainMs.at(i), 10, 'f', 3)
                   .arg(ratio, 7, 'f', 2)
                   .arg(QStringLiteral("<%1 ms, <=1.3 %2").arg(operations.at(i).targetMs).arg(met ? "ok" : "MISSED"), 14);
    }
    out.flush();
    // Exit code 2 means the measurement finished but a target was missed; 1 is returned when the
    // bank could not be prepared or opened.
    return allMet ? 0 : 2;
}

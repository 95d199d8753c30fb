// The bank's bulk jobs on a generated bank: the upgrade of the bank into a
// copy of itself with 5% of the questions changed, clearing a 500-question
// section, and the right-answer rebuild of the whole bank.
//
//   bench_repair [questions]      (default 50000)
#include "BankTool.h"
#include "BenchSupport.h"
#include "ConfigFile.h"
#include "SqliteClass.h"
#include "StoreStatement.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Acts on whichever bank the shared store has open at that moment, so the same call reaches the
// user's copy, the newer bank or the target depending on the last openDBWithKey.
bool run(const QString& sql, const QVariantList& values = QVariantList())
{
    return StoreStatement(*SqliteClass::getInstance(), sql, values).exec();
}

// Gives the first column of the first row as a number, or -1 when the statement fails or yields no
// row.
int count(const QString& sql, const QVariantList& values = QVariantList())
{
    StoreStatement st(*SqliteClass::getInstance(), sql, values);
    return st.exec() && st.next() ? st.toInt(0) : -1;
}

bool replaceWithCopy(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite, so an earlier target has to go first. The result is
    // ignored because on the first run there is nothing to remove.
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // atoi gives 0 for text that is no number, so such an argument, like 200, ends up as 1000.
    const int questions = argc > 1 ? std::max(1000, atoi(argv[1])) : 50000;

    QTemporaryDir dir;
    if (!BenchSupport::enterProgramFolder(dir))
        return 1;

    BankTool tool(*SqliteClass::getInstance(), out, err);
    const QString bank = dir.filePath(QStringLiteral("bank.db"));
    const QString source = dir.filePath(QStringLiteral("MedicalDB.db"));
    const QString userCopy = dir.filePath(QStringLiteral("user.db"));
    const QString target = dir.filePath(QStringLiteral("BKMedicalDB.db"));
    if (!tool.generate(BankTool::defaultSourceFolder(), bank, questions, true))
        return 1;
    SqliteClass* store = SqliteClass::getInstance();
    QString why;
    // Returns 1 so that a failing step can print its reason and leave main in one statement.
    auto fail = [&](const char* what) {
        err << what << ": " << why << '\n';
        return 1;
    };

    // The user's copy: a third of the questions answered, with journal rows.
    if (!QFile::copy(bank, userCopy) || store->openDBWithKey(userCopy, &why) != 2)
        return fail("user copy");
    // The order matters: the journal rows copy the answer and time that the update has just set.
    // Every multiple of 30 is also a multiple of 3, so question 30 gets both, question 33 only the
    // answer.
    if (!run("update tQue set userAnswer = answer, userStatus = '2', userTime = '2024-01-01 10:00:00:000', "
             "userNote = 'n' where queId % 3 = 0")
        || !run("insert into tQueLog (queId, type, userStatus, userAnswer, userTime) "
                "select queId, '001', '2', userAnswer, userTime from tQue where queId % 30 = 0"))
        return fail("user state");
    // The newer bank: 5% of the questions changed.
    if (!QFile::copy(bank, source) || store->openDBWithKey(source, &why) != 2)
        return fail("source");
    // Question 60 is both answered in the user's copy and changed here, so the upgrade also meets
    // questions that differ on both sides.
    if (!run("update tQue set queText = queText || '（修订）', prompt = prompt || '。' where queId % 20 = 0"))
        return fail("changes");
    const int changed = count("select count(*) from tQue where queId % 20 = 0");
    store->closeDB();

    out << "bank: " << questions << " questions, " << changed << " changed in the newer bank\n";

    bool ok = true;
    // Each run starts from a fresh user's copy; otherwise the second would upgrade a bank that the
    // first had already upgraded.
    const double upgrade = BenchSupport::medianMs(3, [&] { return replaceWithCopy(userCopy, target); },
                                                  [&] { return store->upgradeDB(target, source, &why) == 0; }, &ok);
    if (!ok)
        return fail("upgrade");
    // For example, 2500 ms for 50,000 questions prints as 50.0 ms per 1,000.
    out << QStringLiteral("upgrade, median of 3: %1 ms in all, %2 ms per 1,000 questions\n")
               .arg(upgrade, 0, 'f', 0)
               .arg(upgrade * 1000.0 / questions, 0, 'f', 1);

    // A section of 500 questions: the groups of the first sections gathered
    // into one.
    if (store->openDBWithKey(target, &why) != 2)
        return fail("open target");
    const int section = count("select min(cateId) from tCate where cateLevel = 3");
    int inSection = 0;
    {
        // The ids are read out before the loop starts updating the table they come from.
        QList<int> groups;
        StoreStatement st(*SqliteClass::getInstance(), QStringLiteral("select cateListId from tCateList order by cateListId"));
        if (!st.exec())
            return fail("groups");
        while (st.next())
            groups << st.toInt(0);
        for (int g : qAsConst(groups)) {
            // Whole groups are moved, so the section can pass 500: groups of 30 would stop at 510,
            // after the 17th.
            if (inSection >= 500)
                break;
            if (!run("update tCateList set cateId = ? where cateListId = ?", {section, g}))
                return fail("gather");
            inSection += count("select count(*) from tQue where cateListId = ?", {g});
        }
    }
    const double clearing = BenchSupport::medianMs(
        7,
        [&] {
            // Puts back the records that the previous run cleared, so that every run has the same
            // work.
            return run("update tQue set userStatus = '2', userAnswer = 'A', userFav = '1', userNote = 'n' "
                       "where cateListId in (select cateListId from tCateList where cateId = ?)", {section});
        },
        [&] { return store->clearCateRecords(QStringLiteral("1,1,1"), section) == 0; }, &ok);
    if (!ok)
        return fail("clearing");
    out << QStringLiteral("clearing a %1-question section, median of 7: %2 ms\n").arg(inSection).arg(clearing, 0, 'f', 1);

    // Counted after the clearing runs, so it matches the bank that the rebuild works on.
    const int answered = count("select count(*) from tQue where userAnswer != ''");
    // Sets all answered questions to one status again, so that no run starts from the result of
    // the one before.
    const double rebuild = BenchSupport::medianMs(
        7, [&] { return run("update tQue set userStatus = '2' where userAnswer != ''"); },
        [&] { return store->repairQueStatus() == 0; }, &ok);
    if (!ok)
        return fail("status rebuild");
    out << QStringLiteral("status rebuild of the whole bank (%1 answered), median of 7: %2 ms\n")
               .arg(answered)
               .arg(rebuild, 0, 'f', 1);
    // QTemporaryDir deletes its folder when main returns, so the bank inside is closed first.
    store->closeDB();
    return 0;
}

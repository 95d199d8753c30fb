// The home page's bank summary: counted once over the whole bank, then kept
// current by the answers written through the store.
#include "SqliteClass.h"
#include "StoreLock.h"

#include "StoreClock.h"
#include "StorePassCache.h"
#include "StoreStatement.h"
#include "VSQLiteCipherDriver.h"

#include <QHash>
#include <QSqlDriver>

#include <algorithm>
#include <sqlite3.h>

namespace {

// Gives null when the database has no driver or its handle holds another type, so the result has
// to be tested before it goes to the engine.
sqlite3* handleOf(const QSqlDatabase& db)
{
    // The driver's handle() carries its engine connection.
    return db.driver() ? qvariant_cast<sqlite3*>(db.driver()->handle()) : nullptr;
}

} // namespace

// Figures and stamp are stored under one lock, so keptSummary() can tell by comparing stamps
// whether the bank has changed since.
void SqliteClass::keepSummary(const BankSummary& summary)
{
    StoreLock locker(&m_mutex);
    m_summary = summary;
    m_summaryStamp = changeStamp();
}

// A negative stamp means nothing usable is kept. With a null pointer the call is a plain test, as
// summaryBefore() uses it.
bool SqliteClass::keptSummary(BankSummary* summary)
{
    StoreLock locker(&m_mutex);
    if (m_summaryStamp < 0 || m_summaryStamp != changeStamp())
        return false;
    if (summary)
        *summary = m_summary;
    return true;
}

// Has to run before the answer is written: it notes the status about to be replaced, and whether
// the kept summary is still current at that moment.
SqliteClass::SummaryStep SqliteClass::summaryBefore(int queId)
{
    SummaryStep step;
    if (!keptSummary(nullptr))
        return step;
    // Rows counted in the figures; a section only when the bank knows it.
    StoreStatement st(*this, QStringLiteral("select a.userStatus, c.cateId from tQue a "
                                     "left join tCateList b on a.cateListId = b.cateListId "
                                     "left join tCate c on b.cateId = c.cateId "
                                     "where a.queId = ? and a.IsDel != '1'"),
                      {queId});
    if (!st.exec())
        return step;
    while (st.next()) {
        // A NULL status stays a null string, distinct from an empty one; a question without a
        // known section gets section 0.
        step.before << (st.value(0).isNull() ? QString() : st.text(0));
        step.cateId = st.value(1).isNull() ? 0 : st.toInt(1);
    }
    step.follows = true;
    return step;
}

void SqliteClass::summaryAfter(const SummaryStep& step, const QString& status, int queId, const QString& time)
{
    if (!step.follows)
        return;
    // The answers are noted on a copy, so a refusal halfway leaves no half-changed figures behind.
    // A step without rows changes no figure and just renews the stamp.
    BankSummary summary = m_summary;
    const QDateTime when = StoreClock::parseAnswerTimeToSecond(time);
    for (const QString& before : step.before) {
        if (!summary.noteAnswer(before, status, step.cateId, queId, when)) {
            // The change could not be followed: with the stamp at -1, keptSummary() refuses until
            // a new summary is kept.
            m_summaryStamp = -1;
            return;
        }
    }
    keepSummary(summary);
}

// Fills a local summary and hands it over at the very end, so a failed count leaves the caller's
// one as it was.
int SqliteClass::countSummary(BankSummary& summary, QString* error)
{
    const StorePassCache cache(*this);
    BankSummary counted;
    BankSummary::Figures& f = counted.figures;
    if (selectBankFigures(f.total, f.done, f.right, f.wrong, f.viewed, 1024, error) < 0)
        return -1;

    // Each section's latest answer, slice by slice, as selectRecentCate()
    // finds them in one statement: the stored times compare as text.
    struct Latest
    {
        QString time;
        int queId = 0;
    };
    QHash<int, Latest> latest;
    const QString sql = QStringLiteral(
        "select a.cateId, max(c.userTime), c.queId from tCate a, tCateList b, tQue c "
        "where a.cateId = b.cateId and b.cateListId = c.cateListId and c.userStatus != '0' and c.IsDel != '1' "
        "and c.rowid between ? and ? group by a.cateId");
    QString sliceError;
    const int result = forEachQuestionSlice(1024, [&](qint64 from, qint64 to) {
        StoreStatement st(*this, sql, {from, to});
        if (!st.exec()) {
            sliceError = st.errorText();
            return false;
        }
        while (st.next()) {
            // A section can turn up in several slices. Question id 0 marks a fresh entry, which
            // takes the first answer found; after that only a later time replaces it, so on equal
            // times the earlier slice wins.
            Latest& kept = latest[st.toInt(0)];
            const QString time = st.text(1);
            if (kept.queId == 0 || time > kept.time)
                kept = Latest{time, st.toInt(2)};
        }
        return true;
    }, error);
    // The failed statement's own text takes precedence over what the slice walk reported.
    if (result < 0) {
        if (error && !sliceError.isEmpty())
            *error = sliceError;
        return -1;
    }
    QList<QPair<QString, int>> order;
    order.reserve(latest.size());
    for (auto it = latest.cbegin(); it != latest.cend(); ++it)
        order.append({it.value().time, it.key()});
    // Latest time first; on equal times the lower section id leads, so sections 5 and 3 come out
    // as 3, 5 whatever the hash order.
    std::sort(order.begin(), order.end(), [](const QPair<QString, int>& a, const QPair<QString, int>& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    for (int i = 0; i < order.size() && i < BankSummary::kRecentSections; ++i) {
        const int cateId = order.at(i).second;
        counted.recent.append(BankSummary::Section{cateId, latest.value(cateId).queId,
                                                   StoreClock::parseAnswerTimeToSecond(order.at(i).first)});
    }
    summary = counted;
    return 0;
}

// The engine's count of page cache misses on this connection, read without resetting it, so two
// calls can be subtracted. -1 means there is no count.
qint64 SqliteClass::pagesRead()
{
    StoreLock locker(&m_mutex);
    sqlite3* db = handleOf(m_db);
    int current = 0;
    int highest = 0;
    if (!db || sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &current, &highest, 0) != SQLITE_OK)
        return -1;
    return current;
}

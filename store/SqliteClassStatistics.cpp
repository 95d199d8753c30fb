// The category tree and the user's progress figures. A question marked
// deleted counts nowhere; per-category figures count only the category's own
// question groups.
#include "SqliteClass.h"
#include "StoreLock.h"

#include "BankSchema.h"
#include "OperationCancelled.h"
#include "StoreClock.h"
#include "StoreStatement.h"

#include <QDebug>

#include <limits>

namespace {

// At most this many recently practised sections come back.
const int kRecentSections = BankSummary::kRecentSections;

// The per-category statements bind the category id as their single value. A NULL IsDel makes the
// comparison NULL, so such a row is not counted either.
const QString kQueCountSql = QStringLiteral(
    "select count(a.queId) from tQue a, tCateList b, tCate c where a.cateListId = b.cateListId "
    "and b.cateId = c.cateId and c.cateId = ? and a.IsDel != '1'");
// Done means any status other than '0', so viewed, wrong and right questions count alike. A NULL
// status fails the comparison and counts as not done.
const QString kDoneCountSql = QStringLiteral(
    "select count(distinct(a.queId)) from tQue a, tCateList b, tCate c where a.cateListId = b.cateListId "
    "and b.cateId = c.cateId and c.cateId = ? and a.userStatus !='0' and a.IsDel != '1'");
const QString kRightCountSql = QStringLiteral(
    "select count(distinct(a.queId)) from tQue a, tCateList b, tCate c where a.cateListId = b.cateListId "
    "and b.cateId = c.cateId and c.cateId = ? and a.userStatus = '3' and a.IsDel != '1'");
// max() compares the stored values, so it finds the latest answer only as long as the stored times
// sort in time order.
const QString kLastTimeSql = QStringLiteral(
    "select max(c.userTime) from tCate a, tCateList b, tQue c where a.cateId = b.cateId "
    "and b.cateListId = c.cateListId and  a.cateId = ? and c.userStatus != '0' and c.IsDel != '1'");
const QString kParentSql = QStringLiteral("select faId from tCate where cateId =? ORDER BY ord");

// The first column of the first row as a count: 0 without a row, -1 when
// the statement fails.
int firstCount(SqliteClass& store, const QString& sql, const QVariantList& values = QVariantList(),
               QString* error = nullptr)
{
    StoreStatement st(store, sql, values);
    if (!st.exec())
        return st.failed(error);
    // A negative value in the column looks the same to callers as a failed statement. This matters
    // for kParentSql, where the value is a parent id and not a count.
    return st.next() ? st.toInt(0) : 0;
}


// A read stopped because its job was asked to end.
int readCancelled(QString* error, const char* call)
{
    // Cancelling gives the same -1 as a failed statement; only the text, such as
    // "selectChildCate:cancelled", tells the two apart.
    if (error)
        *error = QStringLiteral("%1:cancelled").arg(QLatin1String(call));
    return -1;
}

// The child categories of `faId`: id, name and, with `withChoose`, the
// mock exam's choice.
int childCates(SqliteClass& store, QList<SectionRow>& list, const QString& sql, int faId, bool withChoose,
               QString* error)
{
    StoreStatement st(store, sql, {faId});
    if (!st.exec())
        return st.failed(error);
    // Rows are appended as they are read, so a cancelled read leaves the earlier children in
    // `list`.
    while (st.next()) {
        if (operationCancelled())
            return readCancelled(error, "selectChildCate");
        SectionRow row;
        row.cateId = st.toInt(0);
        row.name = st.text(1);
        // Column 2 exists only in the statements that also select `choose`, so `withChoose` has to
        // agree with the `sql` passed in.
        if (withChoose)
            row.choose = st.toInt(2);
        list << row;
    }
    return 0;
}

} // namespace

// An unknown category is not an error: the result is 0 and `name` keeps what the caller had in it.
// selectQueText treats an unknown question the same way.
int SqliteClass::selectCateName(QString& name, int cateId, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select cateName from tCate where cateId =?"), {cateId});
    if (!st.exec())
        return st.failed(error);
    if (st.next())
        name = st.text(0);
    return 0;
}

int SqliteClass::selectQueText(QString& text, int queId, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select queText from tQue where queId =?"), {queId});
    if (!st.exec())
        return st.failed(error);
    if (st.next())
        text = st.text(0);
    return 0;
}

// Finds the parent first, then takes the first of its children in descending `ord`. With children
// 4, 7, 9 in order, asking for any of them gives 9, and asking for 9 gives 9 itself. An unknown
// category reads as parent 0, so the last child of 0 comes back, or 0 if there is none.
int SqliteClass::selectLastSiblingCateId(int cateId, QString* error)
{
    // Held over both statements, so that another thread taking this mutex cannot change the tree
    // between finding the parent and reading its children.
    StoreLock locker(&m_mutex);
    const int parent = firstCount(*this, kParentSql, {cateId}, error);
    if (parent < 0)
        return -1;
    StoreStatement st(*this, QStringLiteral("select cateId from tCate where faId =? ORDER BY ord DESC"), {parent});
    if (!st.exec())
        return st.failed(error);
    return st.next() ? st.toInt(0) : parent;
}

int SqliteClass::selectQueCountByCateId(int cateId, QString* error)
{
    return firstCount(*this, kQueCountSql, {cateId}, error);
}

int SqliteClass::selectDoneCountByCateId(int cateId, QString* error)
{
    return firstCount(*this, kDoneCountSql, {cateId}, error);
}

int SqliteClass::selectRightCountByCateId(int cateId, QString* error)
{
    return firstCount(*this, kRightCountSql, {cateId}, error);
}

int SqliteClass::selectLastTimeByCateId(QDateTime& time, int cateId, QString* error)
{
    StoreStatement st(*this, kLastTimeSql, {cateId});
    if (!st.exec())
        return st.failed(error);
    // An aggregate without grouping yields a row even when nothing matches. A category with no
    // answers therefore goes through the parser with a NULL column, not through the QDateTime()
    // branch.
    time = st.next() ? StoreClock::parseAnswerTimeToSecond(st.text(0)) : QDateTime();
    return 0;
}

// Reads in one statement what selectNextCateInfo gathers with several. Returns 1 when the category
// exists, 0 when it does not and -1 on failure; `row` is written only in the first case.
int SqliteClass::selectCateStatistics(SectionRow& row, int cateId, QString* error)
{
    const QString from = QStringLiteral(
        " from tQue q, tCateList l, tCate t where q.cateListId = l.cateListId and l.cateId = t.cateId "
        "and t.cateId = ? and q.IsDel != '1'");
    // Each of b to e is an aggregate with exactly one row, so the unconditioned join has as many
    // rows as `a`: one for a known category, none for an unknown one. arg() puts `from` in at all
    // four %1 places, each bringing its own placeholder; with the one in `a` that makes the five
    // bound ids.
    StoreStatement st(*this, 
        QStringLiteral("select a.cateId, a.cateName, a.ord, b.Allcount, c.Rightcount, d.IsQueCount, e.MaxTime from "
                       "(select cateId, cateName, ord from tCate where cateId = ?) a, "
                       "(select count(q.queId) as Allcount%1) b, "
                       "(select count(distinct(q.queId)) as Rightcount%1 and q.userStatus = '3') c, "
                       "(select count(distinct(q.queId)) as IsQueCount%1 and q.userStatus != '0') d, "
                       "(select max(q.userTime) as MaxTime%1 and q.userStatus != '0') e")
            .arg(from),
        {cateId, cateId, cateId, cateId, cateId});
    if (!st.exec())
        return st.failed(error);
    if (!st.next())
        return 0;
    SectionRow read;
    read.cateId = st.toInt(0);
    read.name = st.text(1);
    // Column 2 is `ord`, which has no field in the row and is skipped.
    read.questions = st.toInt(3);
    read.right = st.toInt(4);
    read.answered = st.toInt(5);
    read.lastAnswered = StoreClock::parseAnswerTimeToSecond(st.text(6));
    row = read;
    return 1;
}

// Fills `row` for the sibling after `cateId`. The fields are written one after another, so after a
// failure `row` may hold some new values and a count of -1; use it only when the result is 0.
int SqliteClass::selectNextCateInfo(int cateId, SectionRow& row, QString* error)
{
    // Keeps the sibling search and the figures together: no other thread that takes this mutex can
    // change the store between the statements.
    StoreLock locker(&m_mutex);
    const int parent = firstCount(*this, kParentSql, {cateId}, error);
    if (parent < 0)
        return -1;
    // Stays the parent's own id when the parent has no children, which can happen only if `cateId`
    // itself is unknown.
    int chosen = parent;
    {
        StoreStatement st(*this, QStringLiteral("select cateId from tCate where faId =? ORDER BY ord"), {parent});
        if (!st.exec())
            return st.failed(error);
        // `chosen` follows the current row, and the flag stops the loop one row after the given
        // category. With children 4, 7, 9, asking for 7 sets the flag at 7 and stops at 9. Asking
        // for 9 runs out of rows with `chosen` still 9, so the last sibling returns itself.
        bool afterGiven = false;
        while (st.next()) {
            chosen = st.toInt(0);
            if (afterGiven)
                break;
            afterGiven = chosen == cateId;
        }
    }

    row.cateId = chosen;
    row.questions = firstCount(*this, kQueCountSql, {chosen}, error);
    if (row.questions < 0)
        return -1;
    row.right = firstCount(*this, kRightCountSql, {chosen}, error);
    if (row.right < 0)
        return -1;
    row.answered = firstCount(*this, kDoneCountSql, {chosen}, error);
    if (row.answered < 0)
        return -1;
    if (selectLastTimeByCateId(row.lastAnswered, chosen, error) < 0)
        return -1;
    return selectCateName(row.name, chosen, error);
}

int SqliteClass::selectQueTotalCount(QString* error)
{
    return firstCount(*this, QString::fromLatin1(BankSchema::kQuestionCountSql), {}, error);
}

// The whole-bank counts read tQue alone, without the joins of the per-category ones. A question
// whose group or category row is absent counts here but in no category, so the category figures
// need not add up to these.
int SqliteClass::selectDoneCount(QString* error)
{
    return firstCount(*this, QStringLiteral("select count(queId) from tQue where userStatus !='0' and IsDel != '1'"), {},
                      error);
}

int SqliteClass::selectRightCount(QString* error)
{
    return firstCount(*this, QStringLiteral("select count(queId) from tQue where userStatus = '3' and IsDel != '1'"), {},
                      error);
}

int SqliteClass::selectErrorCount(QString* error)
{
    return firstCount(*this, QStringLiteral("select count(queId) from tQue where userStatus = '2' and IsDel != '1'"), {},
                      error);
}

int SqliteClass::selectViewedCount(QString* error)
{
    return firstCount(*this, QStringLiteral("select count(queId) from tQue where userStatus = '1' and IsDel != '1'"), {},
                      error);
}

// Gathers in one pass over tQue what the single count methods read separately, adding up the
// slices given by forEachQuestionSlice. The five outputs are written only after the last slice, so
// a failed or cancelled pass leaves them untouched.
int SqliteClass::selectBankFigures(int& total, int& done, int& right, int& wrong, int& viewed, int rowsPerSlice,
                                   QString* error)
{
    // A row with a null question id or status counts where the single
    // counts would count it, and nowhere else.
    const QString counts = QStringLiteral(
        "select count(queId), "
        "count(case when userStatus != '0' then queId end), "
        "count(case when userStatus = '3' then queId end), "
        "count(case when userStatus = '2' then queId end), "
        "count(case when userStatus = '1' then queId end) "
        "from tQue where rowid between ? and ? and IsDel != '1'");
    int sums[5] = {0, 0, 0, 0, 0};
    QString sliceError;
    const int result = forEachQuestionSlice(rowsPerSlice, [&](qint64 from, qint64 to) {
        StoreStatement st(*this, counts, {from, to});
        if (!st.exec()) {
            sliceError = st.errorText();
            return false;
        }
        if (!st.next()) {
            sliceError = QStringLiteral("selectBankFigures:no row");
            return false;
        }
        for (int i = 0; i < 5; ++i)
            sums[i] += st.toInt(i);
        return true;
    }, error);
    // forEachQuestionSlice reports a refused slice only by its starting rowid, so the statement's
    // own reason replaces that text. After a cancellation `sliceError` is empty and the
    // "cancelled" text stays.
    if (result < 0 && !sliceError.isEmpty() && error)
        *error = sliceError;
    if (result < 0)
        return -1;
    total = sums[0];
    done = sums[1];
    right = sums[2];
    wrong = sums[3];
    viewed = sums[4];
    return 0;
}

// Calls `each` with inclusive rowid ranges that together cover the whole range, without gap or
// overlap. With rowids 1, 2, 5, 9 and a slice of 2, the row at offset 2 is 5, so the first range
// ends at 4. From 5 on there is no row at offset 2, so the second range runs to the maximum.
// Deleted rows take up room in a slice too, and an empty table still gives one call over the full
// range.
int SqliteClass::forEachQuestionSlice(int rowsPerSlice, const std::function<bool(qint64, qint64)>& each,
                                      QString* error)
{
    // A slice of rows at a time in rowid order, each slice with statements
    // of its own: on a large bank the pass takes long enough that the
    // window's thread must be able to read the store in between.
    const QString nextSlice = QStringLiteral("select rowid from tQue where rowid >= ? order by rowid limit 1 offset ?");
    // An offset of 0 would find the starting row itself: from rowid 5 the range would end at 4 and
    // the next one start at 5 again, without end.
    const int slice = qMax(1, rowsPerSlice);
    qint64 from = std::numeric_limits<qint64>::min();
    for (;;) {
        if (operationCancelled())
            return readCancelled(error, "forEachQuestionSlice");
        qint64 to = std::numeric_limits<qint64>::max();
        bool last = true;
        {
            // The block ends this statement before `each` runs, so it is not kept open while the
            // slice is being worked on.
            StoreStatement next(*this, nextSlice, {from, slice});
            if (!next.exec())
                return next.failed(error);
            if (next.next()) {
                to = next.value(0).toLongLong() - 1;
                last = false;
            }
        }
        if (!each(from, to)) {
            if (error)
                *error = QStringLiteral("forEachQuestionSlice:the slice from %1 failed").arg(from);
            return -1;
        }
        if (last)
            return 0;
        from = to + 1;
    }
}

// Unlike the counts of queId, count(*) includes rows whose question id is NULL.
int SqliteClass::selectQueRowCount(QString* error)
{
    return firstCount(*this, QStringLiteral("select count(*) from tQue where IsDel != '1'"), {}, error);
}

int SqliteClass::selectQueCountByCateIdAndType(int cateId, int queTypeId, QString* error)
{
    return firstCount(*this, QStringLiteral("select count(a.queId) from tQue a, tCateList b, tCate c "
                                     "where a.cateListId = b.cateListId and b.cateId = c.cateId and c.cateId = ? "
                                     "and b.queTypeId = ? and a.IsDel != '1'"),
                      {cateId, queTypeId}, error);
}

int SqliteClass::selectChildCate(QList<SectionRow>& list, int faId, QString* error)
{
    return childCates(*this, list, QStringLiteral("select cateId, cateName from tCate where faId = ? order by ord"), faId,
                      false, error);
}

int SqliteClass::selectChildCateChoose(QList<SectionRow>& list, int faId, QString* error)
{
    return childCates(*this, list, QStringLiteral("select cateId,cateName,choose from tCate where faId =? ORDER BY ord"),
                      faId, true, error);
}

// Appends each child only once all its figures are read. After a failure or cancellation `list`
// holds the children finished so far, each complete.
int SqliteClass::selectChildCateStatistics(QList<SectionRow>& list, int faId, QString* error)
{
    // The children are read first and counted statement by statement, so
    // that the window's thread can take the store between two counts.
    QList<SectionRow> children;
    if (childCates(*this, children, QStringLiteral("select cateId, cateName ,choose from tCate where faId = ? order by ord"),
                   faId, true, error)
        < 0)
        return -1;
    for (SectionRow child : qAsConst(children)) {
        if (operationCancelled())
            return readCancelled(error, "selectChildCateStatistics");
        child.questions = firstCount(*this, kQueCountSql, {child.cateId}, error);
        // A failed count passes its -1 down the chain: if `questions` is -1, `right` and
        // `answered` become -1 without running their statements, and the check below returns
        // before the time is read. The error text is thus still that of the first failure.
        child.right = child.questions < 0 ? -1 : firstCount(*this, kRightCountSql, {child.cateId}, error);
        child.answered = child.right < 0 ? -1 : firstCount(*this, kDoneCountSql, {child.cateId}, error);
        if (child.answered < 0 || selectLastTimeByCateId(child.lastAnswered, child.cateId, error) < 0)
            return -1;
        list << child;
    }
    return 0;
}

int SqliteClass::selectQuickBackCate(int faId, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select cateId, cateName from tCate where faId = ? order by ord"), {faId});
    if (!st.exec())
        return st.failed(error);
    while (st.next()) {
        if (operationCancelled())
            return readCancelled(error, "selectQuickBackCate");
        // Sent while the statement is still open, so a directly connected slot runs in the middle
        // of this read. Sections sent before a cancellation are not taken back.
        emit sendQuickQuestionBycateId(QuickSectionRow{st.toInt(0), st.text(1)});
    }
    return 0;
}

int SqliteClass::selectRecentCate(QList<RecentSectionRow>& list, QString* error)
{
    // With a single max() in a grouped query, SQLite takes the plain columns from the row holding
    // the maximum. So queId is the question answered last in that category, and ordering by
    // c.userTime puts the latest practised category first.
    StoreStatement st(*this, QStringLiteral(
        "select max(c.userTime),a.cateId,a.cateName,c.queId, a.faId from tCate a,tCateList b,tQue c "
        "where a.cateId = b.cateId and b.cateListId = c.cateListId and c.userStatus != '0' and c.IsDel != '1' "
        "group by a.cateId order by c.userTime desc"));
    if (!st.exec()) {
        if (error)
            *error = st.errorText();
        return -1;
    }
    int taken = 0;
    // The limit is tested before next(), so no row beyond the last one wanted is fetched.
    while (taken < kRecentSections && st.next()) {
        list << RecentSectionRow{StoreClock::parseAnswerTimeToSecond(st.text(0)), st.toInt(1), st.text(2),
                                 st.toInt(3), st.toInt(4)};
        ++taken;
    }
    return 0;
}

// Records come in descending order of the stored V1 value, which is parsed into a time only after
// sorting. `kind` is bound as text, and rows are appended to whatever `rows` already holds.
int SqliteClass::selectExamRecords(QList<ExamRecordRow>& rows, int kind, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select V5,V2,V1 from ConfigTable where V5>'0' and V2=? ORDER BY V1 desc"),
                      {QString::number(kind)});
    if (!st.exec())
        return st.failed(error);
    while (st.next())
        rows << ExamRecordRow{st.text(0), st.text(1), StoreClock::parseRecordTime(st.text(2))};
    return 0;
}

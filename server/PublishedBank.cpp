/*
 * Opens an enciphered SQLite bank through the cipher VFS, reads its figures, settings and
 * contents, and writes copies or single sysConfig entries. Each operation opens its own keyed
 * connection and closes it before returning, so that calls share nothing but the file. read()
 * comes first: it turns away a missing key, a link or an unfit file before it queries anything,
 * and readContents() relies on that. Public calls that fail end in refuseBank(), which gives the
 * reason.
 */
#include "PublishedBank.h"

#include "BankFileCheck.h"
#include "BankSchema.h"
#include "CipherVfs.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

// The result is false in every case, so that callers can write `return ok || refuseBank(...)`.
// `why` may be null; the reason is then dropped.
bool refuseBank(QString* why, const QString& file, const QString& text)
{
    if (why)
        *why = QStringLiteral("题库文件“%1”%2").arg(file, text);
    return false;
}

// A keyed connection on `file`, or null.
sqlite3* openKeyed(const QString& file, const QByteArray& key, bool writable, bool create = false)
{
    sqlite3* handle = nullptr;
    // Needed before the open: sqlite3_open_v2 looks the VFS up by its name and fails on one that
    // is not registered.
    if (CipherVfs::registerVfs() != SQLITE_OK)
        return nullptr;
    // Without `create`, a missing file is an error instead of a new empty database.
    const int flags = writable ? SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, flags, CipherVfs::name()) != SQLITE_OK) {
        // A failed open usually still yields a handle, which has to be closed; closing null does
        // nothing.
        sqlite3_close(handle);
        return nullptr;
    }
    // The key has to be there before the first statement reads a page. A handle returned from here
    // does not prove that the key fits.
    CipherVfs::key(handle, key.constData(), key.size());
    return handle;
}

// A missing entry is a success with an empty `value`; false means that the query itself failed. A
// bank without sysKeMu therefore passes read() with an empty code.
bool configValue(sqlite3* handle, const char* key, QString& value)
{
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare_v2(handle, "select value from sysConfig where key = ?", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC) == SQLITE_OK;
    if (ok) {
        const int step = sqlite3_step(statement);
        ok = step == SQLITE_ROW || step == SQLITE_DONE;
        value = step == SQLITE_ROW
            ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))
            : QString();
    }
    // The column's text belongs to the statement and ends with it, so it was copied into the
    // QString before this.
    sqlite3_finalize(statement);
    return ok;
}

// A missing row or a NULL memo leaves `memo` as the caller set it and still counts as success.
bool configMemo(sqlite3* handle, const char* key, QString& memo)
{
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare_v2(handle, "select memo from sysConfig where key = ?", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC) == SQLITE_OK;
    if (ok) {
        const int step = sqlite3_step(statement);
        ok = step == SQLITE_ROW || step == SQLITE_DONE;
        if (step == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
            memo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    return ok;
}

// Runs `sql` and hands each row to `row`; a bank without the table holds
// nothing of it.
template<typename Row>
bool eachRow(sqlite3* handle, const char* sql, Row row)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        // "no such table: ytCate" passes as an empty result, while "no such column: p.ord" makes
        // the call fail. Finalizing the null statement above leaves this message in place.
        return QByteArray(sqlite3_errmsg(handle)).startsWith("no such table");
    }
    int step = SQLITE_DONE;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        row(statement);
    sqlite3_finalize(statement);
    // A step that fails also ends the loop, so only SQLITE_DONE means that all rows were seen.
    // Rows handed over before the failure stay with the caller.
    return step == SQLITE_DONE;
}

QString textOf(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
}

} // namespace

// The joins are inner ones: a paper without a present question is not listed, and a question
// counts for a subject only if its category has two levels above it, the upper being the subject.
// A NULL IsDel counts as present. On false, `contents` may be partly filled.
bool PublishedBank::readContents(const QString& file, const QByteArray& key, Contents& contents, QString* why)
{
    contents = Contents();
    sqlite3* handle = openKeyed(file, key, false);
    if (!handle)
        return refuseBank(why, file, QStringLiteral("无法打开"));
    // The papers and subjects as the program lists them: the top entries.
    const bool ok =
        eachRow(handle, "select count(*) from examOutline",
                [&](sqlite3_stmt* st) { contents.outline = sqlite3_column_int(st, 0); })
        && eachRow(handle,
                   "select p.cateName, count(q.queId) from ytCate p join ytCateList l on l.cateId = p.cateId "
                   "join ytQue q on q.cateListId = l.cateListId where p.faId = 0 and ifnull(q.IsDel, '0') != '1' "
                   "group by p.cateId order by p.ord, p.cateId",
                   [&](sqlite3_stmt* st) { contents.papers.append({textOf(st, 0), sqlite3_column_int(st, 1)}); })
        && eachRow(handle,
                   "select q.queId, t.cateName from tQue q join tCateList l on l.cateListId = q.cateListId "
                   "join tCate s on s.cateId = l.cateId join tCate c on c.cateId = s.faId "
                   "join tCate t on t.cateId = c.faId where ifnull(q.IsDel, '0') != '1' order by t.ord, t.cateId",
                   [&](sqlite3_stmt* st) {
                       const QString subject = textOf(st, 1);
                       contents.subjectOf.insert(sqlite3_column_int(st, 0), subject);
                       // Rows arrive in the order of the top categories, so adding a name at its
                       // first sight keeps that order. Top categories with equal names become one
                       // entry.
                       if (!contents.subjects.contains(subject))
                           contents.subjects << subject;
                   });
    sqlite3_close(handle);
    return ok || refuseBank(why, file, QStringLiteral("无法读取考试大纲、押题卷或科目"));
}

// `info` is only meaningful on true: a later check can fail after some of its fields are set.
bool PublishedBank::read(const QString& file, const QByteArray& key, Info& info, QString* why)
{
    if (key.isEmpty())
        return refuseBank(why, file, QStringLiteral("无法检查：设置中没有题库密码（[Packages] BankConfig 所指 Config.ini 的 [Data] DBKey）"));
    if (QFileInfo(file).isSymLink())
        return refuseBank(why, file, QStringLiteral("是链接，请给出文件本身"));
    const BankFileCheck::Problem problem = BankFileCheck::examine(file, key);
    if (problem != BankFileCheck::Fine)
        return refuseBank(why, file, BankFileCheck::describe(problem));
    sqlite3* handle = openKeyed(file, key, false);
    if (!handle)
        return refuseBank(why, file, QStringLiteral("无法打开"));
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare_v2(handle, BankSchema::kQuestionCountSql, -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW;
    if (ok)
        info.questions = sqlite3_column_int64(statement, 0);
    // Before the close: sqlite3_close refuses a connection that still has an open statement.
    sqlite3_finalize(statement);
    ok = ok && configValue(handle, "sysTypeGoods", info.goods) && configValue(handle, "sysTypeISN", info.isn)
        && configValue(handle, "sysKeMu", info.code);
    sqlite3_close(handle);
    if (!ok)
        return refuseBank(why, file, QStringLiteral("无法读取，或其中没有题目表与配置表"));
    if (info.questions <= 0)
        return refuseBank(why, file, QStringLiteral("中没有题目"));
    return true;
}

// Each handle is opened only if the one before it succeeded, and the closes below accept null, so
// one path cleans up after any failure.
bool PublishedBank::copy(const QString& file, const QString& target, const QByteArray& key, QString* why)
{
    sqlite3* from = openKeyed(file, key, false);
    sqlite3* to = from ? openKeyed(target, key, true, true) : nullptr;
    sqlite3_backup* backup = to ? sqlite3_backup_init(to, "main", from, "main") : nullptr;
    // -1 copies all pages in a single step. A busy source is not tried again; it counts as a
    // failure.
    bool ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    // The finish stands before `&& ok` so that it also runs after a failed step; the other way
    // round, the backup would never be released.
    if (backup)
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    sqlite3_close(to);
    sqlite3_close(from);
    return ok || refuseBank(why, file, QStringLiteral("无法复制"));
}

QString PublishedBank::isnOf(const QString& code)
{
    return QStringLiteral("K%1K").arg(code);
}

// Two separate writes, the code first: when the second fails, the file already has the new code
// beside its old ISN.
bool PublishedBank::setCode(const QString& file, const QByteArray& key, const QString& code, QString* why)
{
    // The ISN keeps its memo: it is the title the main window shows.
    return (setConfig(file, key, QStringLiteral("sysKeMu"), code)
            && setConfig(file, key, QStringLiteral("sysTypeISN"), isnOf(code), true))
        || refuseBank(why, file, QStringLiteral("无法写入科目代码"));
}

// The entry's memo is not kept; it becomes empty text.
bool PublishedBank::setNumberTop(const QString& file, const QByteArray& key, int top, QString* why)
{
    return setConfig(file, key, BankSchema::kSysQueNumberTop, QString::number(top))
        || refuseBank(why, file, QStringLiteral("无法写入最高题号"));
}

// Deleting and inserting, rather than updating, also creates an entry that was missing and leaves
// one row where a key had several.
bool PublishedBank::setConfig(const QString& file, const QByteArray& key, const QString& name, const QString& value,
                              bool keepMemo)
{
    sqlite3* handle = openKeyed(file, key, true);
    if (!handle)
        return false;
    QString memo;
    // The memo has to be read before the delete below removes its row.
    bool ok = !keepMemo || configMemo(handle, name.toUtf8().constData(), memo);
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* insert = nullptr;
    const QByteArray nameText = name.toUtf8();
    const QByteArray text = value.toUtf8();
    const QByteArray memoText = memo.toUtf8();
    // The chain stops at the first failure, so nothing is inserted unless the delete went through.
    ok = ok && sqlite3_prepare_v2(handle, "delete from sysConfig where key = ?", -1, &remove, nullptr) == SQLITE_OK
        && sqlite3_bind_text(remove, 1, nameText.constData(), nameText.size(), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_step(remove) == SQLITE_DONE
        && sqlite3_prepare_v2(handle, "insert into sysConfig (key, value, memo) values (?, ?, ?)", -1, &insert,
                              nullptr) == SQLITE_OK
        && sqlite3_bind_text(insert, 1, nameText.constData(), nameText.size(), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_bind_text(insert, 2, text.constData(), text.size(), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_bind_text(insert, 3, memoText.constData(), memoText.size(), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_step(insert) == SQLITE_DONE;
    // Either statement may still be null here if the chain stopped early; finalizing null does
    // nothing.
    sqlite3_finalize(insert);
    sqlite3_finalize(remove);
    sqlite3_close(handle);
    return ok;
}

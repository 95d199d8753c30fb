/*
 * Fills a BankQuestions from a bank file over one read-only connection and builds the texts by
 * which two questions are compared. read() first takes the question rows, then hangs each option
 * on its question through an index by number, and for the chapter tree goes on to the recorded
 * numbers in sysConfig. The ok flag carries success from step to step: once false, the later
 * queries are skipped but the clean-up still runs. `out` is filled as rows arrive, so after a
 * false return it may hold part of a bank.
 */
#include "BankQuestions.h"

#include "BankSchema.h"
#include "CipherVfs.h"

#include <QFile>
#include <QHash>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Keeps the joined fields apart: without it "ab" + "c" and "a" + "bc" would give the same key.
const QChar kSeparator(0x1f);

// A database null, as the left joins give for a missing group, becomes a null QString. The text is
// copied, because the engine's pointer lasts only until the next step.
QString columnText(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
}

} // namespace

QString BankQuestions::Question::matchKey(bool withPlace) const
{
    // Empty fields keep their separators, so type 1, no stem, text T and options A and B join as
    // 1||T|A|B (| for the separator). The order of the options counts.
    QStringList parts{QString::number(type), sharedStem, text, options.join(kSeparator)};
    if (withPlace)
        parts << chapter << section;
    return parts.join(kSeparator);
}

QString BankQuestions::Question::contentKey() const
{
    // Built on the key with its place, so a question moved to another section differs in content
    // too.
    return QStringList{matchKey(true), answer, explanation}.join(kSeparator);
}

bool BankQuestions::read(const QString& file, const QByteArray& key, BankQuestions& out, QString* why, Table table)
{
    out.questions.clear();
    out.top = 0;
    out.base = -1;
    out.from = -1;
    sqlite3* handle = nullptr;
    bool ok = CipherVfs::registerVfs() == SQLITE_OK
        && sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READONLY, CipherVfs::name()) == SQLITE_OK;
    // The key must be set before the first statement, as preparing one already reads the file. An
    // empty key leaves the file to be read as plain.
    if (ok && !key.isEmpty())
        CipherVfs::key(handle, key.constData(), key.size());

    QHash<int, int> byNumber;   // number -> index into out.questions
    sqlite3_stmt* statement = nullptr;
    // The section is the group's category and the chapter its parent; a
    // paper holds its groups itself.
    const char* questionsSql = table == Questions
        ? "select q.queId, q.IsDel, l.queTypeId, l.publicQueText, q.queText, q.answer, q.prompt, "
          "s.cateName, c.cateName from tQue q left join tCateList l on l.cateListId = q.cateListId "
          "left join tCate s on s.cateId = l.cateId left join tCate c on c.cateId = s.faId "
          "order by q.queId"
        : "select q.queId, q.IsDel, l.queTypeId, l.publicQueText, q.queText, q.answer, q.prompt, "
          "ifnull(p.H_type, ''), p.cateName from ytQue q left join ytCateList l on l.cateListId = q.cateListId "
          "left join ytCate p on p.cateId = l.cateId order by q.queId";
    ok = ok && sqlite3_prepare_v2(handle, questionsSql, -1, &statement, nullptr) == SQLITE_OK;
    int step = SQLITE_DONE;
    while (ok && (step = sqlite3_step(statement)) == SQLITE_ROW) {
        const int number = sqlite3_column_int(statement, 0);
        // Raised before deleted rows are skipped: rows 1 to 5 with 5 deleted give four questions
        // but a top of 5.
        out.top = std::max(out.top, number);
        if (columnText(statement, 1) == BankSchema::kDeleted)
            continue;
        Question q;
        q.number = number;
        q.type = sqlite3_column_int(statement, 2);
        q.sharedStem = columnText(statement, 3);
        q.text = columnText(statement, 4);
        q.answer = columnText(statement, 5);
        q.explanation = columnText(statement, 6);
        q.section = columnText(statement, 7);
        q.chapter = columnText(statement, 8);
        // Must come before the append, while the size is still the index the question will get.
        byNumber.insert(number, out.questions.size());
        out.questions.append(q);
    }
    // The loop also ends on an error; only SQLITE_DONE says that every row was read.
    ok = ok && step == SQLITE_DONE;
    sqlite3_finalize(statement);
    statement = nullptr;
    ok = ok && sqlite3_prepare_v2(handle, table == Questions
                                              ? "select queId, optText from tQueOpt order by queId, optName, optId"
                                              : "select queId, optText from ytQueOpt order by queId, optName, optId",
                                  -1, &statement, nullptr) == SQLITE_OK;
    while (ok && (step = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto at = byNumber.constFind(sqlite3_column_int(statement, 0));
        // Options of deleted questions find no number here and are dropped.
        if (at != byNumber.constEnd())
            out.questions[at.value()].options.append(columnText(statement, 1));
    }
    ok = ok && step == SQLITE_DONE;
    sqlite3_finalize(statement);
    statement = nullptr;
    if (table == Papers) {
        if (!ok && why)
            *why = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("cannot open %1").arg(file);
        sqlite3_close(handle);
        return ok;
    }
    // The recorded top keeps the numbers of questions removed in earlier
    // versions; a bank without one has given no number above its own.
    const QByteArray topKey = BankSchema::kSysQueNumberTop.toUtf8();
    const QByteArray baseKey = BankSchema::kSysQueNumberBase.toUtf8();
    const QByteArray fromKey = BankSchema::kSysQueNumberFrom.toUtf8();
    ok = ok && sqlite3_prepare_v2(handle, "select key, value from sysConfig where key in (?, ?, ?)", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_bind_text(statement, 1, topKey.constData(), topKey.size(), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_bind_text(statement, 2, baseKey.constData(), baseKey.size(), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_bind_text(statement, 3, fromKey.constData(), fromKey.size(), SQLITE_TRANSIENT) == SQLITE_OK;
    while (ok && (step = sqlite3_step(statement)) == SQLITE_ROW) {
        bool isNumber = false;
        const int value = columnText(statement, 1).toInt(&isNumber);
        // An unreadable or negative value counts as not recorded, so base and from stay -1 and top
        // stays that of the rows.
        if (!isNumber || value < 0)
            continue;
        const QString name = columnText(statement, 0);
        // A recorded top of 120 over rows up to 100 gives 120; a recorded 90 gives 100. The query
        // asks for three keys, so the last branch can only be the source number.
        if (name == BankSchema::kSysQueNumberTop)
            out.top = std::max(out.top, value);
        else if (name == BankSchema::kSysQueNumberBase)
            out.base = value;
        else
            out.from = value;
    }
    ok = ok && step == SQLITE_DONE;
    // The message belongs to the connection and must be copied before the close. The handle is
    // still null when registering the VFS failed.
    if (!ok && why)
        *why = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("cannot open %1").arg(file);
    // Finalized first, since sqlite3_close refuses a connection with a live statement; both calls
    // accept null.
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return ok;
}

#include "SqlRecordStore.h"

#include "SqlRunner.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <climits>

namespace {

// Rows per statement: 13 values each, well under both engines' limits on
// bound values (SQLite 32766, PostgreSQL 65535).
const int kChunk = 200;
const char kColumns[] = "account_id, subject, machine, serial, que_id, row_type, user_status, user_answer, user_timer, "
                        "user_note, user_fav, stored_at, key_machine";

// What a journal row is: the same under one key whenever it is sent again.
const char* const kJournalColumns[] = {"que_id", "row_type", "user_status", "user_answer", "user_timer"};

// One statement for the records that `source` gives, in kColumns' order:
// each new key is added, a row whose note or favourite changed takes the
// new values and time, and a row sent again unchanged keeps its first time
// (the WHERE leaves it alone).
QString upsertText(const QString& source)
{
    // Only the question's note and favourite flag, which the program sends
    // as they are now, may change under a key; a row of other journal
    // content is never written over (storeRecords keeps it beside).
    QString changed;
    for (const char* column : kJournalColumns)
        changed += QStringLiteral("records.%1 = excluded.%1 AND ").arg(QLatin1String(column));
    changed += QLatin1String("(records.user_note <> excluded.user_note OR records.user_fav <> excluded.user_fav)");
    return QStringLiteral("INSERT INTO records (%1) %2 ON CONFLICT (account_id, subject, machine, serial) "
                          "DO UPDATE SET que_id = excluded.que_id, row_type = excluded.row_type, "
                          "user_status = excluded.user_status, user_answer = excluded.user_answer, "
                          "user_timer = excluded.user_timer, user_note = excluded.user_note, "
                          "user_fav = excluded.user_fav, stored_at = excluded.stored_at WHERE %3")
        .arg(QLatin1String(kColumns), source, changed);
}

// `rows` records bound value by value.
QString valuesSource(int rows)
{
    QString values = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QStringList all;
    for (int i = 0; i < rows; ++i)
        all << values;
    return QStringLiteral("VALUES ") + all.join(QStringLiteral(", "));
}

// Any number of records: the account, subject and time bound once, the
// other columns each as one array, in kColumns' order.
const char* const kArrayTypes[] = {"VARCHAR", "BIGINT", "VARCHAR", "VARCHAR", "TEXT",
                                   "TEXT",    "VARCHAR", "TEXT",   "TEXT",    "VARCHAR"};
const int kArrays = int(sizeof(kArrayTypes) / sizeof(kArrayTypes[0]));

// Rows in the next statement when `left` remain: a few fixed sizes, so that
// each connection keeps at most that many prepared statements.
const int kChunkSizes[] = {kChunk, 100, 50, 20, 10, 5, 1};

int chunkRows(int left)
{
    for (int size : kChunkSizes)
        if (left >= size)
            return size;
    return 1;
}

// The key for a row that another journal's row holds under its own: the
// same machine value marked with the row's content, so that sending it
// again finds the same key. Within the machine column's 128 characters.
QString besideKey(const StoredRecord& r)
{
    const QByteArray content =
        QStringList{r.machine, r.queId, r.type, r.userStatus, r.userAnswer, r.userTimer}.join(QLatin1Char('\n')).toUtf8();
    const QString tag = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex().left(12));
    return r.machine.left(128 - 1 - tag.size()) + QLatin1Char('~') + tag;
}

bool sameJournalRow(const StoredRecord& a, const QSqlQuery& held)
{
    return held.value(1).toString() == a.queId && held.value(2).toString() == a.type
        && held.value(3).toString() == a.userStatus && held.value(4).toString() == a.userAnswer
        && held.value(5).toString() == a.userTimer;
}

// The columns of a record in the order recordOf() reads them.
#define KESTROVA_RECORD_COLUMNS "machine, serial, que_id, row_type, user_status, user_answer, user_timer, user_note, user_fav, stored_at"

StoredRecord recordOf(const QSqlQuery& row)
{
    StoredRecord r;
    r.machine = row.value(0).toString();
    r.serial = row.value(1).toLongLong();
    r.queId = row.value(2).toString();
    r.type = row.value(3).toString();
    r.userStatus = row.value(4).toString();
    r.userAnswer = row.value(5).toString();
    r.userTimer = row.value(6).toString();
    r.userNote = row.value(7).toString();
    r.userFav = row.value(8).toString();
    r.storedAt = row.value(9).toString();
    return r;
}

} // namespace

SqlRecordStore::SqlRecordStore(SqlRunner& sql) : m_sql(sql)
{
    const SqlDialect& dialect = m_sql.dialect();
    QStringList types;
    for (const char* type : kArrayTypes)
        types << QLatin1String(type);
    const QString arrays = dialect.arrayRows(types);
    if (!arrays.isEmpty()) {
        // In kColumns' order: the account, subject, the arrays but the
        // last, the time, the last array (key_machine).
        QStringList picked{QStringLiteral("CAST(? AS BIGINT)"), QStringLiteral("CAST(? AS VARCHAR)")};
        for (int i = 0; i < kArrays - 1; ++i)
            picked << QStringLiteral("a%1").arg(i);
        picked << QStringLiteral("CAST(? AS VARCHAR)") << QStringLiteral("a%1").arg(kArrays - 1);
        const QString upsert =
            upsertText(QStringLiteral("SELECT %1 FROM %2").arg(picked.join(QStringLiteral(", ")), arrays));
        m_arrayUpsert = dialect.countingUpsert(upsert, false);
        m_arrayUpsertAlone = dialect.countingUpsert(upsert, true);
        return;
    }
    for (int size : kChunkSizes)
        m_upserts.insert(size, dialect.countingUpsert(upsertText(valuesSource(size)), false));
}

SqlRecordStore::Outcome SqlRecordStore::beginUpload(qint64 account, const QString& subject, QString& storedAt,
                                                    qint64& ticket, qint64* rows, MarkRead* mark)
{
    return m_sql.dialect().beginUpload(m_sql, account, subject, storedAt, ticket, rows, mark);
}

void SqlRecordStore::endUpload(qint64 ticket)
{
    if (ticket != 0)
        m_sql.dialect().endUpload(m_sql, ticket);
}

SqlRecordStore::Outcome SqlRecordStore::readHorizon(qint64 account, const QString& subject, QString& horizon)
{
    return m_sql.dialect().readHorizon(m_sql, account, subject, horizon);
}

SqlRecordStore::Outcome SqlRecordStore::readBounds(qint64 account, const QString& subject, QString& horizon,
                                                   QString& newest)
{
    SqlDialect& dialect = m_sql.dialect();
    if (dialect.readsNewestWithHorizon())
        return dialect.readHorizon(m_sql, account, subject, horizon, &newest);
    const Outcome read = dialect.readHorizon(m_sql, account, subject, horizon);
    return read != Done ? read : lastStored(account, subject, newest);
}

SqlRecordStore::Outcome SqlRecordStore::setReadMark(qint64 account, const QString& subject, const QString& machine,
                                                    const QString& mark)
{
    return m_sql.dialect().setReadMark(m_sql, account, subject, machine, mark);
}

SqlRecordStore::Outcome SqlRecordStore::readMark(qint64 account, const QString& subject, const QString& machine,
                                                 QString& mark)
{
    return m_sql.dialect().readMark(m_sql, account, subject, machine, mark);
}

SqlRecordStore::Outcome SqlRecordStore::storeRecords(qint64 account, const QString& subject,
                                                     const QList<StoredRecord>& records, const QString& storedAt)
{
    RowLimit none;
    none.incoming = records.size();
    return storeUpload(account, subject, storedAt, [&records](const Write& write) { return write(records); }, none);
}

SqlRecordStore::Outcome SqlRecordStore::storeUpload(qint64 account, const QString& subject, const QString& storedAt,
                                                    const Batches& batches, RowLimit& limit, qint64* ticket)
{
    // Ended by the first batch's upsert where it can end uploads.
    const qint64 toEnd = ticket && m_sql.dialect().upsertEndsUpload() ? *ticket : 0;
    qint64 ending = toEnd;
    bool alone = false;
    Outcome stored = Unavailable;
    if (m_sql.dialect().oneWriteNeedsNoTransaction())
        stored = storeAlone(account, subject, storedAt, batches, limit, ending, alone);
    if (!alone) {
        stored = m_sql.dialect().writeTogether(m_sql, int(qMin<qint64>(limit.incoming, INT_MAX)), [&]() {
            ending = toEnd;
            return writeUpload(account, subject, storedAt, batches, limit, ending);
        });
    }
    if (stored == Done && toEnd != 0 && ending == 0)
        *ticket = 0;
    return stored;
}

SqlRecordStore::Outcome SqlRecordStore::storeAlone(qint64 account, const QString& subject, const QString& storedAt,
                                                   const Batches& batches, RowLimit& limit, qint64& ending,
                                                   bool& alone)
{
    alone = false;
    if (limit.limit > 0 && limit.atStart < 0)
        return Done;
    // The batches, while there is one: reading stops at a second.
    QList<StoredRecord> only;
    int seen = 0;
    const Outcome read = batches([&](const QList<StoredRecord>& batch) {
        if (++seen > 1)
            return Unavailable;
        only = batch;
        return Done;
    });
    if (read != Done)
        return Done;
    alone = true;
    const Outcome limited = checkLimit(account, limit);
    if (limited != Done || limit.full)
        return limited;
    Upload upload;
    collect(upload, account, subject, storedAt, only, ending);
    if (upload.rows.isEmpty())
        return Done;
    const Outcome beside = keepBeside(upload);
    if (beside != Done)
        return beside;
    // Rows kept beside others are pruned after: more than one statement.
    if (!upload.beside.empty()) {
        alone = false;
        return Done;
    }
    upload.alone = true;
    return writeRows(upload);
}

SqlRecordStore::Outcome SqlRecordStore::checkLimit(qint64 account, RowLimit& limit)
{
    limit.full = false;
    if (limit.limit <= 0)
        return Done;
    // Read within the transaction, before anything is written: a refused
    // upload leaves the others of a shared transaction alone, and rows
    // acknowledged before stay as they are. The figure is the database's
    // own, kept with each row added or removed: its cost does not grow
    // with the account.
    qint64 stored = limit.atStart;
    if (stored < 0) {
        const Outcome counted =
            m_sql.selectOne(QStringLiteral("SELECT " KESTROVA_ACCOUNT_ROWS), {account, account},
                            [&stored](const QSqlQuery& row) { stored = row.value(0).toLongLong(); });
        if (counted != Done)
            return counted;
    }
    if (stored + limit.incoming > limit.limit) {
        limit.full = true;
        limit.stored = stored;
    }
    return Done;
}

void SqlRecordStore::collect(Upload& upload, qint64 account, const QString& subject, const QString& storedAt,
                             const QList<StoredRecord>& records, qint64& ending)
{
    upload.account = account;
    upload.subject = &subject;
    upload.storedAt = &storedAt;
    upload.ending = &ending;
    // One statement may not touch a key twice (PostgreSQL refuses it): a
    // key sent twice in one batch keeps its last row, as if the rows had
    // been written one after the other.
    QHash<QPair<QString, qint64>, int> last;
    for (int i = 0; i < records.size(); ++i)
        last.insert(qMakePair(records.at(i).machine, records.at(i).serial), i);
    for (int i = 0; i < records.size(); ++i) {
        if (last.value(qMakePair(records.at(i).machine, records.at(i).serial)) == i)
            upload.rows << &records.at(i);
    }
}

SqlRecordStore::Outcome SqlRecordStore::writeUpload(qint64 account, const QString& subject, const QString& storedAt,
                                                    const Batches& batches, RowLimit& limit, qint64& ending)
{
    const Outcome limited = checkLimit(account, limit);
    if (limited != Done || limit.full)
        return limited;
    return batches([&](const QList<StoredRecord>& records) {
        Upload upload;
        collect(upload, account, subject, storedAt, records, ending);
        const Outcome beside = keepBeside(upload);
        return beside != Done ? beside : writeRows(upload);
    });
}

SqlRecordStore::Outcome SqlRecordStore::writeRows(Upload& upload)
{
    const auto text = &SqlRunner::text;
    if (!m_arrayUpsert.isEmpty()) {
        const int n = upload.rows.size();
        if (n == 0)
            return Done;
        QVector<QStringList> columns(kArrays);
        for (QStringList& column : columns)
            column.reserve(n);
        for (int i = 0; i < n; ++i) {
            const StoredRecord& r = *upload.rows.at(i);
            columns[0] << r.machine;
            columns[1] << QString::number(r.serial);
            columns[2] << r.queId;
            columns[3] << r.type;
            columns[4] << r.userStatus;
            columns[5] << r.userAnswer;
            columns[6] << r.userTimer;
            columns[7] << r.userNote;
            columns[8] << r.userFav;
            columns[9] << upload.keyOf.at(i);
        }
        QVariantList values;
        if (m_sql.dialect().upsertEndsUpload())
            values << *upload.ending;
        values << upload.account << *upload.subject << *upload.storedAt;
        for (const QStringList& column : qAsConst(columns))
            values << SqlDialect::arrayText(column);
        const Outcome written = m_sql.exec(upload.alone ? m_arrayUpsertAlone : m_arrayUpsert, values);
        if (written != Done)
            return written;
        *upload.ending = 0;
        return pruneBeside(upload);
    }
    int count = 0;
    for (int from = 0; from < upload.rows.size(); from += count) {
        // Kept by the connection: one statement per chunk size.
        count = chunkRows(upload.rows.size() - from);
        // Bound straight from the rows: on SQLite this runs on the one
        // writer, where a list of hundreds of values cost as much again.
        const Outcome written = m_sql.execBinding(*m_upserts.find(count), [&](QSqlQuery& query) {
            int at = 0;
            const auto bind = [&query, &at](const QVariant& value) { query.bindValue(at++, value); };
            for (int i = from; i < from + count; ++i) {
                const StoredRecord& r = *upload.rows.at(i);
                bind(upload.account);
                bind(*upload.subject);
                bind(r.machine);
                bind(r.serial);
                bind(text(r.queId));
                bind(text(r.type));
                bind(text(r.userStatus));
                bind(text(r.userAnswer));
                bind(text(r.userTimer));
                bind(text(r.userNote));
                bind(text(r.userFav));
                bind(*upload.storedAt);
                bind(text(upload.keyOf.at(i)));
            }
        });
        if (written != Done)
            return written;
    }
    const Outcome noted = m_sql.dialect().noteAdded(m_sql, upload.account, upload.rows.size() - upload.held);
    return noted != Done ? noted : pruneBeside(upload);
}

SqlRecordStore::Outcome SqlRecordStore::pruneBeside(const Upload& upload)
{
    // Said once the rows are written: a lookup may be run again.
    if (!upload.beside.empty())
        qInfo() << "upload: kept" << upload.beside.size() << "rows beside those of another journal";
    QSet<QPair<QString, qint64>> keys;
    for (int i = 0; i < upload.rows.size(); ++i) {
        if (!upload.keyOf.at(i).isEmpty())
            keys.insert(qMakePair(upload.keyOf.at(i), upload.rows.at(i)->serial));
    }
    for (const auto& key : qAsConst(keys)) {
        // The literal "key_machine <> ''" lets both engines use the index
        // kept for rows beside others only.
        const Outcome pruned = m_sql.exec(
            QStringLiteral("DELETE FROM records WHERE account_id = ? AND subject = ? AND key_machine = ? AND serial = ? "
                           "AND key_machine <> '' AND machine NOT IN (SELECT machine FROM records WHERE account_id = ? "
                           "AND subject = ? AND key_machine = ? AND serial = ? AND key_machine <> '' "
                           "ORDER BY stored_at DESC, machine DESC LIMIT ?)"),
            {upload.account, *upload.subject, key.first, key.second, upload.account, *upload.subject, key.first,
             key.second, kRowsPerKey - 1});
        if (pruned != Done)
            return pruned;
    }
    return Done;
}

SqlRecordStore::Outcome SqlRecordStore::keepBeside(Upload& upload)
{
    // The keys of this upload that rows are held under, one range per
    // machine value (a program sends one).
    QHash<QString, QPair<qint64, qint64>> ranges;
    for (const StoredRecord* r : qAsConst(upload.rows)) {
        auto range = ranges.find(r->machine);
        if (range == ranges.end())
            ranges.insert(r->machine, qMakePair(r->serial, r->serial));
        else
            *range = qMakePair(qMin(range->first, r->serial), qMax(range->second, r->serial));
    }
    upload.held = 0;
    upload.beside.clear();
    upload.beside.reserve(size_t(upload.rows.size()));
    upload.keyOf = QVector<QString>(upload.rows.size()).toList();
    for (auto range = ranges.cbegin(); range != ranges.cend(); ++range) {
        QHash<qint64, int> held;
        for (int i = 0; i < upload.rows.size(); ++i) {
            if (upload.rows.at(i)->machine == range.key())
                held.insert(upload.rows.at(i)->serial, i);
        }
        const Outcome found = m_sql.select(
            QStringLiteral("SELECT serial, que_id, row_type, user_status, user_answer, user_timer FROM records "
                           "WHERE account_id = ? AND subject = ? AND machine = ? AND serial BETWEEN ? AND ?"),
            {upload.account, *upload.subject, SqlRunner::text(range.key()), range->first, range->second},
            [&](const QSqlQuery& row) {
                const int i = held.value(row.value(0).toLongLong(), -1);
                if (i < 0)
                    return;
                if (sameJournalRow(*upload.rows.at(i), row)) {
                    ++upload.held;
                    return;
                }
                // Another journal sent this serial first (a second folder
                // of a program that names only the computer, a restored
                // bank): both rows are kept.
                StoredRecord moved = *upload.rows.at(i);
                // Marked, so that even an empty machine value names a key.
                upload.keyOf[i] = QLatin1Char('~') + moved.machine.left(127);
                moved.machine = besideKey(moved);
                upload.beside.push_back(moved);
                upload.rows[i] = &upload.beside.back();
            });
        if (found != Done)
            return found;
    }
    for (const StoredRecord& moved : upload.beside) {
        // Sent again, a row beside finds its own key.
        const Outcome found = m_sql.selectOne(
            QStringLiteral("SELECT 1 FROM records WHERE account_id = ? AND subject = ? AND machine = ? AND serial = ?"),
            {upload.account, *upload.subject, moved.machine, moved.serial}, [&upload](const QSqlQuery&) { ++upload.held; });
        if (found != Done && found != NotFound)
            return found;
    }
    return Done;
}

SqlRecordStore::Outcome SqlRecordStore::rowsByPhone(QList<QPair<QString, qint64>>& out)
{
    return m_sql.select(QStringLiteral("SELECT a.phone, COALESCE(c.stored, 0) + COALESCE((SELECT SUM(changed) "
                                       "FROM record_count_changes n WHERE n.account_id = a.id), 0) FROM accounts a "
                                       "LEFT JOIN record_counts c ON c.account_id = a.id ORDER BY a.phone"),
                        {}, [&out](const QSqlQuery& row) {
                            out << qMakePair(row.value(0).toString(), row.value(1).toLongLong());
                        });
}

SqlRecordStore::Outcome SqlRecordStore::records(qint64 account, const QString& subject, const QString& since,
                                                const QString& skipMachine, QList<StoredRecord>& out)
{
    // Empty texts for "no time" and "no machine": no time is after NULL.
    return m_sql.selectRows(QStringLiteral("SELECT " KESTROVA_RECORD_COLUMNS " FROM records WHERE account_id = ? "
                                           "AND subject = ? AND stored_at > ? AND machine <> ? "
                                           "ORDER BY stored_at, machine, serial"),
                            {account, subject, SqlRunner::text(since), SqlRunner::text(skipMachine)}, out, recordOf);
}

SqlRecordStore::Outcome SqlRecordStore::recordPage(qint64 account, const QString& subject, const QString& since,
                                                   const QString& upTo, const QString& skipMachine,
                                                   const StoredRecord& after, int limit, QList<StoredRecord>& out)
{
    const auto text = &SqlRunner::text;
    // From where the last page ended, by the order's own key, which the
    // index holds in that order: each page is found at once, however far
    // into the account. (Given `since` as well, SQLite would scan from
    // there for every page.)
    const QString upper = upTo.isEmpty() ? QStringLiteral("~") : upTo;
    if (after.storedAt.isEmpty())
        return m_sql.selectRows(QStringLiteral("SELECT " KESTROVA_RECORD_COLUMNS " FROM records WHERE account_id = ? "
                                               "AND subject = ? AND stored_at > ? AND stored_at <= ? AND machine <> ? "
                                               "ORDER BY stored_at, machine, serial LIMIT ?"),
                                {account, subject, text(since), upper, text(skipMachine), limit}, out, recordOf);
    return m_sql.selectRows(QStringLiteral("SELECT " KESTROVA_RECORD_COLUMNS " FROM records WHERE account_id = ? "
                                           "AND subject = ? AND (stored_at, machine, serial) > (?, ?, ?) "
                                           "AND stored_at <= ? AND machine <> ? "
                                           "ORDER BY stored_at, machine, serial LIMIT ?"),
                            {account, subject, after.storedAt, after.machine, after.serial, upper, text(skipMachine),
                             limit},
                            out, recordOf);
}

SqlRecordStore::Outcome SqlRecordStore::lastStored(qint64 account, const QString& subject, QString& storedAt)
{
    storedAt = QString();
    const Outcome found =
        m_sql.selectOne(QStringLiteral("SELECT MAX(stored_at) FROM records WHERE account_id = ? AND subject = ?"),
                        {account, subject}, [&storedAt](const QSqlQuery& row) { storedAt = row.value(0).toString(); });
    return found == NotFound ? Done : found;
}

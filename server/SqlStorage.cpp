#include "SqlStorage.h"

#include "StorageMigrations.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QHash>
#include <QPair>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

namespace {

QAtomicInt g_storageSerial;

// The advisory lock that servers sharing a PostgreSQL database take around
// their schema steps ("Kestrova" in ASCII): the same in every release.
const qint64 kMigrationLock = Q_INT64_C(0x4b657374726f7661);

// PostgreSQL's clock as the times are stored: UTC to the millisecond,
// which sorts as text. Every server on one database takes its upload times
// and read marks from it, never from its own clock.
#define KESTROVA_PG_TIME(t) "to_char((" t ") AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.MS')"
// An upload registered longer ago than this belongs to a server that
// stopped in its middle: far beyond any upload within the body cap and the
// timeouts. Until then it holds its subject's read marks back, and the
// records stored meanwhile are downloaded again.
#define KESTROVA_PG_STALE KESTROVA_PG_TIME("clock_timestamp() - interval '10 minutes'")

Storage::Outcome failed(const QSqlQuery& query)
{
    // The statement's text is ours; its values never reach the log, nor
    // does a database's DETAIL line, which may quote them.
    QString text = query.lastError().text();
    text = text.left(text.indexOf(QLatin1String("DETAIL"))).section(QLatin1Char('\n'), 0, 0);
    qWarning().noquote() << "storage:" << text;
    return Storage::Unavailable;
}

} // namespace

SqlStorage::SqlStorage(const QString& dataDir, const QString& databaseUrl)
    : m_dataDir(dataDir), m_url(databaseUrl),
      m_prefix(QStringLiteral("kestrova-server-%1-").arg(g_storageSerial.fetchAndAddRelaxed(1)))
{
}

SqlStorage::~SqlStorage()
{
    QMutexLocker lock(&m_mutex);
    // Statements go before their connections.
    for (QHash<QString, QSqlQuery*>* kept : qAsConst(m_prepared)) {
        qDeleteAll(*kept);
        delete kept;
    }
    m_prepared.clear();
    for (const QString& name : qAsConst(m_names))
        QSqlDatabase::removeDatabase(name);
}

bool SqlStorage::isPostgres() const
{
    return !m_url.isEmpty();
}

QSqlDatabase SqlStorage::connection()
{
    const QString name = m_prefix + QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    QSqlDatabase db;
    if (QSqlDatabase::contains(name)) {
        db = QSqlDatabase::database(name, false);
    } else {
        if (isPostgres()) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            const QUrl url(m_url);
            const QUrlQuery query(url);
            // A socket folder may be given as ?host=/path.
            db.setHostName(query.hasQueryItem(QStringLiteral("host")) ? query.queryItemValue(QStringLiteral("host"))
                                                                         : url.host());
            if (url.port() > 0)
                db.setPort(url.port());
            db.setUserName(url.userName());
            db.setPassword(url.password());
            db.setDatabaseName(url.path().mid(1));
            db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QDir(m_dataDir).filePath(QStringLiteral("kestrova-server.db")));
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        }
        QMutexLocker lock(&m_mutex);
        m_names << name;
    }
    if (!db.isOpen()) {
        if (!db.open()) {
            qWarning().noquote() << "storage: cannot open the database:" << db.lastError().text();
            return QSqlDatabase();
        }
        QSqlQuery pragma(db);
        if (!isPostgres()) {
            pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        }
    }
    return db;
}

bool SqlStorage::begin(QSqlDatabase& db)
{
    if (isPostgres())
        return db.transaction();
    // SQLite: a deferred transaction that reads first cannot take the write
    // lock once another writer has committed; this one takes it at once
    // and waits for it.
    QSqlQuery query(db);
    return query.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool SqlStorage::commit(QSqlDatabase& db)
{
    if (isPostgres())
        return db.commit();
    QSqlQuery query(db);
    return query.exec(QStringLiteral("COMMIT"));
}

void SqlStorage::rollback(QSqlDatabase& db)
{
    if (isPostgres()) {
        db.rollback();
        return;
    }
    QSqlQuery query(db);
    query.exec(QStringLiteral("ROLLBACK"));
}

void SqlStorage::dropConnection(QSqlDatabase& db)
{
    {
        QMutexLocker lock(&m_mutex);
        QHash<QString, QSqlQuery*>* kept = m_prepared.take(db.connectionName());
        lock.unlock();
        if (kept)
            qDeleteAll(*kept);
        delete kept;
    }
    // Opened again at this thread's next call.
    if (db.isValid())
        db.close();
}

QSqlQuery* SqlStorage::prepared(QSqlDatabase& db, const QString& statement)
{
    QMutexLocker lock(&m_mutex);
    QHash<QString, QSqlQuery*>*& kept = m_prepared[db.connectionName()];
    if (!kept)
        kept = new QHash<QString, QSqlQuery*>;
    QHash<QString, QSqlQuery*>* mine = kept;
    lock.unlock();
    QSqlQuery*& query = (*mine)[statement];
    if (!query) {
        query = new QSqlQuery(db);
        query->setForwardOnly(true);
        if (!query->prepare(statement)) {
            failed(*query);
            delete query;
            mine->remove(statement);
            return nullptr;
        }
    }
    return query;
}

Storage::Outcome SqlStorage::run(QSqlDatabase& db, QSqlQuery& query, const QString& statement,
                                 const QVariantList& values)
{
    query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (query.exec())
        return Done;
    // A statement that failed may have broken the connection.
    dropConnection(db);
    return failed(query);
}

Storage::Outcome SqlStorage::runPrepared(QSqlDatabase& db, QSqlQuery& query, const QString& statement,
                                         const QVariantList& values)
{
    // A busy server runs the same few statements over and over: PostgreSQL
    // would otherwise prepare, plan and deallocate each one in three round
    // trips, and SQLite compile it each time.
    QSqlQuery* kept = prepared(db, statement);
    if (!kept) {
        dropConnection(db);
        return Unavailable;
    }
    for (int i = 0; i < values.size(); ++i)
        kept->bindValue(i, values.at(i));
    query = *kept;
    if (kept->exec())
        return Done;
    const Outcome outcome = failed(*kept);
    dropConnection(db);
    return outcome;
}

bool SqlStorage::open(QString* error)
{
    if (!isPostgres() && !QFileInfo::exists(m_dataDir)) {
        // It holds password hashes, tokens and every student's records: a
        // folder made here is the owner's only, whatever the umask.
        if (!QDir().mkpath(m_dataDir)
            || !QFile::setPermissions(m_dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            *error = QStringLiteral("无法创建数据文件夹 %1").arg(m_dataDir);
            return false;
        }
    }
    QSqlDatabase db = connection();
    if (!db.isValid() || !db.isOpen()) {
        *error = isPostgres() ? QStringLiteral("无法连接数据库") : QStringLiteral("无法打开数据库文件");
        return false;
    }
    return migrate(db, error);
}

bool SqlStorage::migrate(QSqlDatabase& db, QString* error)
{
    QSqlQuery query(db);
    // Servers starting together on one database: one at a time, from before
    // the version table may exist (PostgreSQL's CREATE TABLE IF NOT EXISTS
    // is no guard against another session creating it at the same moment)
    // to the commit. The lock goes with the transaction. One SQLite file has
    // one server, and BEGIN IMMEDIATE holds its writers off.
    const QStringList steps = StorageMigrations::steps(isPostgres());
    if (!begin(db)) {
        *error = QStringLiteral("无法开始数据库事务");
        return false;
    }
    if (isPostgres() && !query.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kMigrationLock))) {
        const QString why = query.lastError().text();
        rollback(db);
        *error = QStringLiteral("无法锁定数据库结构：") + why;
        return false;
    }
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"))) {
        const QString why = query.lastError().text();
        rollback(db);
        *error = QStringLiteral("无法建立数据库结构：") + why;
        return false;
    }
    int version = 0;
    if (query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) && query.next())
        version = query.value(0).toInt();
    if (version > steps.size()) {
        rollback(db);
        *error = QStringLiteral("数据库结构版本 %1 比本程序新").arg(version);
        return false;
    }
    for (int i = version; i < steps.size(); ++i) {
        for (const QString& statement : steps.at(i).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (statement.trimmed().isEmpty())
                continue;
            if (!query.exec(statement)) {
                const QString why = query.lastError().text();
                rollback(db);
                *error = QStringLiteral("数据库结构第 %1 步失败：%2").arg(i + 1).arg(why);
                return false;
            }
        }
        query.prepare(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
        query.addBindValue(i + 1);
        if (!query.exec()) {
            rollback(db);
            *error = QStringLiteral("无法记录数据库结构版本");
            return false;
        }
    }
    if (!commit(db)) {
        *error = QStringLiteral("无法提交数据库结构");
        return false;
    }
    return true;
}

Storage::Outcome SqlStorage::probe(QString* detail)
{
    QSqlDatabase db = connection();
    if (!db.isValid() || !db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM accounts")) || !query.next()) {
        dropConnection(db);
        return failed(query);
    }
    *detail = QStringLiteral("%1，%2 个账号").arg(isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"))
                  .arg(query.value(0).toLongLong());
    return Done;
}

Storage::Outcome SqlStorage::addAccount(const QString& phone, const QByteArray& passwordHash)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    qint64 id = 0;
    QByteArray hash;
    const Outcome found = findAccount(phone, id, hash);
    if (found != NotFound)
        return found == Done ? Exists : found;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO accounts (phone, password_hash, created_at) VALUES (?, ?, ?)"));
    query.addBindValue(phone);
    query.addBindValue(QString::fromLatin1(passwordHash));
    query.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    if (!query.exec()) {
        // Made at the same moment by another request.
        if (findAccount(phone, id, hash) == Done)
            return Exists;
        dropConnection(db);
        return failed(query);
    }
    return Done;
}

Storage::Outcome SqlStorage::setPassword(const QString& phone, const QByteArray& passwordHash)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    const Outcome updated = run(db, query, QStringLiteral("UPDATE accounts SET password_hash = ? WHERE phone = ?"),
                                {QString::fromLatin1(passwordHash), phone});
    if (updated != Done)
        return updated;
    if (query.numRowsAffected() < 1)
        return NotFound;
    // A new password ends every session of the old one.
    query.prepare(QStringLiteral("DELETE FROM tokens WHERE account_id IN (SELECT id FROM accounts WHERE phone = ?)"));
    query.addBindValue(phone);
    return query.exec() ? Done : failed(query);
}

QString SqlStorage::markKey(qint64 account, const QString& subject, const QString& machine)
{
    // Subjects and machines are texts of the client's: the lengths keep
    // two keys from meeting.
    return QStringLiteral("%1/%2:%3/%4").arg(account).arg(subject.size()).arg(subject, machine);
}

Storage::Outcome SqlStorage::removeAccount(const QString& phone)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    qint64 id = 0;
    QByteArray hash;
    const Outcome found = findAccount(phone, id, hash);
    if (found != Done)
        return found;
    if (!begin(db))
        return Unavailable;
    QSqlQuery query(db);
    for (const char* statement : {"DELETE FROM tokens WHERE account_id = ?", "DELETE FROM records WHERE account_id = ?",
                                  "DELETE FROM read_marks WHERE account_id = ?", "DELETE FROM accounts WHERE id = ?"}) {
        query.prepare(QLatin1String(statement));
        query.addBindValue(id);
        if (!query.exec()) {
            rollback(db);
            return failed(query);
        }
    }
    return commit(db) ? Done : Unavailable;
}

Storage::Outcome SqlStorage::accountPhones(QStringList& phones)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT phone FROM accounts ORDER BY phone")))
        return failed(query);
    while (query.next())
        phones << query.value(0).toString();
    return Done;
}

Storage::Outcome SqlStorage::findAccount(const QString& phone, qint64& id, QByteArray& passwordHash)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    const Outcome found = run(db, query, QStringLiteral("SELECT id, password_hash FROM accounts WHERE phone = ?"), {phone});
    if (found != Done)
        return found;
    if (!query.next())
        return NotFound;
    id = query.value(0).toLongLong();
    passwordHash = query.value(1).toString().toLatin1();
    return Done;
}

Storage::Outcome SqlStorage::addToken(qint64 account, const QByteArray& tokenHash, const QDateTime& expiresUtc)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    const Outcome added = run(db, query, QStringLiteral("INSERT INTO tokens (token_hash, account_id, expires_at) VALUES (?, ?, ?)"),
                              {QString::fromLatin1(tokenHash), account, expiresUtc.toString(Qt::ISODateWithMs)});
    if (added != Done)
        return added;
    // Expired sessions of this account go as a new one starts.
    query.prepare(QStringLiteral("DELETE FROM tokens WHERE account_id = ? AND expires_at <= ?"));
    query.addBindValue(account);
    query.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    query.exec();
    return Done;
}

Storage::Outcome SqlStorage::tokenAccount(const QByteArray& tokenHash, const QDateTime& nowUtc, qint64& account,
                                          QString& phone)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    const Outcome found = runPrepared(db, query,
                                      QStringLiteral("SELECT a.id, a.phone FROM tokens t JOIN accounts a ON a.id = t.account_id "
                                                     "WHERE t.token_hash = ? AND t.expires_at > ?"),
                                      {QString::fromLatin1(tokenHash), nowUtc.toString(Qt::ISODateWithMs)});
    if (found != Done)
        return found;
    const bool known = query.next();
    if (known) {
        account = query.value(0).toLongLong();
        phone = query.value(1).toString();
    }
    query.finish();
    return known ? Done : NotFound;
}

namespace {

// Rows per statement: 12 values each, well under both engines' limits on
// bound values (SQLite 32766, PostgreSQL 65535).
const int kChunk = 200;
const char kColumns[] = "account_id, subject, machine, serial, que_id, row_type, user_status, user_answer, user_timer, "
                        "user_note, user_fav, stored_at";

// What a journal row is: the same under one key whenever it is sent again.
const char* const kJournalColumns[] = {"que_id", "row_type", "user_status", "user_answer", "user_timer"};

// One statement for `rows` records: each new key is added, a row whose note
// or favourite changed takes the new values and time, and a row sent again
// unchanged keeps its first time (the WHERE leaves it alone).
QString upsertText(int rows)
{
    QString values = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QStringList all;
    for (int i = 0; i < rows; ++i)
        all << values;
    // Only the question's note and favourite flag, which the program sends
    // as they are now, may change under a key; a row of other journal
    // content is never written over (storeRecords keeps it beside).
    QString changed;
    for (const char* column : kJournalColumns)
        changed += QStringLiteral("records.%1 = excluded.%1 AND ").arg(QLatin1String(column));
    changed += QLatin1String("(records.user_note <> excluded.user_note OR records.user_fav <> excluded.user_fav)");
    return QStringLiteral("INSERT INTO records (%1) VALUES %2 ON CONFLICT (account_id, subject, machine, serial) "
                          "DO UPDATE SET que_id = excluded.que_id, row_type = excluded.row_type, "
                          "user_status = excluded.user_status, user_answer = excluded.user_answer, "
                          "user_timer = excluded.user_timer, user_note = excluded.user_note, "
                          "user_fav = excluded.user_fav, stored_at = excluded.stored_at WHERE %3")
        .arg(QLatin1String(kColumns), all.join(QStringLiteral(", ")), changed);
}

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

const QString& upsert(int rows)
{
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> made;
        for (int size : kChunkSizes)
            made.insert(size, upsertText(size));
        return made;
    }();
    return *texts.find(rows);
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

// A null text would bind as NULL, which the columns refuse.
QString text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

Storage::Outcome SqlStorage::storeRecords(qint64 account, const QString& subject, const QList<StoredRecord>& records,
                                          const QString& storedAt)
{
    Upload upload;
    upload.account = account;
    upload.subject = &subject;
    upload.storedAt = &storedAt;
    // One statement may not touch a key twice (PostgreSQL refuses it): a
    // key sent twice in one document keeps its last row, as if the rows
    // had been written one after the other.
    QHash<QPair<QString, qint64>, int> last;
    for (int i = 0; i < records.size(); ++i)
        last.insert(qMakePair(records.at(i).machine, records.at(i).serial), i);
    for (int i = 0; i < records.size(); ++i) {
        if (last.value(qMakePair(records.at(i).machine, records.at(i).serial)) == i)
            upload.rows << &records.at(i);
    }

    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    if (!isPostgres())
        return storeTogether(db, upload);
    QList<Upload*> one{&upload};
    writeUploads(db, one);
    return upload.outcome;
}

Storage::Outcome SqlStorage::storeTogether(QSqlDatabase& db, Upload& mine)
{
    // SQLite has one writer at a time. Uploads that arrive while one is
    // being written go together into the next transaction: one commit for
    // all of them, and no line of threads handing a lock on one by one
    // (each handing waits for the next thread to be scheduled, and
    // SQLite's own busy wait polls with sleeps of up to 100 ms).
    QMutexLocker lock(&m_writeMutex);
    m_waiting << &mine;
    while (!mine.finished) {
        if (m_writing) {
            m_written.wait(&m_writeMutex);
            continue;
        }
        m_writing = true;
        QList<Upload*> batch;
        batch.swap(m_waiting);
        lock.unlock();
        writeUploads(db, batch);
        lock.relock();
        for (Upload* upload : qAsConst(batch))
            upload->finished = true;
        m_writing = false;
        m_written.wakeAll();
    }
    return mine.outcome;
}

void SqlStorage::writeUploads(QSqlDatabase& db, const QList<Upload*>& uploads)
{
    // All or nothing: a failure leaves every upload of the transaction
    // unstored, and each client sends again.
    const auto fail = [&](Outcome outcome) {
        for (Upload* upload : uploads)
            upload->outcome = outcome;
    };
    if (!begin(db)) {
        dropConnection(db);
        return fail(Unavailable);
    }
    for (Upload* upload : uploads) {
        const Outcome beside = keepBeside(db, *upload);
        if (beside != Done) {
            rollback(db);
            dropConnection(db);
            return fail(beside);
        }
        QSqlQuery* kept = nullptr;
        int keptRows = 0;
        int count = 0;
        for (int from = 0; from < upload->rows.size(); from += count) {
            count = chunkRows(upload->rows.size() - from);
            // Kept by the connection: one statement per chunk size.
            if (count != keptRows) {
                kept = prepared(db, upsert(count));
                keptRows = count;
            }
            if (!kept) {
                rollback(db);
                dropConnection(db);
                return fail(Unavailable);
            }
            int at = 0;
            for (int i = from; i < from + count; ++i) {
                const StoredRecord& r = *upload->rows.at(i);
                for (const QVariant& value :
                     QVariantList{upload->account, *upload->subject, r.machine, r.serial, text(r.queId), text(r.type),
                                  text(r.userStatus), text(r.userAnswer), text(r.userTimer), text(r.userNote),
                                  text(r.userFav), *upload->storedAt})
                    kept->bindValue(at++, value);
            }
            if (!kept->exec()) {
                const Outcome outcome = failed(*kept);
                rollback(db);
                dropConnection(db);
                return fail(outcome);
            }
        }
    }
    if (!commit(db)) {
        rollback(db);
        dropConnection(db);
        return fail(Unavailable);
    }
    fail(Done);
}

Storage::Outcome SqlStorage::keepBeside(QSqlDatabase& db, Upload& upload)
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
    upload.beside.reserve(upload.rows.size());
    for (auto range = ranges.cbegin(); range != ranges.cend(); ++range) {
        QSqlQuery query(db);
        const Outcome found = runPrepared(db, query,
            QStringLiteral("SELECT serial, que_id, row_type, user_status, user_answer, user_timer FROM records "
                           "WHERE account_id = ? AND subject = ? AND machine = ? AND serial BETWEEN ? AND ?"),
            {upload.account, *upload.subject, text(range.key()), range->first, range->second});
        if (found != Done)
            return found;
        QHash<qint64, int> held;
        for (int i = 0; i < upload.rows.size(); ++i) {
            if (upload.rows.at(i)->machine == range.key())
                held.insert(upload.rows.at(i)->serial, i);
        }
        while (query.next()) {
            const int i = held.value(query.value(0).toLongLong(), -1);
            if (i < 0 || sameJournalRow(*upload.rows.at(i), query))
                continue;
            // Another journal sent this serial first (a second folder of
            // a program that names only the computer, a restored bank):
            // both rows are kept.
            StoredRecord moved = *upload.rows.at(i);
            moved.machine = besideKey(moved);
            upload.beside.push_back(moved);
            upload.rows[i] = &upload.beside.back();
        }
        query.finish();
    }
    if (!upload.beside.empty())
        qInfo() << "upload: kept" << upload.beside.size() << "rows beside those of another journal";
    return Done;
}

namespace {

// The columns of a record in the order recordOf() reads them.
#define KESTROVA_RECORD_COLUMNS "machine, serial, que_id, row_type, user_status, user_answer, user_timer, user_note, user_fav, stored_at"

StoredRecord recordOf(const QSqlQuery& query)
{
    StoredRecord r;
    r.machine = query.value(0).toString();
    r.serial = query.value(1).toLongLong();
    r.queId = query.value(2).toString();
    r.type = query.value(3).toString();
    r.userStatus = query.value(4).toString();
    r.userAnswer = query.value(5).toString();
    r.userTimer = query.value(6).toString();
    r.userNote = query.value(7).toString();
    r.userFav = query.value(8).toString();
    r.storedAt = query.value(9).toString();
    return r;
}

} // namespace

Storage::Outcome SqlStorage::records(qint64 account, const QString& subject, const QString& since,
                                     const QString& skipMachine, QList<StoredRecord>& out)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    // Empty texts for "no time" and "no machine": no time is after NULL.
    const Outcome found = runPrepared(db, query,
                              QStringLiteral("SELECT " KESTROVA_RECORD_COLUMNS " FROM records WHERE account_id = ? AND subject = ? "
                                             "AND stored_at > ? AND machine <> ? ORDER BY stored_at, machine, serial"),
                              {account, subject, text(since), text(skipMachine)});
    if (found != Done)
        return found;
    while (query.next())
        out << recordOf(query);
    query.finish();
    return Done;
}

Storage::Outcome SqlStorage::recordPage(qint64 account, const QString& subject, const QString& since,
                                        const QString& upTo, const QString& skipMachine, const StoredRecord& after,
                                        int limit, QList<StoredRecord>& out)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    // From where the last page ended, by the order's own key, which the
    // index holds in that order: each page is found at once, however far
    // into the account. (Given `since` as well, SQLite would scan from
    // there for every page.)
    const QString upper = upTo.isEmpty() ? QStringLiteral("~") : upTo;
    const Outcome found =
        after.storedAt.isEmpty()
            ? runPrepared(db, query,
                          QStringLiteral("SELECT " KESTROVA_RECORD_COLUMNS " FROM records WHERE account_id = ? AND subject = ? "
                                         "AND stored_at > ? AND stored_at <= ? AND machine <> ? "
                                         "ORDER BY stored_at, machine, serial LIMIT ?"),
                          {account, subject, text(since), upper, text(skipMachine), limit})
            : runPrepared(db, query,
                          QStringLiteral("SELECT " KESTROVA_RECORD_COLUMNS " FROM records WHERE account_id = ? AND subject = ? "
                                         "AND (stored_at, machine, serial) > (?, ?, ?) AND stored_at <= ? AND machine <> ? "
                                         "ORDER BY stored_at, machine, serial LIMIT ?"),
                          {account, subject, after.storedAt, after.machine, after.serial, upper, text(skipMachine), limit});
    if (found != Done)
        return found;
    while (query.next())
        out << recordOf(query);
    query.finish();
    return Done;
}

Storage::Outcome SqlStorage::lastStored(qint64 account, const QString& subject, QString& storedAt)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    const Outcome found = runPrepared(db, query,
                                      QStringLiteral("SELECT MAX(stored_at) FROM records WHERE account_id = ? AND subject = ?"),
                                      {account, subject});
    if (found != Done)
        return found;
    storedAt = query.next() ? query.value(0).toString() : QString();
    query.finish();
    return Done;
}

Storage::Outcome SqlStorage::setReadMark(qint64 account, const QString& subject, const QString& machine,
                                         const QString& mark)
{
    if (!isPostgres()) {
        // One server owns a SQLite file: the marks stay in its memory, and
        // a download does not wait for the writers' lock. After a restart
        // an upload without a mark answers with its own time.
        QMutexLocker lock(&m_mutex);
        m_marks.insert(markKey(account, subject, machine), mark);
        return Done;
    }
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    return runPrepared(db, query,
               QStringLiteral("INSERT INTO read_marks (account_id, subject, machine, read_to) VALUES (?, ?, ?, ?) "
                              "ON CONFLICT (account_id, subject, machine) DO UPDATE SET read_to = excluded.read_to"),
               {account, subject, text(machine), mark});
}

Storage::Outcome SqlStorage::readMark(qint64 account, const QString& subject, const QString& machine, QString& mark)
{
    if (!isPostgres()) {
        QMutexLocker lock(&m_mutex);
        const auto found = m_marks.constFind(markKey(account, subject, machine));
        if (found == m_marks.constEnd())
            return NotFound;
        mark = found.value();
        return Done;
    }
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    const Outcome found = runPrepared(db, query,
                                      QStringLiteral("SELECT read_to FROM read_marks WHERE account_id = ? AND subject = ? "
                                                     "AND machine = ?"),
                                      {account, subject, text(machine)});
    if (found != Done)
        return found;
    const bool known = query.next();
    if (known)
        mark = query.value(0).toString();
    query.finish();
    return known ? Done : NotFound;
}

Storage::Outcome SqlStorage::beginUpload(qint64 account, const QString& subject, QString& storedAt, qint64& ticket)
{
    if (!isPostgres()) {
        storedAt = m_clock.begin(ticket);
        return Done;
    }
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    // Committed on its own, before the upload's transaction begins: from
    // then on a download on any server keeps its mark before this upload.
    // Registrations left by a stopped server go with the next one.
    Outcome registered = runPrepared(db, query,
                             QStringLiteral("WITH stale AS (DELETE FROM uploads_in_flight WHERE account_id = ? AND subject = ? "
                                            "AND registered_at < " KESTROVA_PG_STALE ") "
                                            "INSERT INTO uploads_in_flight (account_id, subject, registered_at) "
                                            "VALUES (?, ?, " KESTROVA_PG_TIME("clock_timestamp()") ") RETURNING id"),
                             {account, text(subject), account, text(subject)});
    if (registered == Done && !query.next())
        registered = failed(query);
    if (registered != Done)
        return registered;
    ticket = query.value(0).toLongLong();
    query.finish();
    // Read once the registration has committed: a download that could not
    // see it took its snapshot before this, so before this time.
    if (runPrepared(db, query, QStringLiteral("SELECT " KESTROVA_PG_TIME("clock_timestamp()")), {}) != Done
        || !query.next()) {
        endUpload(ticket);
        return Unavailable;
    }
    storedAt = query.value(0).toString();
    query.finish();
    return Done;
}

void SqlStorage::endUpload(qint64 ticket)
{
    if (!isPostgres()) {
        m_clock.end(ticket);
        return;
    }
    // A registration that cannot be removed now goes stale in time.
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return;
    QSqlQuery query(db);
    runPrepared(db, query, QStringLiteral("DELETE FROM uploads_in_flight WHERE id = ?"), {ticket});
}

Storage::Outcome SqlStorage::readHorizon(qint64 account, const QString& subject, QString& horizon)
{
    if (!isPostgres()) {
        horizon = m_clock.horizon();
        return Done;
    }
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    // One statement in a transaction of its own, whose start comes before
    // its snapshot. The horizon is a millisecond before that start and
    // before the first registered upload. An upload this snapshot sees
    // registered and not yet stored stores at or after its registration;
    // one it does not see registered commits its registration after the
    // snapshot and only then takes its time. Either stores after the
    // horizon; every other upload of the subject is committed and read.
    const Outcome read =
        runPrepared(db, query,
            QStringLiteral("SELECT " KESTROVA_PG_TIME("LEAST(transaction_timestamp(), MIN(registered_at)::timestamp AT TIME ZONE "
                                                      "'UTC') - interval '1 millisecond'") " FROM uploads_in_flight "
                           "WHERE account_id = ? AND subject = ? AND registered_at >= " KESTROVA_PG_STALE),
            {account, text(subject)});
    if (read != Done)
        return read;
    if (!query.next() || query.value(0).toString().isEmpty())
        return failed(query);
    horizon = query.value(0).toString();
    query.finish();
    return Done;
}

Storage::Outcome SqlStorage::addFeedback(const QString& kind, const QString& content, const QString& detail,
                                         const QString& receivedAt)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    return run(db, query, QStringLiteral("INSERT INTO feedback (kind, content, detail, received_at) VALUES (?, ?, ?, ?)"),
               {kind, content, detail, receivedAt});
}

Storage::Outcome SqlStorage::addRelease(const QString& kind, const QString& version, qint64 versionMilli,
                                        const QString& sha256, const QString& releasedAt)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    const Outcome found = run(db, query, QStringLiteral("SELECT 1 FROM releases WHERE kind = ? AND version = ?"),
                              {kind, version});
    if (found != Done)
        return found;
    if (query.next())
        return Exists;
    query.finish();
    return run(db, query,
               QStringLiteral("INSERT INTO releases (kind, version, version_milli, sha256, released_at) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {kind, version, versionMilli, sha256, releasedAt});
}

Storage::Outcome SqlStorage::latestRelease(const QString& kind, QString& version)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const Outcome found = run(
        db, query, QStringLiteral("SELECT version FROM releases WHERE kind = ? ORDER BY version_milli DESC, id DESC"),
        {kind});
    if (found != Done)
        return found;
    if (!query.next())
        return NotFound;
    version = query.value(0).toString();
    return Done;
}

Storage::Outcome SqlStorage::feedbackEntries(const QString& kind, const QString& since, QList<StoredFeedback>& out)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A null text would bind as NULL, which no time is after.
    const Outcome found = run(db, query,
                              QStringLiteral("SELECT id, kind, content, detail, received_at FROM feedback "
                                             "WHERE kind = ? AND received_at >= ? ORDER BY received_at DESC, id DESC"),
                              {kind, text(since)});
    if (found != Done)
        return found;
    while (query.next()) {
        StoredFeedback f;
        f.id = query.value(0).toLongLong();
        f.kind = query.value(1).toString();
        f.content = query.value(2).toString();
        f.detail = query.value(3).toString();
        f.receivedAt = query.value(4).toString();
        out << f;
    }
    return Done;
}

Storage::Outcome SqlStorage::addSubject(const PublishedSubject& s)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    const Outcome found = run(db, query, QStringLiteral("SELECT 1 FROM subjects WHERE code = ?"), {s.code});
    if (found != Done)
        return found;
    if (query.next())
        return Exists;
    query.finish();
    return run(db, query,
               QStringLiteral("INSERT INTO subjects (code, category, sub_category, name, goods, isn, published_at, "
                              "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {text(s.code), text(s.category), text(s.subCategory), text(s.name), text(s.goods), text(s.isn),
                text(s.publishedAt), text(s.updatedAt)});
}

Storage::Outcome SqlStorage::updateSubject(const PublishedSubject& s)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    const Outcome updated =
        run(db, query, QStringLiteral("UPDATE subjects SET goods = ?, isn = ?, updated_at = ? WHERE code = ?"),
            {text(s.goods), text(s.isn), text(s.updatedAt), text(s.code)});
    if (updated != Done)
        return updated;
    return query.numRowsAffected() < 1 ? NotFound : Done;
}

Storage::Outcome SqlStorage::removeSubject(const QString& code)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    const Outcome removed = run(db, query, QStringLiteral("DELETE FROM subjects WHERE code = ?"), {code});
    if (removed != Done)
        return removed;
    return query.numRowsAffected() < 1 ? NotFound : Done;
}

Storage::Outcome SqlStorage::subjects(QList<PublishedSubject>& out)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT code, category, sub_category, name, goods, isn, published_at, updated_at "
                                   "FROM subjects ORDER BY id"))) {
        dropConnection(db);
        return failed(query);
    }
    while (query.next()) {
        PublishedSubject s;
        s.code = query.value(0).toString();
        s.category = query.value(1).toString();
        s.subCategory = query.value(2).toString();
        s.name = query.value(3).toString();
        s.goods = query.value(4).toString();
        s.isn = query.value(5).toString();
        s.publishedAt = query.value(6).toString();
        s.updatedAt = query.value(7).toString();
        out << s;
    }
    return Done;
}

Storage::Outcome SqlStorage::recordInstall(const StoredInstall& install, const QString& seenAt)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    // One statement: two reports of one machine at the same moment still
    // make one row.
    return run(db, query,
               QStringLiteral("INSERT INTO installs (machine, goods, isn, install_type, dls_id, first_seen, last_seen) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (machine, goods, isn) DO UPDATE SET "
                              "install_type = excluded.install_type, dls_id = excluded.dls_id, "
                              "last_seen = excluded.last_seen"),
               {text(install.machine), text(install.goods), text(install.isn), install.installType, install.dlsId,
                seenAt, seenAt});
}

Storage::Outcome SqlStorage::installs(const QString& since, QList<StoredInstall>& out)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const Outcome found = run(db, query,
                              QStringLiteral("SELECT machine, goods, isn, install_type, dls_id, first_seen, last_seen "
                                             "FROM installs WHERE last_seen >= ? "
                                             "ORDER BY last_seen DESC, machine, goods, isn"),
                              {text(since)});
    if (found != Done)
        return found;
    while (query.next()) {
        StoredInstall i;
        i.machine = query.value(0).toString();
        i.goods = query.value(1).toString();
        i.isn = query.value(2).toString();
        i.installType = query.value(3).toInt();
        i.dlsId = query.value(4).toInt();
        i.firstSeen = query.value(5).toString();
        i.lastSeen = query.value(6).toString();
        out << i;
    }
    return Done;
}

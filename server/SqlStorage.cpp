#include "SqlStorage.h"

#include "StorageMigrations.h"

#include <QDebug>
#include <QDir>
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
    // Opened again at this thread's next call.
    if (db.isValid())
        db.close();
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
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"))) {
        *error = QStringLiteral("无法建立数据库结构：") + query.lastError().text();
        return false;
    }
    // Two servers starting together on one database: the transaction and
    // the version check keep each step applied once.
    const QStringList steps = StorageMigrations::steps(isPostgres());
    if (!begin(db)) {
        *error = QStringLiteral("无法开始数据库事务");
        return false;
    }
    if (isPostgres())
        query.exec(QStringLiteral("LOCK TABLE schema_version IN EXCLUSIVE MODE"));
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
    query.prepare(QStringLiteral("UPDATE accounts SET password_hash = ? WHERE phone = ?"));
    query.addBindValue(QString::fromLatin1(passwordHash));
    query.addBindValue(phone);
    if (!query.exec()) {
        dropConnection(db);
        return failed(query);
    }
    if (query.numRowsAffected() < 1)
        return NotFound;
    // A new password ends every session of the old one.
    query.prepare(QStringLiteral("DELETE FROM tokens WHERE account_id IN (SELECT id FROM accounts WHERE phone = ?)"));
    query.addBindValue(phone);
    return query.exec() ? Done : failed(query);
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
                                  "DELETE FROM accounts WHERE id = ?"}) {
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
    query.prepare(QStringLiteral("SELECT id, password_hash FROM accounts WHERE phone = ?"));
    query.addBindValue(phone);
    if (!query.exec()) {
        dropConnection(db);
        return failed(query);
    }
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
    query.prepare(QStringLiteral("INSERT INTO tokens (token_hash, account_id, expires_at) VALUES (?, ?, ?)"));
    query.addBindValue(QString::fromLatin1(tokenHash));
    query.addBindValue(account);
    query.addBindValue(expiresUtc.toString(Qt::ISODateWithMs));
    if (!query.exec()) {
        dropConnection(db);
        return failed(query);
    }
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
    query.prepare(QStringLiteral("SELECT a.id, a.phone FROM tokens t JOIN accounts a ON a.id = t.account_id "
                                 "WHERE t.token_hash = ? AND t.expires_at > ?"));
    query.addBindValue(QString::fromLatin1(tokenHash));
    query.addBindValue(nowUtc.toString(Qt::ISODateWithMs));
    if (!query.exec()) {
        dropConnection(db);
        return failed(query);
    }
    if (!query.next())
        return NotFound;
    account = query.value(0).toLongLong();
    phone = query.value(1).toString();
    return Done;
}

Storage::Outcome SqlStorage::storeRecords(qint64 account, const QString& subject, const QList<StoredRecord>& records,
                                          const QString& storedAt)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    if (!begin(db)) {
        dropConnection(db);
        return Unavailable;
    }
    QSqlQuery find(db);
    QSqlQuery write(db);
    find.prepare(QStringLiteral("SELECT que_id, row_type, user_status, user_answer, user_timer, user_note, user_fav "
                                "FROM records WHERE account_id = ? AND subject = ? AND machine = ? AND serial = ?"));
    for (const StoredRecord& r : records) {
        find.addBindValue(account);
        find.addBindValue(subject);
        find.addBindValue(r.machine);
        find.addBindValue(r.serial);
        if (!find.exec()) {
            rollback(db);
            dropConnection(db);
            return failed(find);
        }
        QStringList values{r.queId, r.type, r.userStatus, r.userAnswer, r.userTimer, r.userNote, r.userFav};
        for (QString& v : values) {
            if (v.isNull())
                v = QStringLiteral("");   // a null text would bind as NULL
        }
        if (find.next()) {
            QStringList kept;
            for (int i = 0; i < 7; ++i)
                kept << find.value(i).toString();
            find.finish();
            if (kept == values)
                continue;   // sent again: the first time stands
            write.prepare(QStringLiteral("UPDATE records SET que_id = ?, row_type = ?, user_status = ?, user_answer = ?, "
                                         "user_timer = ?, user_note = ?, user_fav = ?, stored_at = ? "
                                         "WHERE account_id = ? AND subject = ? AND machine = ? AND serial = ?"));
            for (const QString& v : values)
                write.addBindValue(v);
            write.addBindValue(storedAt);
        } else {
            find.finish();
            write.prepare(QStringLiteral("INSERT INTO records (que_id, row_type, user_status, user_answer, user_timer, "
                                         "user_note, user_fav, stored_at, account_id, subject, machine, serial) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (const QString& v : values)
                write.addBindValue(v);
            write.addBindValue(storedAt);
        }
        write.addBindValue(account);
        write.addBindValue(subject);
        write.addBindValue(r.machine);
        write.addBindValue(r.serial);
        if (!write.exec()) {
            rollback(db);
            dropConnection(db);
            return failed(write);
        }
    }
    if (!commit(db)) {
        rollback(db);
        dropConnection(db);
        return Unavailable;
    }
    return Done;
}

Storage::Outcome SqlStorage::records(qint64 account, const QString& subject, const QString& since,
                                     QList<StoredRecord>& out)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT machine, serial, que_id, row_type, user_status, user_answer, user_timer, "
                                 "user_note, user_fav FROM records WHERE account_id = ? AND subject = ? AND stored_at > ? "
                                 "ORDER BY stored_at, machine, serial"));
    query.addBindValue(account);
    query.addBindValue(subject);
    // A null text would bind as NULL, which no time is after.
    query.addBindValue(since.isNull() ? QStringLiteral("") : since);
    if (!query.exec()) {
        dropConnection(db);
        return failed(query);
    }
    while (query.next()) {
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
        out << r;
    }
    return Done;
}

Storage::Outcome SqlStorage::addFeedback(const QString& kind, const QString& content, const QString& detail,
                                         const QString& receivedAt)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO feedback (kind, content, detail, received_at) VALUES (?, ?, ?, ?)"));
    query.addBindValue(kind);
    query.addBindValue(content);
    query.addBindValue(detail);
    query.addBindValue(receivedAt);
    if (!query.exec()) {
        dropConnection(db);
        return failed(query);
    }
    return Done;
}

Storage::Outcome SqlStorage::addRelease(const QString& kind, const QString& version, qint64 versionMilli,
                                        const QString& sha256, const QString& releasedAt)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM releases WHERE kind = ? AND version = ?"));
    query.addBindValue(kind);
    query.addBindValue(version);
    if (!query.exec()) {
        dropConnection(db);
        return failed(query);
    }
    if (query.next())
        return Exists;
    query.finish();
    query.prepare(QStringLiteral("INSERT INTO releases (kind, version, version_milli, sha256, released_at) "
                                 "VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(kind);
    query.addBindValue(version);
    query.addBindValue(versionMilli);
    query.addBindValue(sha256);
    query.addBindValue(releasedAt);
    if (!query.exec()) {
        dropConnection(db);
        return failed(query);
    }
    return Done;
}

Storage::Outcome SqlStorage::latestRelease(const QString& kind, QString& version)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT version FROM releases WHERE kind = ? ORDER BY version_milli DESC, id DESC"));
    query.addBindValue(kind);
    if (!query.exec()) {
        dropConnection(db);
        return failed(query);
    }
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
    query.prepare(QStringLiteral("SELECT id, kind, content, detail, received_at FROM feedback "
                                 "WHERE kind = ? AND received_at >= ? ORDER BY received_at DESC, id DESC"));
    query.addBindValue(kind);
    // A null text would bind as NULL, which no time is after.
    query.addBindValue(since.isNull() ? QStringLiteral("") : since);
    if (!query.exec()) {
        dropConnection(db);
        return failed(query);
    }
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
    query.prepare(QStringLiteral("SELECT 1 FROM subjects WHERE code = ?"));
    query.addBindValue(s.code);
    if (!query.exec()) {
        dropConnection(db);
        return failed(query);
    }
    if (query.next())
        return Exists;
    query.finish();
    query.prepare(QStringLiteral("INSERT INTO subjects (code, category, sub_category, name, goods, isn, published_at, "
                                 "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QString& v : {s.code, s.category, s.subCategory, s.name, s.goods, s.isn, s.publishedAt, s.updatedAt})
        query.addBindValue(v.isNull() ? QStringLiteral("") : v);
    if (!query.exec()) {
        dropConnection(db);
        return failed(query);
    }
    return Done;
}

Storage::Outcome SqlStorage::updateSubject(const PublishedSubject& s)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE subjects SET goods = ?, isn = ?, updated_at = ? WHERE code = ?"));
    for (const QString& v : {s.goods, s.isn, s.updatedAt, s.code})
        query.addBindValue(v.isNull() ? QStringLiteral("") : v);
    if (!query.exec()) {
        dropConnection(db);
        return failed(query);
    }
    return query.numRowsAffected() < 1 ? NotFound : Done;
}

Storage::Outcome SqlStorage::removeSubject(const QString& code)
{
    QSqlDatabase db = connection();
    if (!db.isOpen())
        return Unavailable;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM subjects WHERE code = ?"));
    query.addBindValue(code);
    if (!query.exec()) {
        dropConnection(db);
        return failed(query);
    }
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

#include "SqlRunner.h"

#include <QAtomicInt>
#include <QDebug>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

QAtomicInt g_runnerSerial;

void logFailure(const QSqlError& error)
{
    // The statement's text is ours; its values never reach the log, nor
    // does a database's DETAIL line, which may quote them.
    QString text = error.text();
    text = text.left(text.indexOf(QLatin1String("DETAIL"))).section(QLatin1Char('\n'), 0, 0);
    qWarning().noquote() << "storage:" << text;
}

} // namespace

struct SqlRunner::Connection
{
    QSqlDatabase db;
    // A busy server runs the same few statements over and over: PostgreSQL
    // would otherwise prepare, plan and deallocate each one in three round
    // trips, and SQLite compile it each time.
    QHash<QString, QSqlQuery*> statements;
    bool inTransaction = false;
    // A statement of the transaction underway succeeded: from then on the
    // transaction is never run again, as its work may have read or kept
    // what that statement gave.
    bool ranInTransaction = false;
    // A statement of the transaction underway failed.
    bool broken = false;
};

namespace {

// A statement that writes: it needs the writer's turn outside a
// transaction.
bool writes(const QString& statement)
{
    static const char* const kWriting[] = {"INSERT", "UPDATE", "DELETE", "REPLACE", "CREATE", "DROP", "ALTER"};
    int first = 0;
    while (first < statement.size() && statement.at(first).isSpace())
        ++first;
    const QStringRef start = statement.midRef(first, 8);
    for (const char* word : kWriting)
        if (start.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// The dialect's write turn for as long as it lives, when asked for.
class WriteTurn
{
public:
    WriteTurn(SqlDialect& dialect, bool take) : m_dialect(take ? &dialect : nullptr)
    {
        if (m_dialect)
            m_dialect->takeWriteTurn();
    }
    ~WriteTurn()
    {
        if (m_dialect)
            m_dialect->endWriteTurn();
    }
    WriteTurn(const WriteTurn&) = delete;
    WriteTurn& operator=(const WriteTurn&) = delete;

private:
    SqlDialect* m_dialect;
};

} // namespace

SqlRunner::SqlRunner(const QString& dataDir, const QString& databaseUrl)
    : m_dialect(SqlDialect::choose(dataDir, databaseUrl)),
      m_prefix(QStringLiteral("kestrova-server-%1-").arg(g_runnerSerial.fetchAndAddRelaxed(1)))
{
}

SqlRunner::~SqlRunner()
{
    // No write may still be using a connection below.
    m_dialect->endWrites();
    QMutexLocker lock(&m_mutex);
    // Statements go before their connections.
    QStringList names;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        qDeleteAll(it.value()->statements);
        delete it.value();
        names << it.key();
    }
    m_connections.clear();
    for (const QString& name : qAsConst(names))
        QSqlDatabase::removeDatabase(name);
}

QString SqlRunner::text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

SqlRunner::Connection* SqlRunner::connection()
{
    const QString name = m_prefix + QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    QMutexLocker lock(&m_mutex);
    Connection*& kept = m_connections[name];
    if (!kept) {
        kept = new Connection;
        kept->db = m_dialect->addConnection(name);
    }
    Connection* mine = kept;
    lock.unlock();
    if (!mine->db.isOpen()) {
        if (!mine->db.open()) {
            qWarning().noquote() << "storage: cannot open the database:" << mine->db.lastError().text();
            return nullptr;
        }
        m_dialect->opened(mine->db);
    }
    return mine;
}

void SqlRunner::drop(Connection& connection)
{
    qDeleteAll(connection.statements);
    connection.statements.clear();
    connection.broken = false;
    if (connection.db.isValid())
        connection.db.close();
}

bool SqlRunner::lost(Connection& connection, const QSqlError& error)
{
    // A statement that is wrong fails on a sound connection; one sent on a
    // connection the database has closed (it restarted, or dropped idle
    // sessions) fails however right it is, and so does this probe.
    bool gone = error.type() == QSqlError::ConnectionError || !connection.db.isOpen();
    if (!gone) {
        QSqlQuery probe(connection.db);
        gone = !probe.exec(QStringLiteral("SELECT 1"));
    }
    if (gone)
        qWarning() << "storage: the connection to the database was lost; opening it again";
    return gone;
}

SqlRunner::Outcome SqlRunner::run(const QString& statement, const QVariantList& values,
                                  const std::function<Outcome(QSqlQuery&)>& read)
{
    return run(statement, [&values](QSqlQuery& query) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
    }, read);
}

SqlRunner::Outcome SqlRunner::run(const QString& statement, const Binder& bind,
                                  const std::function<Outcome(QSqlQuery&)>& read)
{
    // Outside a transaction, a statement that failed on a lost connection
    // runs once more on a new one: after a restart every worker's first
    // statement meets the connection the database closed, which it never
    // reached. Within a transaction, the transaction decides.
    for (int attempt = 0;; ++attempt) {
        Connection* c = connection();
        if (!c || c->broken)
            return Unavailable;
        const WriteTurn turn(*m_dialect, !c->inTransaction && writes(statement));
        QSqlQuery*& query = c->statements[statement];
        bool ran = false;
        if (!query) {
            query = new QSqlQuery(c->db);
            query->setForwardOnly(true);
            ran = query->prepare(statement);
        } else {
            ran = true;
        }
        if (ran) {
            bind(*query);
            ran = query->exec();
        }
        if (!ran) {
            const QSqlError error = query->lastError();
            logFailure(error);
            // A statement that failed may have broken the connection; within
            // a transaction it is dropped once the transaction is rolled back.
            if (c->inTransaction) {
                c->broken = true;
                return Unavailable;
            }
            const bool again = attempt == 0 && lost(*c, error);
            drop(*c);
            if (again)
                continue;
            return Unavailable;
        }
        if (c->inTransaction)
            c->ranInTransaction = true;
        const Outcome outcome = read ? read(*query) : Done;
        query->finish();
        return outcome;
    }
}

SqlRunner::Outcome SqlRunner::exec(const QString& statement, const QVariantList& values, int* affected)
{
    return run(statement, values, [affected](QSqlQuery& query) {
        if (affected)
            *affected = query.numRowsAffected();
        return Done;
    });
}

SqlRunner::Outcome SqlRunner::execBinding(const QString& statement, const Binder& bind)
{
    return run(statement, bind, [](QSqlQuery&) { return Done; });
}

SqlRunner::Outcome SqlRunner::select(const QString& statement, const QVariantList& values, const RowReader& read)
{
    return run(statement, values, [&read](QSqlQuery& query) {
        while (query.next()) {
            if (read)
                read(query);
        }
        return Done;
    });
}

SqlRunner::Outcome SqlRunner::selectOne(const QString& statement, const QVariantList& values, const RowReader& read)
{
    return run(statement, values, [&read](QSqlQuery& query) {
        if (!query.next())
            return NotFound;
        if (read)
            read(query);
        return Done;
    });
}

SqlRunner::Outcome SqlRunner::transaction(const std::function<Outcome()>& work)
{
    // A transaction that could not begin, or whose first statement failed,
    // on a lost connection runs once more, whole, on a new one: nothing of
    // it took effect, and its work has seen no row yet.
    for (int attempt = 0;; ++attempt) {
        Connection* c = connection();
        if (!c)
            return Unavailable;
        if (c->inTransaction)
            return work();
        const WriteTurn turn(*m_dialect, true);
        if (!m_dialect->begin(c->db)) {
            const QSqlError error = c->db.lastError();
            logFailure(error);
            const bool again = attempt == 0 && lost(*c, error);
            drop(*c);
            if (again)
                continue;
            return Unavailable;
        }
        c->inTransaction = true;
        c->ranInTransaction = false;
        const Outcome outcome = work();
        c->inTransaction = false;
        if (c->broken) {
            m_dialect->rollback(c->db);
            const bool again = attempt == 0 && !c->ranInTransaction && lost(*c, QSqlError());
            drop(*c);
            if (again)
                continue;
            return outcome == Done ? Unavailable : outcome;
        }
        if (outcome != Done) {
            m_dialect->rollback(c->db);
            return outcome;
        }
        if (!m_dialect->commit(c->db)) {
            m_dialect->rollback(c->db);
            drop(*c);
            return Unavailable;
        }
        return Done;
    }
}

bool SqlRunner::open(QString* error)
{
    if (!m_dialect->prepare(error))
        return false;
    Connection* c = connection();
    if (!c) {
        *error = m_dialect->unreachable();
        return false;
    }
    return migrate(c->db, error);
}

bool SqlRunner::migrate(QSqlDatabase& db, QString* error)
{
    QSqlQuery query(db);
    // Servers starting together on one database take the steps one at a
    // time, from before the version table may exist to the commit.
    const QList<QStringList> steps = m_dialect->migrationSteps();
    if (!m_dialect->begin(db)) {
        *error = QStringLiteral("无法开始数据库事务");
        return false;
    }
    if (!m_dialect->lockSchema(query)) {
        const QString why = query.lastError().text();
        m_dialect->rollback(db);
        *error = QStringLiteral("无法锁定数据库结构：") + why;
        return false;
    }
    query.prepare(m_dialect->tableCount());
    query.addBindValue(QStringLiteral("schema_version"));
    const bool counted = query.exec() && query.next();
    const bool versioned = counted && query.value(0).toInt() > 0;
    if (!counted
        || (!versioned && !query.exec(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)")))) {
        const QString why = query.lastError().text();
        m_dialect->rollback(db);
        *error = QStringLiteral("无法建立数据库结构：") + why;
        return false;
    }
    int version = 0;
    if (query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) && query.next())
        version = query.value(0).toInt();
    if (version > steps.size()) {
        m_dialect->rollback(db);
        *error = QStringLiteral("数据库结构版本 %1 比本程序新").arg(version);
        return false;
    }
    for (int i = version; i < steps.size(); ++i) {
        for (const QString& statement : steps.at(i)) {
            if (statement.trimmed().isEmpty())
                continue;
            if (!query.exec(statement)) {
                const QString why = query.lastError().text();
                m_dialect->rollback(db);
                *error = QStringLiteral("数据库结构第 %1 步失败：%2").arg(i + 1).arg(why);
                return false;
            }
        }
        query.prepare(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
        query.addBindValue(i + 1);
        if (!query.exec()) {
            m_dialect->rollback(db);
            *error = QStringLiteral("无法记录数据库结构版本");
            return false;
        }
    }
    if (!m_dialect->commit(db)) {
        *error = QStringLiteral("无法提交数据库结构");
        return false;
    }
    return true;
}

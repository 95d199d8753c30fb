#include "VSQLiteCipherDriver.h"

#include "CipherVfs.h"
#include "ConfigFile.h"
#include "DeclaredFieldType.h"
#include "VSQLiteCipherResult.h"

#include <QList>
#include <QMutex>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "EngineMessage.h"

#include <sqlite3.h>

namespace {

const int kDefaultBusyTimeout = 5000;

} // namespace

struct VSQLiteCipherDriver::Private
{
    sqlite3* access = nullptr;
    mutable QMutex resultsLock;
    mutable QList<VSQLiteCipherResult*> results;
};

VSQLiteCipherDriver::VSQLiteCipherDriver(QObject* parent)
    : QSqlDriver(parent), d(new Private)
{
    qRegisterMetaType<sqlite3*>("sqlite3*");
}

VSQLiteCipherDriver::VSQLiteCipherDriver(sqlite3* connection, QObject* parent)
    : QSqlDriver(parent), d(new Private)
{
    qRegisterMetaType<sqlite3*>("sqlite3*");
    d->access = connection;
    setOpen(true);
    setOpenError(false);
}

VSQLiteCipherDriver::~VSQLiteCipherDriver()
{
    // QSqlDatabase closes before it deletes; a driver deleted open would
    // otherwise leak its engine connection.
    if (isOpen())
        close();
}

sqlite3* VSQLiteCipherDriver::connection() const
{
    return d->access;
}

void VSQLiteCipherDriver::addResult(VSQLiteCipherResult* result) const
{
    QMutexLocker locker(&d->resultsLock);
    d->results.append(result);
}

void VSQLiteCipherDriver::removeResult(VSQLiteCipherResult* result) const
{
    QMutexLocker locker(&d->resultsLock);
    d->results.removeOne(result);
}

bool VSQLiteCipherDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case Transactions:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LastInsertId:
    case SimpleLocking:
    case LowPrecisionNumbers:
    case FinishQuery:
        return true;
    case QuerySize:
    case NamedPlaceholders:
    case BatchOperations:
    case EventNotifications:
    case MultipleResultSets:
        return false;
    default:
        return false;
    }
}

bool VSQLiteCipherDriver::open(const QString& db, const QString& /*user*/, const QString& password,
                               const QString& /*host*/, int /*port*/, const QString& connectOptions)
{
    if (isOpen())
        close();
    if (db.isEmpty())
        return false;

    int timeout = kDefaultBusyTimeout;
    bool readOnly = false;
    bool sharedCache = false;
    const QString options = QString(connectOptions).remove(QLatin1Char(' '));
    const QStringList pieces = options.split(QLatin1Char(';'));
    const QLatin1String busyPrefix("QSQLITE_BUSY_TIMEOUT=");
    for (const QString& piece : pieces) {
        if (piece.startsWith(busyPrefix)) {
            bool ok = false;
            const int value = piece.mid(busyPrefix.size()).toInt(&ok);
            if (ok)
                timeout = value;
        } else if (piece == QLatin1String("QSQLITE_OPEN_READONLY")) {
            readOnly = true;
        } else if (piece == QLatin1String("QSQLITE_ENABLE_SHARED_CACHE")) {
            sharedCache = true;
        }
    }
    // Serialized mode: the one connection is shared between threads.
    // URI names let an attached bank carry its own key.
    const int flags = SQLITE_OPEN_URI | (readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));

    sqlite3_enable_shared_cache(sharedCache);

    sqlite3* handle = nullptr;
    int rc = CipherVfs::registerVfs();
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(db.toUtf8().constData(), &handle, flags, CipherVfs::name());
    if (rc != SQLITE_OK) {
        const QString message = handle ? engineMessage(handle) : QString::fromUtf8(sqlite3_errstr(rc));
        setLastError(QSqlError(tr("Error opening database"), message, QSqlError::ConnectionError,
                               QString::number(-1)));
        setOpenError(true);
        // The handle that comes back with a failure still holds memory.
        if (handle)
            sqlite3_close(handle);
        return false;
    }

    sqlite3_busy_timeout(handle, timeout);
    d->access = handle;
    setOpen(true);
    setOpenError(false);

    if (!password.isEmpty()) {
        // Any password selects the bank key; the password's own text is not it.
        const QByteArray key = ConfigFile::value(QStringLiteral("Data/DBKey")).toUtf8();
        if (key.isEmpty())
            qWarning("Config.ini has no [Data] DBKey; the bank is opened without a key");
        // The layer also keeps this connection's temporary files in memory.
        CipherVfs::key(handle, key.constData(), key.size());
    }
    // Room for a whole large bank: the home page's counts read every question
    // row, and with the default cache each count deciphers the table again.
    // A limit, not an allocation: pages are held only once read, so a bank
    // of a few MB never holds more than its own size.
    // After keying: the pragma reads the schema. A wrong key fails here
    // silently and again, reported, at the first statement.
    sqlite3_exec(handle, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    return true;
}

void VSQLiteCipherDriver::close()
{
    if (!isOpen())
        return;
    {
        QMutexLocker locker(&d->resultsLock);
        for (VSQLiteCipherResult* result : qAsConst(d->results))
            result->finalize();
    }
    if (d->access && sqlite3_close(d->access) != SQLITE_OK) {
        setLastError(QSqlError(tr("Error closing database"), engineMessage(d->access),
                               QSqlError::ConnectionError, QString::number(-1)));
        // Closes once whatever still holds it lets go.
        sqlite3_close_v2(d->access);
    }
    d->access = nullptr;
    setOpen(false);
    setOpenError(false);
}

QSqlResult* VSQLiteCipherDriver::createResult() const
{
    return new VSQLiteCipherResult(this);
}

bool VSQLiteCipherDriver::runTransactionStatement(const QString& statement, const char* failureText)
{
    if (!isOpen() || isOpenError())
        return false;
    QSqlQuery query(createResult());
    if (!query.exec(statement)) {
        setLastError(QSqlError(tr(failureText), query.lastError().databaseText(),
                               QSqlError::TransactionError));
        return false;
    }
    return true;
}

bool VSQLiteCipherDriver::beginTransaction()
{
    return runTransactionStatement(QStringLiteral("BEGIN"), QT_TR_NOOP("Unable to begin transaction"));
}

bool VSQLiteCipherDriver::commitTransaction()
{
    return runTransactionStatement(QStringLiteral("COMMIT"), QT_TR_NOOP("Unable to commit transaction"));
}

bool VSQLiteCipherDriver::rollbackTransaction()
{
    // A full disk, an I/O error or an interrupt can make the engine roll the
    // whole transaction back itself: nothing is left to roll back, and a
    // ROLLBACK would only replace the real error with its own.
    if (d->access && isOpen() && sqlite3_get_autocommit(d->access))
        return true;
    return runTransactionStatement(QStringLiteral("ROLLBACK"), QT_TR_NOOP("Unable to rollback transaction"));
}

QStringList VSQLiteCipherDriver::tables(QSql::TableType type) const
{
    QStringList names;
    if (!isOpen())
        return names;
    QString where;
    if ((type & QSql::Tables) && (type & QSql::Views))
        where = QStringLiteral("type='table' OR type='view'");
    else if (type & QSql::Tables)
        where = QStringLiteral("type='table'");
    else if (type & QSql::Views)
        where = QStringLiteral("type='view'");

    if (!where.isEmpty()) {
        QSqlQuery query(createResult());
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE %1 "
                                      "UNION ALL SELECT name FROM sqlite_temp_master WHERE %1")
                           .arg(where))) {
            while (query.next())
                names.append(query.value(0).toString());
        }
    }
    if (type & QSql::SystemTables)
        names.append(QStringLiteral("sqlite_master"));
    return names;
}

namespace {

QSqlIndex tableInfo(const VSQLiteCipherDriver* driver, QSqlQuery& query, const QString& name,
                    bool primaryOnly)
{
    QString table = name;
    QString schema;
    const int dot = table.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        schema = table.left(dot) + QLatin1Char('.');
        table = table.mid(dot + 1);
    }
    query.setForwardOnly(true);
    query.exec(QStringLiteral("PRAGMA ") + schema + QStringLiteral("table_info (")
               + driver->escapeIdentifier(table, QSqlDriver::TableName) + QLatin1Char(')'));
    QSqlIndex index;
    while (query.next()) {
        const bool primary = query.value(5).toInt() != 0;
        if (primaryOnly && !primary)
            continue;
        const QString declared = query.value(2).toString();
        QSqlField field(query.value(1).toString(), declaredFieldType(declared), table);
        if (primary && declared.toLower() == QLatin1String("integer"))
            field.setAutoValue(true);
        field.setRequired(query.value(3).toInt() != 0);
        field.setDefaultValue(query.value(4));
        index.append(field);
    }
    return index;
}

} // namespace

QSqlIndex VSQLiteCipherDriver::primaryIndex(const QString& tableName) const
{
    if (!isOpen())
        return QSqlIndex();
    QString table = tableName;
    if (isIdentifierEscaped(table, TableName))
        table = stripDelimiters(table, TableName);
    QSqlQuery query(createResult());
    return tableInfo(this, query, table, true);
}

QSqlRecord VSQLiteCipherDriver::record(const QString& tableName) const
{
    if (!isOpen())
        return QSqlRecord();
    QString table = tableName;
    if (isIdentifierEscaped(table, TableName))
        table = stripDelimiters(table, TableName);
    QSqlQuery query(createResult());
    return tableInfo(this, query, table, false);
}

QString VSQLiteCipherDriver::escapeIdentifier(const QString& identifier, IdentifierType) const
{
    QString res = identifier;
    if (!identifier.isEmpty() && !identifier.startsWith(QLatin1Char('"'))
        && !identifier.endsWith(QLatin1Char('"'))) {
        res.replace(QLatin1Char('"'), QLatin1String("\"\""));
        res.prepend(QLatin1Char('"')).append(QLatin1Char('"'));
        res.replace(QLatin1Char('.'), QLatin1String("\".\""));
    }
    return res;
}

QVariant VSQLiteCipherDriver::handle() const
{
    return QVariant::fromValue(d->access);
}

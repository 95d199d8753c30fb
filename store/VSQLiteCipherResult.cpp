#include "VSQLiteCipherResult.h"

#include "CipherVfs.h"
#include "DeclaredFieldType.h"
#include "VSQLiteCipherDriver.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include "EngineMessage.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

// Uses the context of Qt's own SQLite driver, so translations made for that driver's messages fit
// these too.
QString tr(const char* text)
{
    return QCoreApplication::translate("QSQLiteResult", text);
}


// The message is read from the connection as it stands, so call this before another engine call
// can replace it.
QSqlError makeError(const char* text, sqlite3* db, QSqlError::ErrorType type, int code)
{
    return QSqlError(tr(text), engineMessage(db), type, QString::number(code));
}

// Stands in for columns with no declared type, such as count(*). A NULL value lands in the default
// branch and gives Invalid.
QVariant::Type storageType(int storageClass)
{
    switch (storageClass) {
    case SQLITE_INTEGER:
        return QVariant::Int;
    case SQLITE_FLOAT:
        return QVariant::Double;
    case SQLITE_BLOB:
        return QVariant::ByteArray;
    case SQLITE_TEXT:
        return QVariant::String;
    default:
        return QVariant::Invalid;
    }
}

// "PRAGMA [schema.]rekey = 'text'" and "hexrekey", with the value also in
// parentheses. The rekey runs in the cipher layer, not in the engine.
struct RekeyRequest
{
    bool matched = false;
    // Matters only together with matched: false there means the hex key could not be read, and
    // prepare() refuses the statement.
    bool valid = false;
    QByteArray schema;
    QByteArray key;
};

// Strips one pair of matching quotes and halves the doubled ones inside: 'a''b' becomes a'b. Text
// without such a pair comes back unchanged.
QString unquote(const QString& value)
{
    if (value.size() >= 2) {
        const QChar q = value.at(0);
        if ((q == QLatin1Char('\'') || q == QLatin1Char('"')) && value.endsWith(q)) {
            QString inner = value.mid(1, value.size() - 2);
            inner.replace(QString(2, q), QString(q));
            return inner;
        }
    }
    return value;
}

RekeyRequest parseRekey(const QString& query)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*PRAGMA\\s+(?:(\\w+)\\s*\\.\\s*)?(rekey|hexrekey)\\s*"
                       "(?:=\\s*(.*?)|\\(\\s*(.*?)\\s*\\))\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    RekeyRequest request;
    // A cheap test that spares ordinary statements the regular expression.
    if (!query.contains(QLatin1String("rekey"), Qt::CaseInsensitive))
        return request;
    const QRegularExpressionMatch m = re.match(query);
    if (!m.hasMatch())
        return request;
    request.matched = true;
    request.schema = m.captured(1).toUtf8();
    // Just one of the two value groups takes part in a match; the other is null.
    const QString raw = unquote(m.captured(3).isNull() ? m.captured(4) : m.captured(3));
    if (m.captured(2).compare(QLatin1String("hexrekey"), Qt::CaseInsensitive) == 0) {
        static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
        // fromHex() skips characters that are not hex digits, so without this test a mistyped key
        // would quietly become a different one. An odd count such as '616' is refused as well.
        if (!hex.match(raw).hasMatch())
            return request;
        request.key = QByteArray::fromHex(raw.toLatin1());
    } else {
        request.key = raw.toUtf8();
    }
    request.valid = true;
    return request;
}

} // namespace

struct VSQLiteCipherResult::Private
{
    // Turns null when the driver is deleted, so a result that outlives it can tell.
    QPointer<VSQLiteCipherDriver> driver;
    // Null before prepare(), after finalize(), for a rekey, and for text that holds no statement,
    // such as a lone comment.
    sqlite3_stmt* stmt = nullptr;
    // What the step in exec() returned: true if it found a row. The replay hands it on.
    bool skippedStatus = false;
    // Tells the next fetchRow() to replay the first row instead of stepping.
    bool skipRow = false;
    // The column descriptions, built at the first step after each exec(). Empty means that the
    // statement has no columns.
    QSqlRecord rInf;
    QVector<QVariant> firstRow;
    bool rekeyPending = false;
    QByteArray rekeySchema;
    QByteArray rekeyKey;

    sqlite3* access() const { return driver ? driver->connection() : nullptr; }
};

// Entering the driver's list lets close() finalize this statement; the engine refuses a plain
// close while statements are open.
VSQLiteCipherResult::VSQLiteCipherResult(const VSQLiteCipherDriver* driver)
    : VSqliteCipherCachedResult(driver), d(new Private)
{
    qRegisterMetaType<sqlite3_stmt*>("sqlite3_stmt*");
    d->driver = const_cast<VSQLiteCipherDriver*>(driver);
    if (driver)
        driver->addResult(this);
}

VSQLiteCipherResult::~VSQLiteCipherResult()
{
    // Leave the list first, so that a closing driver no longer finds this object while it is being
    // destroyed.
    if (d->driver)
        d->driver->removeResult(this);
    finalize();
}

QVariant VSQLiteCipherResult::handle() const
{
    return QVariant::fromValue(d->stmt);
}

// Clearing the pointer makes repeated calls harmless, which matters because close(), a failed
// exec() and the destructor may each get here for the same result.
void VSQLiteCipherResult::finalize()
{
    if (d->stmt) {
        sqlite3_finalize(d->stmt);
        d->stmt = nullptr;
    }
}

void VSQLiteCipherResult::cleanupStatement()
{
    finalize();
    d->rInf.clear();
    d->skippedStatus = false;
    d->skipRow = false;
    d->rekeyPending = false;
    // Overwrites the bytes before letting go of them, as clear() alone would not. This covers a
    // rekey that was prepared but not executed.
    d->rekeyKey.fill('\0');
    d->rekeyKey.clear();
    d->rekeySchema.clear();
    setAt(QSql::BeforeFirstRow);
    setActive(false);
    cleanup();
}

bool VSQLiteCipherResult::reset(const QString& query)
{
    if (!prepare(query))
        return false;
    return exec();
}

bool VSQLiteCipherResult::prepare(const QString& query)
{
    if (!driver() || !driver()->isOpen() || driver()->isOpenError())
        return false;

    // The old statement has to go before a new one is compiled into the same pointer, or it would
    // leak and keep the connection from closing.
    cleanupStatement();
    setSelect(false);

    const RekeyRequest rekey = parseRekey(query);
    if (rekey.matched) {
        if (!rekey.valid) {
            setLastError(QSqlError(tr("Unable to execute statement"),
                                   QStringLiteral("invalid hex key"), QSqlError::StatementError,
                                   QString::number(SQLITE_ERROR)));
            return false;
        }
        // Nothing is compiled here, so stmt stays null and exec() must test this flag before it
        // touches the statement.
        d->rekeyPending = true;
        d->rekeySchema = rekey.schema;
        d->rekeyKey = rekey.key;
        return true;
    }

    sqlite3* access = d->access();
    const void* tail = nullptr;
    // The length is in bytes and includes the terminating null: the 8 characters of "SELECT 1" are
    // passed as 18.
    const int rc = sqlite3_prepare16_v2(access, query.constData(),
                                        int((query.size() + 1) * sizeof(QChar)), &d->stmt, &tail);
    if (rc != SQLITE_OK) {
        setLastError(makeError("Unable to execute statement", access, QSqlError::StatementError, rc));
        finalize();
        return false;
    }
    // The engine compiles just the first statement and points tail behind it. "SELECT 1; " passes
    // because blanks are skipped; "SELECT 1; SELECT 2" is refused, and so is a comment after the
    // semicolon.
    if (tail) {
        const QChar* rest = static_cast<const QChar*>(tail);
        const QChar* end = query.constData() + query.size();
        while (rest < end && rest->isSpace())
            ++rest;
        if (rest < end && !rest->isNull()) {
            setLastError(QSqlError(tr("Unable to execute multiple statements at a time"),
                                   QString(), QSqlError::StatementError,
                                   QString::number(SQLITE_MISUSE)));
            finalize();
            return false;
        }
    }
    return true;
}

// Takes the place of bind and step for a rekey, then leaves the result in the state of a statement
// without rows.
bool VSQLiteCipherResult::execRekey()
{
    if (boundValueCount() != 0) {
        setLastError(QSqlError(tr("Parameter count mismatch"), QString(), QSqlError::StatementError));
        return false;
    }
    sqlite3* access = d->access();
    const QByteArray key = d->rekeyKey;
    const int rc = CipherVfs::rekeyV2(access, d->rekeySchema.isEmpty() ? nullptr : d->rekeySchema.constData(),
                                      key.constData(), key.size());
    d->rekeyKey.fill('\0');
    d->rekeyKey.clear();
    d->rekeyPending = false;
    if (rc != SQLITE_OK) {
        // The text comes from the returned code and not from the connection, since the call ran in
        // the cipher layer.
        const char* text = sqlite3_errstr(rc);
        setLastError(QSqlError(tr("Unable to fetch row"), QString::fromUtf8(text),
                               QSqlError::ConnectionError, QString::number(rc)));
        setActive(false);
        return false;
    }
    // init() also makes the result inactive, so setActive(true) has to follow it.
    init(0);
    // The pragma returns no rows.
    d->skipRow = true;
    // With skipRow set, a fetch returns this false and does not reach the step, which would fail
    // without a statement.
    d->skippedStatus = false;
    setSelect(false);
    setActive(true);
    return true;
}

bool VSQLiteCipherResult::exec()
{
    const QVector<QVariant> values = boundValues();

    d->skippedStatus = false;
    d->skipRow = false;
    d->rInf.clear();
    d->firstRow.clear();
    // An old error has to go: after the first step, lastError() is what tells a failure from an
    // empty result.
    setLastError(QSqlError());

    if (d->rekeyPending)
        return execRekey();

    sqlite3* access = d->access();
    // A statement that has been stepped must be reset before it accepts new values. Resetting a
    // null statement does nothing and reports success.
    int rc = sqlite3_reset(d->stmt);
    if (rc != SQLITE_OK) {
        setLastError(makeError("Unable to reset statement", access, QSqlError::StatementError, rc));
        finalize();
        setActive(false);
        return false;
    }

    const int paramCount = d->stmt ? sqlite3_bind_parameter_count(d->stmt) : 0;
    // Checked up front because the engine would treat a missing value as NULL: two placeholders
    // with one bound value fail here.
    if (paramCount != values.count()) {
        setLastError(QSqlError(tr("Parameter count mismatch"), QString(), QSqlError::StatementError));
        setActive(false);
        return false;
    }

    // Bound values live in the result until the next bind, so text and
    // blobs are handed over without copying.
    const QVector<QVariant>& bound = boundValues();
    // The engine counts parameters from 1, the list from 0, hence i + 1 throughout.
    for (int i = 0; i < paramCount; ++i) {
        const QVariant& value = bound.at(i);
        // Catches typed nulls too: a null QString is stored as NULL, not as empty text.
        if (value.isNull()) {
            rc = sqlite3_bind_null(d->stmt, i + 1);
        } else {
            switch (value.userType()) {
            case QMetaType::Int:
                rc = sqlite3_bind_int(d->stmt, i + 1, value.toInt());
                break;
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(d->stmt, i + 1, value.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(d->stmt, i + 1, value.toDouble());
                break;
            // Takes the string inside the bound variant, not a temporary: with SQLITE_STATIC the
            // engine reads this very memory at later steps.
            case QMetaType::QString: {
                const QString* text = static_cast<const QString*>(value.constData());
                rc = sqlite3_bind_text16(d->stmt, i + 1, text->utf16(),
                                         int(text->size() * sizeof(QChar)), SQLITE_STATIC);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray* blob = static_cast<const QByteArray*>(value.constData());
                rc = sqlite3_bind_blob(d->stmt, i + 1, blob->constData(), blob->size(), SQLITE_STATIC);
                break;
            }
            // Other types are stored as their text. That string dies with this block, so
            // SQLITE_TRANSIENT makes the engine copy it.
            default: {
                const QString text = value.toString();
                rc = sqlite3_bind_text16(d->stmt, i + 1, text.utf16(),
                                         int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            setLastError(makeError("Unable to bind parameters", access, QSqlError::StatementError, rc));
            finalize();
            setActive(false);
            return false;
        }
    }

    // False can mean no rows or a failure; the test of lastError() below separates them.
    d->skippedStatus = fetchRow(d->firstRow, 0, true);
    if (lastError().isValid()) {
        setSelect(false);
        setActive(false);
        return false;
    }
    // Follows the step because it also puts the position back before the first row, which a step
    // without rows had moved to the end. The fetched row survives in Private.
    init(d->stmt ? sqlite3_column_count(d->stmt) : 0);
    // An INSERT has no columns and so counts as no select; a SELECT without rows still has its
    // columns described.
    setSelect(!d->rInf.isEmpty());
    setActive(true);
    return true;
}

bool VSQLiteCipherResult::gotoNext(ValueCache& values, int index)
{
    return fetchRow(values, index, false);
}

// Writes a row into values from slot index on and returns true, or returns false at the end or on
// failure. A negative index moves past a row without storing it.
bool VSQLiteCipherResult::fetchRow(ValueCache& values, int index, bool initialFetch)
{
    if (d->skipRow) {
        d->skipRow = false;
        if (index >= 0) {
            for (int i = 0; i < d->firstRow.count() && index + i < values.count(); ++i)
                values[index + i] = d->firstRow.at(i);
        }
        // False here keeps an empty or row-less statement from being stepped again. It has been
        // reset by then, so another step would run it anew, and an INSERT would insert twice.
        return d->skippedStatus;
    }
    // Armed by the call from exec() alone; later fetches leave it off and step normally.
    d->skipRow = initialFetch;

    if (!d->stmt) {
        setLastError(QSqlError(tr("Unable to fetch row"), tr("No query"), QSqlError::ConnectionError));
        setAt(QSql::AfterLastRow);
        return false;
    }
    if (initialFetch) {
        d->firstRow.clear();
        d->firstRow.resize(sqlite3_column_count(d->stmt));
    }

    sqlite3* access = d->access();
    int rc = sqlite3_step(d->stmt);
    // Counted after the step, since a changed schema can make the engine recompile the statement
    // there.
    const int columns = sqlite3_column_count(d->stmt);

    auto buildRecord = [&](bool emptyResult) {
        for (int i = 0; i < columns; ++i) {
            QString name = QString(reinterpret_cast<const QChar*>(sqlite3_column_name16(d->stmt, i)));
            // Keeps the bare column name: "t"."id" becomes id.
            name.remove(QLatin1Char('"'));
            const int dot = name.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0)
                name = name.mid(dot + 1);
            const void* declared = sqlite3_column_decltype16(d->stmt, i);
            QVariant::Type type = QVariant::Invalid;
            int sqlType = -1;
            // Without a row there is no value to ask for its type, so an undeclared column of an
            // empty result stays Invalid with SQL type -1.
            if (!emptyResult)
                sqlType = sqlite3_column_type(d->stmt, i);
            if (declared)
                type = declaredFieldType(QString(reinterpret_cast<const QChar*>(declared)));
            else if (!emptyResult)
                type = storageType(sqlType);
            QSqlField field(name, type);
            field.setSqlType(sqlType);
            d->rInf.append(field);
        }
    };

    switch (rc) {
    case SQLITE_ROW: {
        if (d->rInf.isEmpty())
            buildRecord(false);
        if (index < 0 && !initialFetch)
            return true;
        static const QVariant nullText(QVariant::String);
        // Stops at the end of the target, should the row have more columns than there is room for.
        const int stored = std::min(columns, values.count() - index);
        QVariant* slot = values.data() + index;
        for (int i = 0; i < stored; ++i, ++slot) {
            switch (sqlite3_column_type(d->stmt, i)) {
            case SQLITE_INTEGER:
                *slot = QVariant(qint64(sqlite3_column_int64(d->stmt, i)));
                break;
            case SQLITE_FLOAT:
                // The policy touches just floating-point values: under LowPrecisionInt32 a stored
                // 3.7 arrives as 3.
                switch (numericalPrecisionPolicy()) {
                case QSql::LowPrecisionInt32:
                    *slot = QVariant(qint32(sqlite3_column_int(d->stmt, i)));
                    break;
                case QSql::LowPrecisionInt64:
                    *slot = QVariant(qint64(sqlite3_column_int64(d->stmt, i)));
                    break;
                default:
                    *slot = QVariant(sqlite3_column_double(d->stmt, i));
                    break;
                }
                break;
            case SQLITE_BLOB: {
                // The engine's buffer is good only until the next step or reset, so the bytes are
                // copied into the array.
                const char* blob = static_cast<const char*>(sqlite3_column_blob(d->stmt, i));
                *slot = QVariant(QByteArray(blob, sqlite3_column_bytes(d->stmt, i)));
                break;
            }
            case SQLITE_NULL:
                *slot = nullText;
                break;
            default: {
                // Text first, then its length: the documented order.
                const QChar* text = reinterpret_cast<const QChar*>(sqlite3_column_text16(d->stmt, i));
                *slot = QVariant(QString(text, sqlite3_column_bytes16(d->stmt, i) / int(sizeof(QChar))));
                break;
            }
            }
        }
        return true;
    }
    case SQLITE_DONE:
        // Still empty here if no row came at all; the columns are then described from their
        // declarations.
        if (d->rInf.isEmpty())
            buildRecord(true);
        setAt(QSql::AfterLastRow);
        sqlite3_reset(d->stmt);
        return false;
    case SQLITE_ERROR:
    case SQLITE_CONSTRAINT:
        // The reset repeats the code of the failed step, so the error still carries it.
        rc = sqlite3_reset(d->stmt);
        setLastError(makeError("Unable to fetch row", access, QSqlError::ConnectionError, rc));
        setAt(QSql::AfterLastRow);
        return false;
    default:
        // Codes such as SQLITE_BUSY end here. The error is built before the reset, while the
        // connection still describes the failed step.
        setLastError(makeError("Unable to fetch row", access, QSqlError::ConnectionError, rc));
        sqlite3_reset(d->stmt);
        setAt(QSql::AfterLastRow);
        return false;
    }
}

int VSQLiteCipherResult::size()
{
    // The engine does not know the row count before the last step; the driver reports QuerySize as
    // unsupported to match.
    return -1;
}

// The count belongs to the connection, not to this statement: read it before another statement
// changes rows.
int VSQLiteCipherResult::numRowsAffected()
{
    sqlite3* access = d->access();
    return access ? sqlite3_changes(access) : 0;
}

// Also kept per connection: another insert on it replaces the value. 0 means nothing was inserted
// yet and gives an invalid variant.
QVariant VSQLiteCipherResult::lastInsertId() const
{
    if (isActive()) {
        sqlite3* access = d->access();
        const qint64 id = access ? sqlite3_last_insert_rowid(access) : 0;
        if (id)
            return QVariant(id);
    }
    return QVariant();
}

QSqlRecord VSQLiteCipherResult::record() const
{
    if (!isActive() || !isSelect())
        return QSqlRecord();
    return d->rInf;
}

void VSQLiteCipherResult::virtual_hook(int id, void* data)
{
    VSqliteCipherCachedResult::virtual_hook(id, data);
}

// Ends the read and frees its locks but keeps the compiled statement, so exec() can run it again.
void VSQLiteCipherResult::detachFromResultSet()
{
    if (d->stmt)
        sqlite3_reset(d->stmt);
}

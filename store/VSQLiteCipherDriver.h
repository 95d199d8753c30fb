#pragma once

#include <QMetaType>
#include <QSqlDriver>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;
class VSQLiteCipherResult;

// handle() of the driver and of its results hold these.
Q_DECLARE_OPAQUE_POINTER(sqlite3*)
Q_DECLARE_METATYPE(sqlite3*)
Q_DECLARE_OPAQUE_POINTER(sqlite3_stmt*)
Q_DECLARE_METATYPE(sqlite3_stmt*)

// The Qt SQL driver of the question banks: SQLite opened through the page
// cipher layer, the main database keyed with the configured bank key
// ([Data] DBKey) whenever the connection has a password.
class VSQLiteCipherDriver : public QSqlDriver
{
    Q_OBJECT
    friend class VSQLiteCipherResult;

public:
    explicit VSQLiteCipherDriver(QObject* parent = nullptr);
    // Adopts an open engine connection.
    VSQLiteCipherDriver(sqlite3* connection, QObject* parent);
    ~VSQLiteCipherDriver() override;

    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlIndex primaryIndex(const QString& tableName) const override;
    QSqlRecord record(const QString& tableName) const override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;
    QVariant handle() const override;
    bool hasFeature(DriverFeature feature) const override;
    void close() override;
    QSqlResult* createResult() const override;
    bool open(const QString& db, const QString& user, const QString& password,
              const QString& host, int port, const QString& connectOptions) override;

private:
    sqlite3* connection() const;
    void addResult(VSQLiteCipherResult* result) const;
    void removeResult(VSQLiteCipherResult* result) const;
    bool runTransactionStatement(const QString& statement, const char* failureText);

    struct Private;
    std::unique_ptr<Private> d;
};

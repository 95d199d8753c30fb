/*
 * Supplies what PostgreSQL needs behind the SqlDialect interface: connections, transactions,
 * schema migration, upload bookkeeping and read marks. The class adds no state but the database
 * address; the connection or runner to work on comes in with the calls that need one. An upload's
 * start and end are tied together by a ticket.
 */
#pragma once

#include "SqlDialect.h"

// PostgreSQL at a postgresql:// address, which several servers may share:
// the database's clock and tables hold what they must agree on.
class PostgresDialect : public SqlDialect
{
public:
    explicit PostgresDialect(const QString& databaseUrl);

    QString name() const override;
    bool prepare(QString* error) override;
    QSqlDatabase addConnection(const QString& name) const override;
    void opened(QSqlDatabase& db) const override;
    QString unreachable() const override;
    bool begin(QSqlDatabase& db) const override;
    bool commit(QSqlDatabase& db) const override;
    void rollback(QSqlDatabase& db) const override;
    QStringList migrationSteps() const override;
    bool lockSchema(QSqlQuery& query) const override;
    Outcome writeTogether(SqlRunner& sql, const std::function<Outcome()>& write) override;
    // `storedAt` and `ticket` are results; the caller keeps the ticket to hand it to endUpload().
    Outcome beginUpload(SqlRunner& sql, qint64 account, const QString& subject, QString& storedAt,
                        qint64& ticket) override;
    void endUpload(SqlRunner& sql, qint64 ticket) override;
    Outcome readHorizon(SqlRunner& sql, qint64 account, const QString& subject, QString& horizon) override;
    Outcome setReadMark(SqlRunner& sql, qint64 account, const QString& subject, const QString& machine,
                        const QString& mark) override;
    Outcome readMark(SqlRunner& sql, qint64 account, const QString& subject, const QString& machine,
                     QString& mark) override;

private:
    QString m_url;
};

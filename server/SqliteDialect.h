#pragma once

#include "SqlDialect.h"
#include "UploadClock.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QWaitCondition>

// SQLite in one file of the data folder, which one server owns: its upload
// clock and read marks live in this process, and its one writer at a time
// writes the uploads that wait together.
class SqliteDialect : public SqlDialect
{
public:
    explicit SqliteDialect(const QString& dataDir);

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
    Outcome beginUpload(SqlRunner& sql, qint64 account, const QString& subject, QString& storedAt,
                        qint64& ticket) override;
    void endUpload(SqlRunner& sql, qint64 ticket) override;
    Outcome readHorizon(SqlRunner& sql, qint64 account, const QString& subject, QString& horizon) override;
    Outcome setReadMark(SqlRunner& sql, qint64 account, const QString& subject, const QString& machine,
                        const QString& mark) override;
    Outcome readMark(SqlRunner& sql, qint64 account, const QString& subject, const QString& machine,
                     QString& mark) override;

private:
    // A write waiting for the next transaction.
    struct Write
    {
        const std::function<Outcome()>* write = nullptr;
        Outcome outcome = Unavailable;
        bool finished = false;
    };
    static QString markKey(qint64 account, const QString& subject, const QString& machine);

    QString m_dataDir;
    QMutex m_marksMutex;
    QHash<QString, QString> m_marks;   // under m_marksMutex
    UploadClock m_clock;
    // The writes waiting (under m_writeMutex).
    QMutex m_writeMutex;
    QWaitCondition m_written;
    QList<Write*> m_waiting;
    bool m_writing = false;
};

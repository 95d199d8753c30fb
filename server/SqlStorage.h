#pragma once

#include "Storage.h"
#include "UploadClock.h"

#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <QWaitCondition>

#include <vector>

// The store over Qt SQL: QSQLITE in one file (WAL) or QPSQL from a
// postgresql:// address. Each worker thread has its own connection; a
// connection that failed is opened again at its thread's next call, so a
// database that restarts is found again without restarting the server.
class SqlStorage : public Storage
{
public:
    // `databaseUrl` empty: SQLite in `dataDir`/kestrova-server.db.
    SqlStorage(const QString& dataDir, const QString& databaseUrl);
    ~SqlStorage() override;

    bool open(QString* error) override;
    Outcome probe(QString* detail) override;

    Outcome addAccount(const QString& phone, const QByteArray& passwordHash) override;
    Outcome setPassword(const QString& phone, const QByteArray& passwordHash) override;
    Outcome removeAccount(const QString& phone) override;
    Outcome accountPhones(QStringList& phones) override;
    Outcome findAccount(const QString& phone, qint64& id, QByteArray& passwordHash) override;

    Outcome addToken(qint64 account, const QByteArray& tokenHash, const QDateTime& expiresUtc) override;
    Outcome tokenAccount(const QByteArray& tokenHash, const QDateTime& nowUtc, qint64& account,
                         QString& phone) override;

    Outcome beginUpload(qint64 account, const QString& subject, QString& storedAt, qint64& ticket) override;
    void endUpload(qint64 ticket) override;
    Outcome readHorizon(qint64 account, const QString& subject, QString& horizon) override;
    Outcome storeRecords(qint64 account, const QString& subject, const QList<StoredRecord>& records,
                         const QString& storedAt) override;
    Outcome records(qint64 account, const QString& subject, const QString& since, const QString& skipMachine,
                    QList<StoredRecord>& out) override;
    Outcome recordPage(qint64 account, const QString& subject, const QString& since, const QString& upTo,
                       const QString& skipMachine, const StoredRecord& after, int limit,
                       QList<StoredRecord>& out) override;
    Outcome lastStored(qint64 account, const QString& subject, QString& storedAt) override;
    Outcome setReadMark(qint64 account, const QString& subject, const QString& machine, const QString& mark) override;
    Outcome readMark(qint64 account, const QString& subject, const QString& machine, QString& mark) override;

    Outcome addFeedback(const QString& kind, const QString& content, const QString& detail,
                        const QString& receivedAt) override;

    Outcome addRelease(const QString& kind, const QString& version, qint64 versionMilli, const QString& sha256,
                       const QString& releasedAt) override;
    Outcome latestRelease(const QString& kind, QString& version) override;
    Outcome feedbackEntries(const QString& kind, const QString& since, QList<StoredFeedback>& out) override;
    Outcome addSubject(const PublishedSubject& subject) override;
    Outcome updateSubject(const PublishedSubject& subject) override;
    Outcome removeSubject(const QString& code) override;
    Outcome subjects(QList<PublishedSubject>& out) override;
    Outcome recordInstall(const StoredInstall& install, const QString& seenAt) override;
    Outcome installs(const QString& since, QList<StoredInstall>& out) override;

    bool isPostgres() const;

private:
    // An upload's rows on their way into the store.
    struct Upload
    {
        qint64 account = 0;
        const QString* subject = nullptr;
        const QString* storedAt = nullptr;
        QList<const StoredRecord*> rows;
        // Rows kept beside another journal's under a key of their own;
        // reserved, so that `rows` may point into it.
        std::vector<StoredRecord> beside;
        Outcome outcome = Unavailable;
        bool finished = false;
    };
    Outcome storeTogether(QSqlDatabase& db, Upload& mine);
    // In one transaction; sets each upload's outcome.
    void writeUploads(QSqlDatabase& db, const QList<Upload*>& uploads);
    // Within writeUploads' transaction: rows whose key holds another
    // journal's row (other content) are moved to a key of their own.
    Outcome keepBeside(QSqlDatabase& db, Upload& upload);

    // This thread's connection, open; invalid when it cannot be opened.
    QSqlDatabase connection();
    void dropConnection(QSqlDatabase& db);
    // Prepares `statement`, binds `values` in order and runs it; a failure
    // drops the connection and logs the error's first line.
    Outcome run(QSqlDatabase& db, QSqlQuery& query, const QString& statement, const QVariantList& values);
    // Like run(), through this connection's prepared statement for
    // `statement`, which is kept for the next call. `query` shares it:
    // finish() it once read, or SQLite keeps a read snapshot open.
    Outcome runPrepared(QSqlDatabase& db, QSqlQuery& query, const QString& statement, const QVariantList& values);
    QSqlQuery* prepared(QSqlDatabase& db, const QString& statement);
    bool begin(QSqlDatabase& db);
    bool commit(QSqlDatabase& db);
    void rollback(QSqlDatabase& db);
    bool migrate(QSqlDatabase& db, QString* error);
    static QString markKey(qint64 account, const QString& subject, const QString& machine);

    QString m_dataDir;
    QString m_url;
    QString m_prefix;
    QMutex m_mutex;
    QStringList m_names;
    QHash<QString, QString> m_marks;   // SQLite's read marks, under m_mutex
    // Each connection's kept statements, by connection name (under
    // m_mutex); the inner hash is only touched by the connection's thread.
    QHash<QString, QHash<QString, QSqlQuery*>*> m_prepared;
    // SQLite's uploads waiting to be written together (under m_writeMutex).
    QMutex m_writeMutex;
    QWaitCondition m_written;
    QList<Upload*> m_waiting;
    bool m_writing = false;
    UploadClock m_clock;               // SQLite's upload times
};

#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A throw-away PostgreSQL cluster in a temporary folder, reached on a Unix
// socket there; run as the postgres user when the tests run as root.
class PgCluster
{
public:
    // How often autovacuum looks at the tables. Every second: a table that
    // starts empty is analysed within the few seconds of a test or figure.
    // PostgreSQL's own minute, as on a running database, where analyse()
    // gives the statistics once the tables have their rows: every second,
    // a table that grows by thousands of rows a second is vacuumed and
    // analysed over and over, and every session plans its statements again.
    enum class Autovacuum { EverySecond, EveryMinute };
    explicit PgCluster(Autovacuum autovacuum = Autovacuum::EverySecond);
    ~PgCluster();

    // Empty when this machine has no PostgreSQL server binaries.
    static QString binFolder();
    bool start(QString* error);
    // An empty database on the cluster, as a postgresql:// address; the
    // one given before is emptied, so no server may still be using it.
    QString newDatabase(QString* error);
    // Analyses the database newDatabase() gave last.
    bool analyse(QString* error);
    // Stops and starts the server, as an administrator or a crash would.
    bool stop();
    bool restart();

private:
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);
    // Runs `statements` in `database` as the cluster's owner; `error` gets
    // the last failure.
    bool execute(const QString& database, const QStringList& statements, QString* error);

    QTemporaryDir m_dir;
    QString m_bin;
    Autovacuum m_autovacuum;
    bool m_running = false;
    int m_databases = 0;
};

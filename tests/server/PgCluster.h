#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away PostgreSQL cluster in a temporary folder, reached on a Unix
// socket there; run as the postgres user when the tests run as root.
class PgCluster
{
public:
    PgCluster();
    ~PgCluster();

    // Empty when this machine has no PostgreSQL server binaries.
    static QString binFolder();
    bool start(QString* error);
    // An empty database on the cluster, as a postgresql:// address; the
    // one given before is emptied, so no server may still be using it.
    QString newDatabase(QString* error);
    // Stops and starts the server, as an administrator or a crash would.
    bool stop();
    bool restart();

private:
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);

    QTemporaryDir m_dir;
    QString m_bin;
    bool m_running = false;
    int m_databases = 0;
};

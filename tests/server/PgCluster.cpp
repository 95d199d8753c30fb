/*
 * Runs a PostgreSQL server for tests from one temporary folder that holds its data, its log and
 * its socket. start() creates the cluster, starts the server and leaves a shell watcher that
 * cleans up once this process is gone; newDatabase() and analyse() then work through execute() on
 * a short-lived connection. start(), stop() and restart() call initdb and pg_ctl through run(),
 * which switches to the postgres user under root. Stopping keeps the data folder, so a database is
 * still there after restart().
 */
#include "PgCluster.h"

#include <QCollator>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <unistd.h>

namespace {

// initdb makes this the cluster's superuser, and execute() and newDatabase() log in by the same
// name. Access is "trust", so no password goes with it.
const char kUser[] = "kestrova";
const char kDatabase[] = "kestrova";

} // namespace

// Keep the folder's template short: the server's socket lies in it too, and the system limits a
// Unix socket path to about a hundred bytes.
PgCluster::PgCluster(Autovacuum autovacuum)
    : m_dir(QDir::tempPath() + QStringLiteral("/kpg-XXXXXX")), m_bin(binFolder()), m_autovacuum(autovacuum)
{
}

// The server has to stop before m_dir is destroyed, which removes the folder and happens after
// this body.
PgCluster::~PgCluster()
{
    stop();
}

// Tries the newest version first and skips folders without both programs, such as those of a
// client-only installation. Numeric order matters: 16, 14, 9.6, where plain text order would put
// 9.6 ahead of 16.
QString PgCluster::binFolder()
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), [&numeric](const QString& a, const QString& b) { return numeric.compare(a, b) > 0; });
    for (const QString& v : versions) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return QString();
}

// Waits at most 60 seconds; a timeout, a crash and a non-zero exit code all give false. `output`
// gets standard output and error together, on success as well as on failure.
bool PgCluster::run(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The server refuses to run as root.
    if (geteuid() == 0)
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                                                             m_bin + QLatin1Char('/') + program} + arguments);
    else
        process.start(m_bin + QLatin1Char('/') + program, arguments);
    const bool done = process.waitForFinished(60000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Call it once, before the other methods. `error` also receives what initdb prints when it
// succeeds, so judge by the return value and not by whether the text is empty.
bool PgCluster::start(QString* error)
{
    if (m_bin.isEmpty() || !m_dir.isValid()) {
        *error = QStringLiteral("no PostgreSQL server binaries");
        return false;
    }
    // Under root the folder belongs to root and is closed to others, while initdb runs as postgres
    // and has to write in it.
    if (geteuid() == 0 && QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres:"), m_dir.path()}) != 0) {
        *error = QStringLiteral("cannot give the cluster folder to postgres");
        return false;
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                                        QStringLiteral("-U"), QLatin1String(kUser), QStringLiteral("-E"), QStringLiteral("UTF8")},
             error))
        return false;
    m_running = restart();
    if (!m_running) {
        *error = QStringLiteral("pg_ctl start failed");
        return false;
    }
    // The server runs apart from this process (pg_ctl detaches it): a
    // watcher stops it, and removes its folder, once this process is gone,
    // however it ends.
    QStringList stop{m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-m"),
                     QStringLiteral("immediate"), QStringLiteral("stop")};
    if (geteuid() == 0)
        stop = QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + stop;
    // (A process that has ended but is not yet reaped counts as gone.)
    QProcess watcher;
    watcher.setProgram(QStringLiteral("sh"));
    // After -c and the script, the first argument becomes $0, then come the process id as $1 and
    // the folder as $2. "shift 2" drops those two, so "$@" is exactly the stop command. The folder
    // is removed after that command, which needs the data inside it.
    watcher.setArguments(QStringList{QStringLiteral("-c"),
                                     QStringLiteral("pid=$1; dir=$2; shift 2; "
                                                    "while [ -e /proc/$pid ] && "
                                                    "! grep -q '^State:[[:space:]]*Z' /proc/$pid/status 2>/dev/null; "
                                                    "do sleep 1; done; "
                                                    "\"$@\"; rm -rf -- \"$dir\""),
                                     QStringLiteral("pgcluster-watch"), QString::number(getpid()), m_dir.path()}
                         + stop);
    // Holding none of this process's output open, which a test runner
    // reads to its end.
    watcher.setStandardInputFile(QProcess::nullDevice());
    watcher.setStandardOutputFile(QProcess::nullDevice());
    watcher.setStandardErrorFile(QProcess::nullDevice());
    watcher.startDetached();
    return true;
}

// Immediate mode ends the server without a clean shutdown, so the next start goes through crash
// recovery. A server that is not running counts as stopped; if pg_ctl fails, m_running stays true
// and a later call tries again.
bool PgCluster::stop()
{
    if (!m_running)
        return true;
    m_running = !run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                                                QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    return !m_running;
}

// Starts the server on the existing data folder; call stop() first if it is running. With
// listen_addresses empty there is no TCP port, only the socket that -k puts in the temporary
// folder.
bool PgCluster::restart()
{
    // Statistics within seconds unless asked otherwise: without, a
    // statement prepared on an empty table keeps a plan made for one, and
    // the figures measure that plan rather than the server.
    QString options = QStringLiteral("-k %1 -c listen_addresses= -c fsync=off -c max_connections=200").arg(m_dir.path());
    if (m_autovacuum == Autovacuum::EverySecond)
        options += QStringLiteral(" -c autovacuum_naptime=1");
    // The -l log file takes the server's output, which would otherwise go on into the pipe that
    // run() reads; -w waits until the server accepts connections.
    m_running = run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-o"),
                                               options, QStringLiteral("-l"), m_dir.filePath(QStringLiteral("log")),
                                               QStringLiteral("-w"), QStringLiteral("start")});
    return m_running;
}

// Goes on after a failed statement, so one failure does not keep the later ones from running.
// `error` is left untouched on success.
bool PgCluster::execute(const QString& database, const QStringList& statements, QString* error)
{
    const QString connection = QStringLiteral("pgcluster-admin");
    bool done = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(m_dir.path());
        db.setUserName(QLatin1String(kUser));
        db.setDatabaseName(database);
        if (!db.open()) {
            *error = db.lastError().text();
            done = false;
        } else {
            QSqlQuery query(db);
            for (const QString& statement : statements) {
                if (!query.exec(statement)) {
                    *error = query.lastError().text();
                    done = false;
                }
            }
            db.close();
        }
    }
    // Only after the block above: the QSqlDatabase and QSqlQuery must be gone before their
    // connection may be removed.
    QSqlDatabase::removeDatabase(connection);
    return done;
}

QString PgCluster::newDatabase(QString* error)
{
    // One database, emptied for each use: making a database takes longer
    // than the test that uses it.
    const QString name = QLatin1String(kDatabase);
    // The first call connects to "postgres", since the new database does not exist yet; later
    // calls connect to it and replace its public schema, which drops the tables in it.
    if (m_databases++ == 0)
        execute(QStringLiteral("postgres"), {QStringLiteral("CREATE DATABASE ") + name}, error);
    else
        execute(name, {QStringLiteral("DROP SCHEMA public CASCADE"), QStringLiteral("CREATE SCHEMA public")}, error);
    // The host parameter names the socket folder. The address is returned whether or not the
    // statements succeeded, so a failure shows only in `error`.
    return QStringLiteral("postgresql://%1@localhost/%2?host=%3").arg(QLatin1String(kUser), name, m_dir.path());
}

// Needs an earlier newDatabase(). Without a table name, ANALYZE covers the whole database.
bool PgCluster::analyse(QString* error)
{
    return execute(QLatin1String(kDatabase), {QStringLiteral("ANALYZE")}, error);
}

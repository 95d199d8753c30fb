// The program's synchronisation against kestrova-server (its own process)
// when the account holds many records: the program's peak memory growth
// while it takes an account of N records, as a ratio to one of N/10. Memory
// that stays flat gives a ratio near 1; memory that grows with the download
// gives one near 10. Also prints the seconds each run took.
//   bench_syncdownload [records=200000]
#include "BenchSupport.h"
#include "DataSynchronizationDialog.h"
#include "NetworkManager.h"
#include "OwnedProcess.h"
#include "SyncProgram.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

// The account is created, filled and synchronised under this one value, so the three uses must
// agree.
const char kPhone[] = "13800000000";

// Takes the first number after the field name, so "VmRSS:   5120 kB" gives 5120. The name is
// passed with its colon. An unreadable file or an absent field gives 0.
long statusKiB(const char* field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    return 0;
}

// From here on the peak is measured afresh.
void resetPeak()
{
    // On Linux, writing 5 here sets the peak resident size, VmHWM, back to the current resident
    // size.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Runs the server on a folder that the caller owns and that must outlive this object. Call fill()
// before start(), as the records are written straight into the database file.
class Server
{
public:
    explicit Server(const QString& dir) : m_dir(dir)
    {
        // Written in the constructor because both the account command and the server itself are
        // pointed at this file by options().
        QFile ini(QDir(dir).filePath(QStringLiteral("server.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Accounts]\nHashStrength=minimum\n[Records]\nAllowUnauthenticated=true\n");
    }
    ~Server()
    {
        // Waiting after the kill lets the process end before the caller's temporary folder is
        // removed.
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    QStringList options() const
    {
        return {QStringLiteral("--config"), QDir(m_dir).filePath(QStringLiteral("server.ini")), QStringLiteral("--data"), m_dir};
    }
    // An account holding `records` answers another computer sent.
    bool fill(int records)
    {
        // This command has to succeed first: the insert below looks up the account's row and needs
        // the tables to exist.
        QProcess add;
        add.start(QStringLiteral(KESTROVA_SERVER_PROGRAM), options() << QStringLiteral("user") << QStringLiteral("add")
                                                                      << QLatin1String(kPhone));
        if (!add.waitForFinished(30000) || add.exitCode() != 0)
            return false;
        bool ok = false;
        {
            // The inner block destroys the query and the connection handle before
            // removeDatabase(), which otherwise warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            db.setDatabaseName(QDir(m_dir).filePath(QStringLiteral("kestrova-server.db")));
            QSqlQuery q(db);
            // The recursive query makes all the rows in a single statement. Question ids cycle
            // through 1 to 3, matching the three questions in the local bank, and every seventh
            // row has status 2: row 7 is for question 2 with status 2, row 8 for question 3 with
            // status 3.
            ok = db.open()
                 && q.exec(QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO records (account_id, subject, machine, serial, que_id, row_type, user_status, "
                        "user_answer, user_timer, user_note, user_fav, stored_at) SELECT (SELECT id FROM accounts WHERE phone = '%2'), '301', 'other.1', i, "
                        "CAST(1 + i % 3 AS TEXT), '001', CASE WHEN i % 7 = 0 THEN '2' ELSE '3' END, 'A', "
                        "'2026-01-01 10:00:00:000', 'note ' || i || ' of a student who writes about each question', "
                        "'0', '2026-01-01 10:00:00.000' FROM n")
                        .arg(records).arg(QLatin1String(kPhone)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        return ok;
    }
    QString start()
    {
        m_process.setReadChannel(QProcess::StandardError);
        // Port 0 lets the system choose a free port, which is then read from what the server
        // prints.
        m_process.start(QStringLiteral(KESTROVA_SERVER_PROGRAM),
                        options() << QStringLiteral("--listen") << QStringLiteral("127.0.0.1:0"));
        QByteArray said;
        static const QRegularExpression served(QStringLiteral("127\\.0\\.0\\.1:(\\d+) "));
        // Output may arrive in pieces, so it is accumulated. The pattern wants a space after the
        // digits, which keeps a port cut off halfway from being accepted. The limit of 30 seconds
        // applies to each wait for more output, not to the whole start.
        while (m_process.waitForReadyRead(30000)) {
            said += m_process.readAllStandardError();
            const QRegularExpressionMatch m = served.match(QString::fromUtf8(said));
            if (m.hasMatch())
                return QStringLiteral("http://127.0.0.1:") + m.captured(1);
        }
        return QString();
    }

private:
    QString m_dir;
    OwnedProcess m_process;
};

// The program's peak memory growth in KiB while it synchronises an account
// of `records`, and the seconds it took; -1 on a failure.
long run(int records, double& seconds)
{
    // Declared before the server so that it is destroyed after it, once the process has ended.
    QTemporaryDir data;
    Server server(data.path());
    if (!server.fill(records)) {
        std::fprintf(stderr, "bench_syncdownload: no records on the server\n");
        return -1;
    }
    const QString url = server.start();
    if (url.isEmpty()) {
        std::fprintf(stderr, "bench_syncdownload: the server did not start\n");
        return -1;
    }
    SyncProgram folder;
    QString error;
    // The subject 301 and the question ids 1 to 3 are the ones fill() gives the server's records,
    // so the downloaded answers have questions to belong to.
    if (!SyncProgram::useServer(url)
        || !folder.openBank(QStringLiteral("b.db"),
                            {"insert into sysConfig values ('sysKeMu', '301', '')",
                             "insert into tQue (queId, cateListId, queText) values (1, 1, 'q1'), (2, 1, 'q2'), (3, 1, 'q3')"},
                            &error)) {
        std::fprintf(stderr, "bench_syncdownload: no bank: %s\n", qPrintable(error));
        return -1;
    }
    SyncProgram::setUser(QStringLiteral("bench"), QLatin1String(kPhone));
    // Work already queued is done before the baseline is taken, so it does not count as growth.
    QCoreApplication::processEvents();
    // Without the reset, the peak would still include filling the server and, in the second call,
    // the whole first synchronisation.
    resetPeak();
    const long before = statusKiB("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<DataSynchronizationDialog> dialog(SyncProgram::startDialog());
    // The server takes its time to answer a large account.
    long received = 0;
    // The dialog works through this thread's event loop, so events have to be processed for it to
    // advance. The loop gives up after ten minutes.
    while (dialog->isBusy() && clock.elapsed() < 600000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Noted once, when the status is first seen to reach the synchronising text, to tell
        // growth during the download from growth while applying. It stays 0 if no poll catches
        // that text.
        if (!received && SyncProgram::statusText(dialog.get()).startsWith(QStringLiteral("正在同步数据")))
            received = statusKiB("VmHWM:") - before;
        QThread::msleep(5);
    }
    std::fprintf(stderr, "%d records: %ld KiB when applying began\n", records, received);
    seconds = clock.elapsed() / 1000.0;
    const QString status = SyncProgram::statusText(dialog.get());
    // Only the completion text counts as success, so a run that reached the time limit or ended
    // with another message returns -1.
    if (status != QStringLiteral("数据同步完成.")) {
        std::fprintf(stderr, "bench_syncdownload: %s\n", qPrintable(status));
        return -1;
    }
    return statusKiB("VmHWM:") - before;
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before QApplication, which picks its platform plugin when it is constructed.
    BenchSupport::preferOffscreen();
    // The bank's schema comes from the sources.
    if (qEnvironmentVariableIsEmpty("KESTROVA_SOURCE_DIR"))
        qputenv("KESTROVA_SOURCE_DIR", KESTROVA_SOURCE_DIR);
    QApplication app(argc, argv);
    BenchSupport::silenceMessages();
    const int records = BenchSupport::argument(app.arguments(), 1, 1000, 200000);
    // Five minutes for the server's answer, which is within the ten minutes that run() waits in
    // all.
    NetworkManager::setTimeoutMs(300000);
    double smallSeconds = 0;
    double largeSeconds = 0;
    // The small account goes first: memory the process keeps after a large run would raise the
    // next baseline and hide growth.
    const long small = run(records / 10, smallSeconds);
    const long large = run(records, largeSeconds);
    // Zero growth is refused along with -1, which also keeps the ratio's divisor positive.
    if (small <= 0 || large <= 0) {
        std::fprintf(stderr, "bench_syncdownload: a synchronisation failed\n");
        return 1;
    }
    // The ratio is taken from the KiB figures; the printed megabytes are cut to whole numbers, so
    // 2047 KiB shows as 1 MB.
    std::printf("%s\n", qPrintable(BenchSupport::ratioLine(
                            QStringLiteral("sync download peak memory growth"),
                            QStringLiteral("%1 records: %2 MB in %3 s").arg(records).arg(large / 1024).arg(largeSeconds, 0, 'f', 1),
                            QStringLiteral("%1 records: %2 MB in %3 s").arg(records / 10).arg(small / 1024).arg(smallSeconds, 0, 'f', 1),
                            double(large) / double(small))));
    return 0;
}

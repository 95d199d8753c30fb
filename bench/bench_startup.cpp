// Start-up as a user feels it: from starting the program to its main window
// painted, and to the home page's figures painted, on enciphered banks of
// 100 and 200,000 questions side by side; the resident memory at that moment
// and two seconds later, once what waits for the first paint has run; and
// the CPU time the program spends in the five seconds after its window.
// Each program starts once on each bank before the measured runs, as a
// user's first start after laying out the bank, so that the runs measured
// are the starts that follow, with the home page's kept figures valid.
//
// Four starts of each program:
// - direct: as the updater starts it (AppModel/model = 1, the hand-over
//   mark set), the program alone;
// - the real start, offline: as a user starts it (AppModel/model = 0 as
//   every start leaves it), so through the hand-over Kestrova -> UpdateTarnel
//   -> Kestrova, with no server set;
// - the real start against a local server whose version routes answer
//   that there is no update;
// - the real start, offline, after an unclean end: the folder holds the
//   lock of a program that is gone (a kill or a logout leaves it).
// The real starts are held against the direct one.
//
// The floor is a bare Qt window of the main window's size (bench_startup_bare)
// with the program's own process settings applied the same way
// (ProcessSettings, so no OpenGL integration and the same scale factor),
// reported the way the program reports its own. Every start and the floor
// run in turn within each repetition. Needs an X display (run it under
// xvfb-run).
//
//   bench_startup [repetitions] [large bank's questions] [program to measure instead of the built one...]
//
// A program is measured with the UpdateTarnel that lies beside it. With
// several programs (say a build from before a change and one from after),
// each is measured in the same run against the same floor. One line per
// figure, for a script to read:
//
//   <name> | <program's median> | <floor's median> | ratio <program / floor>
//
// The last lines of each program compare its two banks: the memory two
// seconds after the window on the large bank less that on the small one,
// against the 10 MB it may grow by, and the CPU after the window likewise,
// against 0.1 s.
#include "BankTool.h"
#include "SqliteClass.h"
#include "BenchSupport.h"
#include "SingleInstanceGuard.h"
#include "StartupProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QSysInfo>
#include <QTextStream>
#include <QThread>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Targets: the start as ratios to the floor; the large bank's memory as MB
// over the small one's.
const double kWindowTargetRatio = 1.5;
const double kHomeTargetRatio = 1.6;
const double kMemoryTargetRatio = 1.4;
const double kLargeBankGrowthMb = 10.0;
// The real start against the direct one; the CPU after the window on the
// large bank over the small one's.
const double kHandOverTargetRatio = 1.25;
const double kLargeBankCpuGrowthS = 0.1;
const int kSmallBankQuestions = 100;
const int kLargeBankQuestions = 200000;
const int kSettleMs = 2000;
const int kCpuWindowMs = 5000;

// How a program is started for one sample.
enum class Start { Direct, HandOverOffline, HandOverServer, HandOverAfterUncleanEnd };

using BenchSupport::median;

struct Sample
{
    double windowMs = -1;
    double homeMs = -1;
    double residentMb = -1;
    double settledMb = -1;
    double cpuAfterWindowS = -1;
};

// Resident memory of a running process, from outside it.
double residentMbOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& row : status.readAll().split('\n')) {
        if (row.startsWith("VmRSS:"))
            return row.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024.0;
    }
    return -1;
}

// User and system CPU seconds a process has used so far; -1 when gone.
double cpuSecondsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which may hold blanks: state is 3rd,
    // utime the 14th and stime the 15th of the whole line.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// The process that holds the program folder: the one the user sees, even
// when it was started by the updater rather than by us.
qint64 folderHolder(const QString& folder)
{
    QFile lock(folder + QStringLiteral("/Kestrova.lock"));
    if (!lock.open(QIODevice::ReadOnly))
        return -1;
    const qint64 pid = lock.readLine().trimmed().toLongLong();
    return pid > 0 ? pid : -1;
}

// The [AppModel] model line of a folder's Config.ini set to `model`.
bool setModel(const QString& folder, const QByteArray& model)
{
    QFile file(folder + QStringLiteral("/Config.ini"));
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray text = file.readAll();
    const int at = text.indexOf("\nmodel=");
    if (at < 0)
        return false;
    const int end = text.indexOf('\n', at + 1);
    text.replace(at + 1, (end < 0 ? text.size() : end) - at - 1, "model=" + model);
    file.resize(0);
    file.seek(0);
    return file.write(text) == text.size();
}

// The lock a program leaves when it is killed: as QLockFile writes it, naming
// a process that is gone (no system gives out a number this high).
bool leaveStaleLock(const QString& folder)
{
    QFile lock(folder + QLatin1Char('/') + SingleInstanceGuard::lockFileName());
    if (!lock.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = QByteArrayLiteral("2147483000\n") + QFile::encodeName(folder + QStringLiteral("/Kestrova"))
                            + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
    return lock.write(text) == text.size();
}

// Starts `program` with its standard error on a pipe of ours, which the
// programs it starts (the updater, then the program again) inherit: their
// probe lines arrive on it as the direct start's do. Reads them until the
// home page is drawn, then what the measured process leaves behind.
// With `keptFile`, a first start: it ends once that file is there (the home
// page's figures kept for the next start) rather than at the probe line.
Sample measure(const QString& program, const QString& folder, Start how, bool cpu,
               const QString& keptFile = QString())
{
    Sample sample;
    const bool handOver = how != Start::Direct;
    if (program.endsWith(QLatin1String("/Kestrova")) && !setModel(folder, handOver ? "0" : "1"))
        return sample;
    if (how == Start::HandOverAfterUncleanEnd && !leaveStaleLock(folder))
        return sample;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return sample;
    QByteArrayList environment;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        if (!text.startsWith("KESTROVA_HANDED_OVER=") && !text.startsWith("KESTROVA_STARTUP_PROBE="))
            environment << text;
    }
    environment << "KESTROVA_STARTUP_PROBE=1";
    if (!handOver)
        environment << "KESTROVA_HANDED_OVER=1";
    std::vector<char*> envp;
    for (QByteArray& text : environment)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    QByteArray path = QFile::encodeName(program);
    QByteArray empty;
    char* argv[] = {path.data(), empty.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    const QByteArray where = QFile::encodeName(folder);
    // posix_spawn has no working folder before glibc 2.29's addchdir_np.
    posix_spawn_file_actions_addchdir_np(&actions, where.constData());
    pid_t child = -1;
    const qint64 started = StartupProbe::monotonicMs();
    const int spawned = posix_spawn(&child, path.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return sample;
    }
    QElapsedTimer limit;
    limit.start();
    QByteArray buffer;
    qint64 measured = -1;
    double cpuAtWindow = -1;
    const int patienceMs = keptFile.isEmpty() ? 30000 : 120000;
    bool open = true;
    // Both lines: the floor's come from one paint, in either order.
    while ((keptFile.isEmpty() ? sample.homeMs < 0 || sample.windowMs < 0 : !QFile::exists(keptFile))
           && limit.elapsed() < patienceMs) {
        pollfd watched{pipeEnds[0], POLLIN, 0};
        if (open && ::poll(&watched, 1, 200) > 0) {
            char chunk[4096];
            const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
            if (got <= 0)
                open = false;
            else
                buffer.append(chunk, int(got));
        } else if (!open) {
            QThread::msleep(200);
        }
        int end;
        while ((end = buffer.indexOf('\n')) >= 0) {
            const QList<QByteArray> fields = buffer.left(end).split(' ');
            buffer.remove(0, end + 1);
            if (fields.size() != 4 || fields.at(0) != "startup-probe")
                continue;
            const double ms = double(fields.at(2).toLongLong() - started);
            if (fields.at(1) == "window-shown") {
                sample.windowMs = ms;
                measured = folderHolder(folder);
                if (measured < 0)
                    measured = child;
                cpuAtWindow = cpuSecondsOf(measured);
            } else if (fields.at(1) == "home-drawn") {
                sample.homeMs = ms;
                sample.residentMb = fields.at(3).toLongLong() / 1024.0;
            }
        }
    }
    if (measured < 0)
        measured = folderHolder(folder) > 0 ? folderHolder(folder) : child;
    // What the start left behind once the work deferred past the first
    // paint (other pages, the install report) has run.
    if (keptFile.isEmpty() && sample.homeMs >= 0) {
        QThread::msleep(kSettleMs);
        sample.settledMb = residentMbOf(measured);
        if (cpu && cpuAtWindow >= 0) {
            const qint64 left = kCpuWindowMs - (StartupProbe::monotonicMs() - started - qint64(sample.windowMs));
            if (left > 0)
                QThread::msleep(left);
            const double now = cpuSecondsOf(measured);
            if (now >= 0)
                sample.cpuAfterWindowS = now - cpuAtWindow;
        }
    }
    ::kill(pid_t(measured), SIGKILL);
    if (measured != child)
        ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The measured process may be the updater's child, not ours: its end
    // is waited for by its lock's release.
    for (int i = 0; i < 50 && ::kill(pid_t(measured), 0) == 0; ++i)
        QThread::msleep(20);
    ::close(pipeEnds[0]);
    // A killed run leaves its lock file behind; a start after a normal exit
    // finds none, and a left-over one costs the next start an extra check.
    QFile::remove(folder + QStringLiteral("/Kestrova.lock"));
    return sample;
}

// A local version service that answers every request with `version`, so
// that an updater finds nothing newer than a folder of that version.
class NoUpdateServer
{
public:
    explicit NoUpdateServer(const QByteArray& version)
        : m_reply("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(version.size())
                  + "\r\nConnection: close\r\n\r\n" + version)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_socket, 64) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~NoUpdateServer()
    {
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }
    int port() const { return m_port; }

private:
    void serve()
    {
        while (!m_stop) {
            const int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // The request head, then the reply; the body of a GET is empty.
            QByteArray head;
            char chunk[2048];
            while (!head.contains("\r\n\r\n") && head.size() < 65536) {
                const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
                if (got <= 0)
                    break;
                head.append(chunk, int(got));
            }
            ::send(client, m_reply.constData(), size_t(m_reply.size()), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    QByteArray m_reply;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The program and the updater that lies beside it.
bool copyProgram(const QString& program, const QString& folder)
{
    const QString updater = QFileInfo(program).dir().filePath(QStringLiteral("UpdateTarnel"));
    for (const auto& file : {qMakePair(program, QStringLiteral("/Kestrova")), qMakePair(updater, QStringLiteral("/UpdateTarnel"))}) {
        if (!QFile::copy(file.first, folder + file.second))
            return false;
        if (!QFile::setPermissions(folder + file.second,
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return false;
    }
    return true;
}

// A folder's [Server] ApiUrl, where the updater asks for versions.
bool setApiUrl(const QString& folder, const QString& url)
{
    QFile file(folder + QStringLiteral("/Config.ini"));
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray text = file.readAll();
    const int at = text.indexOf("\nApiUrl=");
    if (at < 0)
        return false;
    const int end = text.indexOf('\n', at + 1);
    text.replace(at + 1, (end < 0 ? text.size() : end) - at - 1, "ApiUrl=" + url.toUtf8());
    file.resize(0);
    file.seek(0);
    return file.write(text) == text.size();
}

// Config.ini and a generated bank in data/.
bool prepareFolder(const QString& folder, int questions)
{
    const QString source = QStringLiteral(KESTROVA_SOURCE_DIR);
    QFile config(source + QStringLiteral("/tools/default-config.ini"));
    if (!config.open(QIODevice::ReadOnly))
        return false;
    QFile out(folder + QStringLiteral("/Config.ini"));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(config.readAll());
    out.close();
    QDir(folder).mkpath(QStringLiteral("data"));
    QString log;
    QTextStream sink(&log);
    BankTool tool(*SqliteClass::getInstance(), sink, sink);
    const int rc = tool.run({QStringLiteral("generate"), folder + QStringLiteral("/data/MedicalDB.db"),
                             QStringLiteral("--questions"), QString::number(questions), QStringLiteral("--config"),
                             folder});
    if (rc != 0)
        std::fprintf(stderr, "%s\n", qPrintable(log));
    return rc == 0;
}

// Each program's own folder: the program, its Config.ini and a copy of the
// one generated bank, so that no run sees another's records or lock.
bool copyFolder(const QString& from, const QString& to)
{
    const QStringList files{QStringLiteral("Config.ini"), QStringLiteral("data/MedicalDB.db")};
    QDir(to).mkpath(QStringLiteral("data"));
    for (const QString& file : files) {
        if (!QFile::copy(from + QLatin1Char('/') + file, to + QLatin1Char('/') + file))
            return false;
    }
    return true;
}

struct Series
{
    std::vector<double> window, home, memory, settled, cpu;

    void add(const Sample& sample)
    {
        window.push_back(sample.windowMs);
        home.push_back(sample.homeMs);
        memory.push_back(sample.residentMb);
        settled.push_back(sample.settledMb);
        cpu.push_back(sample.cpuAfterWindowS);
    }
};

// One figure: "<name> | <program> | <floor> | ratio <r>", the target after.
void line(const QString& name, double ours, double floor, double targetRatio, int decimals = 1)
{
    const double ratio = floor > 0 ? ours / floor : 0.0;
    const QString figure = BenchSupport::ratioLine(name, QString::number(ours, 'f', decimals),
                                                   QString::number(floor, 'f', decimals), ratio);
    std::printf("%s   (target <= %.2f, %s)\n", qPrintable(figure), targetRatio, ratio <= targetRatio ? "met" : "MISSED");
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs an X display: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? QByteArray(argv[1]).toInt() : 7;
    const int largeBank = argc > 2 ? QByteArray(argv[2]).toInt() : kLargeBankQuestions;
    QStringList programs;
    // Made absolute before anything changes the current folder.
    for (int i = 3; i < argc; ++i)
        programs << QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath();
    if (programs.isEmpty())
        programs << QStringLiteral(KESTROVA_PROGRAM);
    const QList<int> banks{kSmallBankQuestions, largeBank};

    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    // The version routes of the real start against a server.
    NoUpdateServer server(QByteArrayLiteral("1.000"));
    if (server.port() == 0) {
        std::fprintf(stderr, "could not start the local version service\n");
        return 1;
    }
    const QList<Start> hows{Start::Direct, Start::HandOverOffline, Start::HandOverServer, Start::HandOverAfterUncleanEnd};
    const QStringList howNames{QStringLiteral("direct start"), QStringLiteral("real start through the hand-over, offline"),
                               QStringLiteral("real start through the hand-over, server answering no update"),
                               QStringLiteral("real start through the hand-over, offline, after an unclean end")};
    // folders[bank][program][how]: each its own copy, so that no run sees
    // another's records, kept figures or lock.
    QVector<QVector<QStringList>> folders(banks.size(), QVector<QStringList>(programs.size()));
    for (int b = 0; b < banks.size(); ++b) {
        const QString bankFolder = folder.path() + QStringLiteral("/bank%1").arg(banks.at(b));
        if (!QDir().mkpath(bankFolder) || !prepareFolder(bankFolder, banks.at(b))) {
            std::fprintf(stderr, "could not lay out the program folder\n");
            return 1;
        }
        for (int i = 0; i < programs.size(); ++i) {
            for (int h = 0; h < hows.size(); ++h) {
                const QString own =
                    folder.path() + QStringLiteral("/program%1-bank%2-start%3").arg(i + 1).arg(banks.at(b)).arg(h);
                const QString url = hows.at(h) == Start::HandOverServer
                                        ? QStringLiteral("http://127.0.0.1:%1").arg(server.port())
                                        : QString();
                const char* failed = !copyFolder(bankFolder, own)      ? "copy the bank"
                                     : !copyProgram(programs.at(i), own) ? "copy the program and its updater"
                                     : !setApiUrl(own, url)              ? "set ApiUrl"
                                                                         : nullptr;
                if (failed) {
                    std::fprintf(stderr, "could not lay out the folder of %s: %s\n", qPrintable(programs.at(i)), failed);
                    return 1;
                }
                folders[b][i] << own;
            }
        }
    }
    std::printf("start-up on banks of %d and %d questions, %d runs each, medians, after one first start each\n",
                kSmallBankQuestions, largeBank, repetitions);
    for (int i = 0; i < programs.size(); ++i)
        std::printf("program %d: %s (with the UpdateTarnel beside it)\n", i + 1, qPrintable(programs.at(i)));
    std::printf("floor: a bare window started with the program's own settings\n");
    std::fflush(stdout);

    // A bank file is kept figures for only once it has been left alone for
    // a few seconds; then each program's first start in each folder.
    QThread::sleep(4);
    for (int b = 0; b < banks.size(); ++b) {
        for (int i = 0; i < programs.size(); ++i) {
            for (const QString& own : folders.at(b).at(i))
                measure(own + QStringLiteral("/Kestrova"), own, Start::Direct, false,
                        own + QStringLiteral("/data/MedicalDB.figures"));
        }
    }
    QThread::sleep(4);

    // series[bank][program][how]; the floor is one series for all.
    QVector<QVector<std::vector<Series>>> ours(
        banks.size(), QVector<std::vector<Series>>(programs.size(), std::vector<Series>(hows.size())));
    Series floor;
    const int starts = banks.size() * programs.size() * hows.size();
    const int kinds = starts + 1;
    for (int r = 0; r < repetitions; ++r) {
        std::vector<Sample> samples(kinds);
        // Each repetition starts with a different one, so none always runs
        // first after the others.
        for (int k = 0; k < kinds; ++k) {
            const int which = (r + k) % kinds;
            if (which < starts) {
                const int h = which % hows.size();
                const int i = (which / hows.size()) % programs.size();
                const int b = which / (hows.size() * programs.size());
                const QString own = folders.at(b).at(i).at(h);
                // The CPU after the window is the program's own, measured
                // on the direct start.
                samples[which] = measure(own + QStringLiteral("/Kestrova"), own, hows.at(h), hows.at(h) == Start::Direct);
            } else {
                samples[which] = measure(QStringLiteral(KESTROVA_BARE_WINDOW), folder.path(), Start::Direct, false);
            }
        }
        bool complete = true;
        for (int which = 0; which < kinds; ++which) {
            if (samples[which].homeMs >= 0 && samples[which].windowMs >= 0)
                continue;
            complete = false;
            std::fprintf(stderr, "run %d: %s printed no probe line\n", r + 1,
                         which == starts ? "the floor"
                                         : qPrintable(QStringLiteral("program %1 on bank %2, %3")
                                                          .arg((which / hows.size()) % programs.size() + 1)
                                                          .arg(banks.at(which / (hows.size() * programs.size())))
                                                          .arg(howNames.at(which % hows.size()))));
        }
        if (!complete)
            continue;
        for (int which = 0; which < starts; ++which) {
            const int h = which % hows.size();
            const int i = (which / hows.size()) % programs.size();
            const int b = which / (hows.size() * programs.size());
            ours[b][i][h].add(samples[which]);
        }
        floor.add(samples[starts]);
    }
    if (floor.window.empty())
        return 1;
    for (int p = 0; p < programs.size(); ++p) {
        for (int b = 0; b < banks.size(); ++b) {
            const Series& s = ours[b][p][0];
            const QString at = QStringLiteral("program %1, %2 questions: ").arg(p + 1).arg(banks.at(b));
            line(at + QStringLiteral("launch to main window (ms)"), median(s.window), median(floor.window),
                 kWindowTargetRatio);
            line(at + QStringLiteral("launch to home figures drawn (ms)"), median(s.home), median(floor.home),
                 kHomeTargetRatio);
            line(at + QStringLiteral("memory at the home figures (MB)"), median(s.memory), median(floor.memory),
                 kMemoryTargetRatio);
            line(at + QStringLiteral("memory 2 s later (MB)"), median(s.settled), median(floor.settled),
                 kMemoryTargetRatio);
            // The real start against the direct one: there the floor is
            // the direct start.
            for (int h = 1; h < hows.size(); ++h) {
                line(at + howNames.at(h) + QStringLiteral(": launch to main window (ms, against the direct start)"),
                     median(ours[b][p][h].window), median(s.window), kHandOverTargetRatio);
            }
            std::printf("%s | %.3f\n",
                        qPrintable(at + QStringLiteral("CPU in the %1 s after the window (s)").arg(kCpuWindowMs / 1000)),
                        median(s.cpu));
        }
        // The large bank against the small one: the growth against the
        // allowance, which stands where the floor does.
        const double growth = median(ours[1][p][0].settled) - median(ours[0][p][0].settled);
        line(QStringLiteral("program %1: memory 2 s later, %2 less %3 questions (MB, against the MB allowed)")
                 .arg(p + 1)
                 .arg(largeBank)
                 .arg(kSmallBankQuestions),
             growth, kLargeBankGrowthMb, 1.0);
        const double cpuGrowth = median(ours[1][p][0].cpu) - median(ours[0][p][0].cpu);
        line(QStringLiteral("program %1: CPU after the window, %2 less %3 questions (s, against the s allowed)")
                 .arg(p + 1)
                 .arg(largeBank)
                 .arg(kSmallBankQuestions),
             cpuGrowth, kLargeBankCpuGrowthS, 1.0, 3);
    }
    return 0;
}

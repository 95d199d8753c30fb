// Start-up as a user feels it: from starting the program to its main window
// painted, and to the home page's figures painted, on enciphered banks of
// 100 and 200,000 questions side by side; and the resident memory at that
// moment and two seconds later, once what waits for the first paint has run.
// Each program starts once on each bank before the measured runs, as a
// user's first start after laying out the bank, so that the runs measured
// are the starts that follow, with the home page's kept figures valid.
//
// The floor is a bare Qt window of the main window's size (bench_startup_bare)
// with the program's own process settings applied the same way
// (ProcessSettings, so no OpenGL integration and the same scale factor),
// reported the way the program reports its own. Every program and the floor
// run in turn within each repetition. Needs an X display (run it under
// xvfb-run).
//
//   bench_startup [repetitions] [large bank's questions] [program to measure instead of the built one...]
//
// With several programs (say a build from before a change and one from
// after), each is measured in the same run against the same floor. One line
// per figure, for a script to read:
//
//   <name> | <program's median> | <floor's median> | ratio <program / floor>
//
// The last line of each program compares its two banks: the memory two
// seconds after the window on the large bank less that on the small one,
// against the 10 MB it may grow by.
#include "BankTool.h"
#include "BenchSupport.h"
#include "StartupProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Targets: the start as ratios to the floor; the large bank's memory as MB
// over the small one's.
const double kWindowTargetRatio = 1.5;
const double kHomeTargetRatio = 1.6;
const double kMemoryTargetRatio = 1.4;
const double kLargeBankGrowthMb = 10.0;
const int kSmallBankQuestions = 100;
const int kLargeBankQuestions = 200000;
const int kSettleMs = 2000;

using BenchSupport::median;

struct Sample
{
    double windowMs = -1;
    double homeMs = -1;
    double residentMb = -1;
    double settledMb = -1;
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

// Starts `program` and reads its probe lines until the home page is drawn.
// With `keptFile`, a first start: it ends once that file is there (the home
// page's figures kept for the next start) rather than at the probe line.
Sample measure(const QString& program, const QStringList& arguments, const QString& folder,
               const QString& keptFile = QString())
{
    Sample sample;
    QProcess child;
    child.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTROVA_STARTUP_PROBE"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    const qint64 started = StartupProbe::monotonicMs();
    child.start(program, arguments);
    QElapsedTimer limit;
    limit.start();
    QByteArray buffer;
    const int patienceMs = keptFile.isEmpty() ? 30000 : 120000;
    while ((keptFile.isEmpty() ? sample.homeMs < 0 : !QFile::exists(keptFile)) && limit.elapsed() < patienceMs) {
        if (!child.waitForReadyRead(1000) && child.state() != QProcess::Running)
            break;
        buffer += child.readAllStandardError();
        int end;
        while ((end = buffer.indexOf('\n')) >= 0) {
            const QList<QByteArray> fields = buffer.left(end).split(' ');
            buffer.remove(0, end + 1);
            if (fields.size() != 4 || fields.at(0) != "startup-probe")
                continue;
            const double ms = double(fields.at(2).toLongLong() - started);
            if (fields.at(1) == "window-shown") {
                sample.windowMs = ms;
            } else if (fields.at(1) == "home-drawn") {
                sample.homeMs = ms;
                sample.residentMb = fields.at(3).toLongLong() / 1024.0;
            }
        }
    }
    // What the start left behind once the work deferred past the first
    // paint (other pages, the install report) has run.
    if (keptFile.isEmpty() && sample.homeMs >= 0 && !child.waitForFinished(kSettleMs))
        sample.settledMb = residentMbOf(child.processId());
    child.kill();
    child.waitForFinished(5000);
    // A killed run leaves its lock file behind; a start after a normal exit
    // finds none, and a left-over one costs the next start an extra check.
    QFile::remove(folder + QStringLiteral("/Kestrova.lock"));
    return sample;
}

bool copyProgram(const QString& program, const QString& folder)
{
    if (!QFile::copy(program, folder + QStringLiteral("/Kestrova")))
        return false;
    return QFile::setPermissions(folder + QStringLiteral("/Kestrova"),
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
    BankTool tool(sink, sink);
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
    std::vector<double> window, home, memory, settled;

    void add(const Sample& sample)
    {
        window.push_back(sample.windowMs);
        home.push_back(sample.homeMs);
        memory.push_back(sample.residentMb);
        settled.push_back(sample.settledMb);
    }
};

// One figure: "<name> | <program> | <floor> | ratio <r>", the target after.
void line(const QString& name, double ours, double floor, double targetRatio)
{
    const double ratio = floor > 0 ? ours / floor : 0.0;
    const QString figure =
        BenchSupport::ratioLine(name, QString::number(ours, 'f', 1), QString::number(floor, 'f', 1), ratio);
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
    for (int i = 3; i < argc; ++i)
        programs << QString::fromLocal8Bit(argv[i]);
    if (programs.isEmpty())
        programs << QStringLiteral(KESTROVA_PROGRAM);
    const QList<int> banks{kSmallBankQuestions, largeBank};

    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    // folders[bank][program]: each its own copy, so that no run sees
    // another's records, kept figures or lock.
    QVector<QStringList> folders(banks.size());
    for (int b = 0; b < banks.size(); ++b) {
        const QString bankFolder = folder.path() + QStringLiteral("/bank%1").arg(banks.at(b));
        if (!QDir().mkpath(bankFolder) || !prepareFolder(bankFolder, banks.at(b))) {
            std::fprintf(stderr, "could not lay out the program folder\n");
            return 1;
        }
        for (int i = 0; i < programs.size(); ++i) {
            const QString own = folder.path() + QStringLiteral("/program%1-bank%2").arg(i + 1).arg(banks.at(b));
            if (!copyFolder(bankFolder, own) || !copyProgram(programs.at(i), own)) {
                std::fprintf(stderr, "could not lay out the folder of %s\n", qPrintable(programs.at(i)));
                return 1;
            }
            folders[b] << own;
        }
    }
    std::printf("start-up on banks of %d and %d questions, %d runs each, medians, after one first start each\n",
                kSmallBankQuestions, largeBank, repetitions);
    for (int i = 0; i < programs.size(); ++i)
        std::printf("program %d: %s\n", i + 1, qPrintable(programs.at(i)));
    std::printf("floor: a bare window started with the program's own settings\n");
    std::fflush(stdout);

    // A bank file is kept figures for only once it has been left alone for
    // a few seconds; then each program's first start on each bank.
    QThread::sleep(4);
    for (int b = 0; b < banks.size(); ++b) {
        for (int i = 0; i < programs.size(); ++i) {
            const QString own = folders.at(b).at(i);
            measure(own + QStringLiteral("/Kestrova"), {QString()}, own,
                    own + QStringLiteral("/data/MedicalDB.figures"));
        }
    }
    QThread::sleep(4);

    // series[bank][program]; the floor is one series for both banks.
    QVector<std::vector<Series>> ours(banks.size(), std::vector<Series>(programs.size()));
    Series floor;
    const int starts = banks.size() * programs.size();
    const int kinds = starts + 1;
    for (int r = 0; r < repetitions; ++r) {
        std::vector<Sample> samples(kinds);
        // Each repetition starts with a different one, so none always runs
        // first after the others.
        for (int k = 0; k < kinds; ++k) {
            const int which = (r + k) % kinds;
            if (which < starts) {
                const QString own = folders.at(which / programs.size()).at(which % programs.size());
                samples[which] = measure(own + QStringLiteral("/Kestrova"), {QString()}, own);
            } else {
                samples[which] = measure(QStringLiteral(KESTROVA_BARE_WINDOW), {}, folder.path());
            }
        }
        const bool complete = std::all_of(samples.begin(), samples.end(), [](const Sample& s) { return s.homeMs >= 0; });
        if (!complete) {
            std::fprintf(stderr, "run %d: a start printed no probe line\n", r + 1);
            continue;
        }
        for (int which = 0; which < starts; ++which)
            ours[which / programs.size()][which % programs.size()].add(samples[which]);
        floor.add(samples[starts]);
    }
    if (floor.window.empty())
        return 1;
    for (int p = 0; p < programs.size(); ++p) {
        for (int b = 0; b < banks.size(); ++b) {
            const Series& s = ours[b][p];
            const QString at = QStringLiteral("program %1, %2 questions: ").arg(p + 1).arg(banks.at(b));
            line(at + QStringLiteral("launch to main window (ms)"), median(s.window), median(floor.window),
                 kWindowTargetRatio);
            line(at + QStringLiteral("launch to home figures drawn (ms)"), median(s.home), median(floor.home),
                 kHomeTargetRatio);
            line(at + QStringLiteral("memory at the home figures (MB)"), median(s.memory), median(floor.memory),
                 kMemoryTargetRatio);
            line(at + QStringLiteral("memory 2 s later (MB)"), median(s.settled), median(floor.settled),
                 kMemoryTargetRatio);
        }
        // The large bank against the small one: the growth against the
        // allowance, which stands where the floor does.
        const double growth = median(ours[1][p].settled) - median(ours[0][p].settled);
        line(QStringLiteral("program %1: memory 2 s later, %2 less %3 questions (MB, against the MB allowed)")
                 .arg(p + 1)
                 .arg(largeBank)
                 .arg(kSmallBankQuestions),
             growth, kLargeBankGrowthMb, 1.0);
    }
    return 0;
}

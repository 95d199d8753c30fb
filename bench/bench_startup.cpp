// Start-up as a user feels it: from starting the program to its main window
// painted, and to the home page's figures painted, on an enciphered bank of
// 50,000 questions; and the resident memory at that moment and two seconds
// later, once what waits for the first paint has run.
//
// The floor is a bare Qt window of the main window's size (bench_startup_bare),
// reported the way the program reports its own. It is measured twice: with
// the program's own process settings applied the same way (ProcessSettings,
// so no OpenGL integration and the same scale factor), which is the floor
// the ratios and targets use; and the old-style floor, this bench's own
// window with Qt's defaults as it was measured before, shown only so that
// older figures can be read against it. Every program and both
// floors run in turn within each repetition. Needs an X display (run it
// under xvfb-run).
//
//   bench_startup [repetitions] [questions] [program to measure instead of the built one...]
//
// With several programs (say a build from before a change and one from
// after), each is measured in the same run against the same floors.
#include "BankTool.h"
#include "StartupProbe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Targets as ratios to the same-settings floor; memory is allowed more on a
// large bank, whose pages and figures the program holds.
const double kWindowTargetRatio = 1.5;
const double kHomeTargetRatio = 1.6;
const double kSmallBankMemoryTargetRatio = 1.4;
const double kLargeBankMemoryTargetRatio = 1.6;
const int kSmallBankQuestions = 1000;
const int kSettleMs = 2000;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The old-style floor: a plain top-level window started by this bench (which
// loads the libraries it links) with Qt's defaults.
int runBareWindow(int argc, char** argv)
{
    qunsetenv("QT_XCB_GL_INTEGRATION");
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1000, 680);
    window.show();
    StartupProbe::markAfterPaint(&window, "window-shown");
    StartupProbe::markAfterPaint(&window, "home-drawn");
    return app.exec();
}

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
Sample measure(const QString& program, const QStringList& arguments, const QString& folder)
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
    while (sample.homeMs < 0 && limit.elapsed() < 30000) {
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
    if (sample.homeMs >= 0 && !child.waitForFinished(kSettleMs))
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

void line(const char* what, const std::vector<double>& ours, const std::vector<double>& floor,
          const std::vector<double>& oldFloor, double targetRatio, const char* unit)
{
    const double m = median(ours), f = median(floor), o = median(oldFloor);
    const double ratio = f > 0 ? m / f : 0.0;
    std::printf("  %-34s %7.1f %s   floor %7.1f %s  ratio %5.2f (target <= %.1f, %s)   "
                "old-style floor %7.1f %s  ratio %5.2f\n",
                what, m, unit, f, unit, ratio, targetRatio, ratio <= targetRatio ? "met" : "MISSED", o, unit,
                o > 0 ? m / o : 0.0);
}

}

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--bare")
        return runBareWindow(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs an X display: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? QByteArray(argv[1]).toInt() : 7;
    const int questions = argc > 2 ? QByteArray(argv[2]).toInt() : 50000;
    QStringList programs;
    for (int i = 3; i < argc; ++i)
        programs << QString::fromLocal8Bit(argv[i]);
    if (programs.isEmpty())
        programs << QStringLiteral(KESTROVA_PROGRAM);

    QTemporaryDir folder;
    const QString bankFolder = folder.path() + QStringLiteral("/bank");
    if (!folder.isValid() || !QDir().mkpath(bankFolder) || !prepareFolder(bankFolder, questions)) {
        std::fprintf(stderr, "could not lay out the program folder\n");
        return 1;
    }
    QStringList folders;
    for (int i = 0; i < programs.size(); ++i) {
        const QString own = folder.path() + QStringLiteral("/program%1").arg(i + 1);
        if (!copyFolder(bankFolder, own) || !copyProgram(programs.at(i), own)) {
            std::fprintf(stderr, "could not lay out the folder of %s\n", qPrintable(programs.at(i)));
            return 1;
        }
        folders << own;
    }
    const QByteArray gl = qgetenv("QT_XCB_GL_INTEGRATION");
    std::printf("start-up on a %d-question bank, %d runs each, medians; QT_XCB_GL_INTEGRATION in the "
                "environment: %s\n",
                questions, repetitions, gl.isEmpty() ? "not set" : gl.constData());
    std::printf("floor: a bare window started with the program's own settings; old-style floor: a bare window "
                "as measured before (Qt's defaults, OpenGL integration loaded)\n");
    std::vector<Series> ours(programs.size());
    Series floor, oldFloor;
    const QString self = QCoreApplication::applicationFilePath();
    const int kinds = programs.size() + 2;
    for (int i = 0; i < repetitions; ++i) {
        std::vector<Sample> samples(kinds);
        // Each repetition starts with a different one, so none always runs
        // first after the others.
        for (int k = 0; k < kinds; ++k) {
            const int which = (i + k) % kinds;
            if (which < programs.size()) {
                samples[which] = measure(folders.at(which) + QStringLiteral("/Kestrova"), {QString()},
                                         folders.at(which));
            } else {
                if (which == programs.size())
                    samples[which] = measure(QStringLiteral(KESTROVA_BARE_WINDOW), {}, bankFolder);
                else
                    samples[which] = measure(self, {QStringLiteral("--bare")}, bankFolder);
            }
        }
        const bool complete = std::all_of(samples.begin(), samples.end(), [](const Sample& s) { return s.homeMs >= 0; });
        if (!complete) {
            std::fprintf(stderr, "run %d: a start printed no probe line\n", i + 1);
            continue;
        }
        for (int p = 0; p < programs.size(); ++p)
            ours[p].add(samples[p]);
        floor.add(samples[programs.size()]);
        oldFloor.add(samples[programs.size() + 1]);
    }
    if (floor.window.empty())
        return 1;
    const double memoryTarget =
        questions <= kSmallBankQuestions ? kSmallBankMemoryTargetRatio : kLargeBankMemoryTargetRatio;
    for (int p = 0; p < programs.size(); ++p) {
        std::printf("%s (%zu runs)\n", qPrintable(programs.at(p)), ours[p].window.size());
        line("launch -> main window shown", ours[p].window, floor.window, oldFloor.window, kWindowTargetRatio, "ms");
        line("launch -> home page figures drawn", ours[p].home, floor.home, oldFloor.home, kHomeTargetRatio, "ms");
        line("resident memory at the home page", ours[p].memory, floor.memory, oldFloor.memory, memoryTarget, "MB");
        line("resident memory 2 s later", ours[p].settled, floor.settled, oldFloor.settled, memoryTarget, "MB");
    }
    return 0;
}

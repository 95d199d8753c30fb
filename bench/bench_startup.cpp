// Start-up as a user feels it: from starting the program to its main window
// painted, and to the home page's figures painted, on an enciphered bank of
// 50,000 questions; and the resident memory at that moment. A bare Qt
// window started the same way is the floor; both run in turn in one run.
// Needs an X display (run it under xvfb-run).
//
//   bench_startup [repetitions] [questions] [program to measure instead of the built one]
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

const double kWindowTargetMs = 200;
const double kHomeTargetMs = 250;
const double kMemoryTargetMb = 70;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The floor: a plain top-level window of the main window's size, reported
// the way the program reports its own.
int runBareWindow(int argc, char** argv)
{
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
};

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
    child.kill();
    child.waitForFinished(5000);
    return sample;
}

bool prepareFolder(const QString& folder, int questions, const QString& program)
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
    if (!QFile::copy(program, folder + QStringLiteral("/Kestrova")))
        return false;
    QFile::setPermissions(folder + QStringLiteral("/Kestrova"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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

void line(const char* what, const std::vector<double>& ours, const std::vector<double>& bare, double target,
          const char* unit)
{
    const double m = median(ours), b = median(bare);
    std::printf("%-34s %8.1f %s   bare window %8.1f %s   ratio %5.2f   target < %.0f %s  %s\n", what, m, unit, b, unit,
                b > 0 ? m / b : 0.0, target, unit, m < target ? "met" : "MISSED");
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
    const QString program = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral(KESTROVA_PROGRAM);

    QTemporaryDir folder;
    if (!folder.isValid() || !prepareFolder(folder.path(), questions, program)) {
        std::fprintf(stderr, "could not lay out the program folder\n");
        return 1;
    }
    std::printf("start-up on a %d-question bank, %d runs each, medians\n", questions, repetitions);
    std::vector<double> window, home, memory, bareWindow, bareHome, bareMemory;
    const QString self = QCoreApplication::applicationFilePath();
    for (int i = 0; i < repetitions; ++i) {
        const Sample ours = measure(folder.path() + QStringLiteral("/Kestrova"), {QString()}, folder.path());
        const Sample bare = measure(self, {QStringLiteral("--bare")}, folder.path());
        if (ours.homeMs < 0 || bare.homeMs < 0) {
            std::fprintf(stderr, "run %d: no probe line (program %s, bare %s)\n", i + 1,
                         ours.homeMs < 0 ? "silent" : "ok", bare.homeMs < 0 ? "silent" : "ok");
            continue;
        }
        window.push_back(ours.windowMs);
        home.push_back(ours.homeMs);
        memory.push_back(ours.residentMb);
        bareWindow.push_back(bare.windowMs);
        bareHome.push_back(bare.homeMs);
        bareMemory.push_back(bare.residentMb);
    }
    if (window.empty())
        return 1;
    line("launch -> main window shown", window, bareWindow, kWindowTargetMs, "ms");
    line("launch -> home page figures drawn", home, bareHome, kHomeTargetMs, "ms");
    line("resident memory at the home page", memory, bareMemory, kMemoryTargetMb, "MB");
    return 0;
}

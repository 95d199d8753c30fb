/*
 * Helpers the benchmarks call around their own work: two settle Qt's platform and messages, others
 * supply the key and the program folder, and the rest read arguments, take times and word the
 * result. Timed steps report failure by returning false, and a median is taken only over a
 * complete set of runs.
 */
#include "BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>

namespace BenchSupport {

void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void silenceMessages()
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.*=false"));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

int argument(const QStringList& args, int at, int least, int fallback)
{
    // Text that is no number reads as 0 and then rises to `least`: "abc" with a least of 100 gives
    // 100, not the fallback.
    return args.size() > at ? std::max(least, args.at(at).toInt()) : fallback;
}

QString key()
{
    return QStringLiteral("BenchKeyBenchKeyBenchKeyBen");
}

bool enterProgramFolder(const QTemporaryDir& dir, const QString& bankKey, const QByteArray& moreConfig)
{
    QFile config(dir.filePath(QStringLiteral("Config.ini")));
    if (!dir.isValid() || !config.open(QIODevice::WriteOnly))
        return false;
    // `moreConfig` starts on a line of its own inside [Data], so its keys belong there until it
    // opens another section.
    config.write("[Data]\r\nDBKey=" + bankKey.toLatin1() + "\r\n" + moreConfig);
    config.close();
    return QDir::setCurrent(dir.path());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Four values give index 2, the third smallest.
    return values.empty() ? 0 : values[values.size() / 2];
}

double medianMs(int runs, const std::function<bool()>& prepare, const std::function<bool()>& body, bool* ok)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        if (prepare && !prepare()) {
            if (ok)
                *ok = false;
            return 0;
        }
        QElapsedTimer t;
        t.start();
        if (!body()) {
            if (ok)
                *ok = false;
            return 0;
        }
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(times);
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

QString ratioLine(const QString& name, const QString& program, const QString& floor, double ratio)
{
    return QStringLiteral("%1 | %2 | %3 | ratio %4").arg(name, program, floor).arg(ratio, 0, 'f', 2);
}

} // namespace BenchSupport

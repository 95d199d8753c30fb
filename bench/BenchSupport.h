#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QTemporaryDir;

// What the benchmarks share: their program folder, their arguments, their
// medians and the one-line figure a script reads.
namespace BenchSupport {

// Before the application is made: the offscreen platform unless one is named.
void preferOffscreen();

// After: no debug lines, none of Qt's own, and no messages at all, so that
// only the figures reach the output.
void silenceMessages();

// The whole number at `args[at]`, at least `least`; `fallback` when absent.
int argument(const QStringList& args, int at, int least, int fallback);

// The bank key every benchmark's Config.ini holds.
QString key();

// Writes `dir`'s Config.ini ([Data] DBKey=`bankKey`, then `moreConfig`) and
// makes `dir` the current folder. False when the folder is unusable.
bool enterProgramFolder(const QTemporaryDir& dir, const QString& bankKey = key(),
                        const QByteArray& moreConfig = QByteArray());

// The middle value (the upper one of an even count); 0 for none.
double median(std::vector<double> values);

// The median of `runs` timed runs of `body` in milliseconds, each after an
// untimed `prepare` when one is given. A failed step stops the runs and
// clears *ok (when given).
double medianMs(int runs, const std::function<bool()>& prepare, const std::function<bool()>& body,
                bool* ok = nullptr);

// CPU time of the calling thread in milliseconds: less disturbed than the
// wall clock on a machine others load.
double threadCpuMs();

// "<name> | <program> | <floor> | ratio <r>", the ratio to two places.
QString ratioLine(const QString& name, const QString& program, const QString& floor, double ratio);

} // namespace BenchSupport

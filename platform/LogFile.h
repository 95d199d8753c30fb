#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// One program's diagnostic log: one line per message, appended to a file
// that is opened and closed for each message, so every line is on disk when
// the call returns. All log files of the process share one lock, so lines
// written from several threads never mix.
class LogFile
{
public:
    // `sizeLimit` < 0: no limit; otherwise a file larger than the limit is
    // deleted before the next line is written.
    LogFile(const QString& fileName, bool writeWarnings, qint64 sizeLimit);

    QString fileName() const { return m_fileName; }

    // "Debug:", "Critical:", "Fatal:", "Warning:"; empty for other levels.
    static QString levelText(QtMsgType type);
    // The line without its "\r\n" ending.
    static QString formatLine(QtMsgType type, const QMessageLogContext& context,
                              const QString& message, const QDateTime& time);

    // Never reports its own failures and never logs. The line never shows
    // the context's location: "File:() Line:(0)" whatever the build type.
    void write(QtMsgType type, const QMessageLogContext& context, const QString& message) const;

private:
    QString m_fileName;
    bool m_writeWarnings;
    qint64 m_sizeLimit;
};

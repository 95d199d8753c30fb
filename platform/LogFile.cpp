#include "LogFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTextStream>

namespace {
// Process-wide and never destroyed: messages may still arrive from other
// threads while static objects are torn down. Not recursive: nothing under
// it may log.
QMutex& logLock()
{
    static QMutex* lock = new QMutex;
    return *lock;
}
}

LogFile::LogFile(const QString& fileName, bool writeWarnings, qint64 sizeLimit)
    : m_fileName(fileName), m_writeWarnings(writeWarnings), m_sizeLimit(sizeLimit)
{
}

QString LogFile::levelText(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("Debug:");
    case QtWarningMsg: return QStringLiteral("Warning:");
    case QtCriticalMsg: return QStringLiteral("Critical:");
    case QtFatalMsg: return QStringLiteral("Fatal:");
    default: return QString();
    }
}

QString LogFile::formatLine(QtMsgType type, const QMessageLogContext& context,
                            const QString& message, const QDateTime& time)
{
    const QString location = QStringLiteral("File:(%1) Line:(%2)")
                                 .arg(QString::fromLocal8Bit(context.file))
                                 .arg(context.line);
    const QString when = QStringLiteral("(%1)").arg(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")));
    return QStringLiteral("%1 %2 %3 %4").arg(levelText(type), location, message, when);
}

void LogFile::write(QtMsgType type, const QMessageLogContext& context, const QString& message) const
{
    if (type == QtWarningMsg && !m_writeWarnings)
        return;
    // The program's lines carry no source location in any build type: a
    // Debug build would otherwise put the build machine's paths in the log.
    Q_UNUSED(context)
    const QString line = formatLine(type, QMessageLogContext(), message, QDateTime::currentDateTime());

    QMutexLocker locker(&logLock());
    if (m_sizeLimit >= 0) {
        const QFileInfo info(m_fileName);
        if (info.exists() && info.size() > m_sizeLimit)
            QFile::remove(m_fileName);
    }
    QFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QTextStream stream(&file);
    stream << line << "\r\n";
    stream.flush();
    file.close();
}

#include "LogMessageHandler.h"

#include "LogFile.h"

const LogFile& mainLogFile()
{
    // Never destroyed: threads may still log while the process ends.
    static const LogFile* log =
        new LogFile(QStringLiteral("quillomarlogs.txt"), false, 4194304);
    return *log;
}

void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    mainLogFile().write(type, context, message);
}

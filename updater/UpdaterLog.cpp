#include "UpdaterLog.h"

#include "LogFile.h"

const LogFile& updaterLogFile()
{
    // Never destroyed: a late message while the process ends still finds it.
    static const LogFile* log = new LogFile(QStringLiteral("updatetarnellogs.txt"), true, -1);
    return *log;
}

void updaterLogMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    updaterLogFile().write(type, context, message);
}

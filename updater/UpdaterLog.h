#pragma once

#include <QtGlobal>

class LogFile;

// The updater's log: "updatetarnellogs.txt" in the current folder, every
// level, only ever appended to.
const LogFile& updaterLogFile();

// Installed with qInstallMessageHandler; called on the thread that logs.
void updaterLogMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

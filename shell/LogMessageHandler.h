#pragma once

#include <QtGlobal>

class LogFile;

// The main program's log: "quillomarlogs.txt" in the current folder,
// warnings left out, started afresh once it grows past 4194304 bytes.
const LogFile& mainLogFile();

// Installed with qInstallMessageHandler; called on the thread that logs.
void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

#include "MemoryRelease.h"
#include "SqliteMemory.h"
#include "ServerCommand.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>

int main(int argc, char* argv[])
{
    MemoryRelease::configure();
    SqliteMemory::configure();
    QCoreApplication app(argc, argv);
    // The shared document code's size lines are the program's; in the
    // server's journal they would only repeat each request's line.
    QLoggingCategory::setFilterRules(QStringLiteral("kestrova.sync.document.debug=false"));
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setCodec("UTF-8");
    err.setCodec("UTF-8");
    return ServerCommand::run(arguments, out, err);
}

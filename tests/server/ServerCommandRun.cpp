/*
 * Runs the server's command in this process with strings in place of its two output streams, and
 * returns its exit code and their non-empty lines.
 */
#include "ServerCommandRun.h"

#include "ServerCommand.h"

#include <QTextStream>

ServerCommandRun ServerCommandRun::of(const QStringList& arguments)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    ServerCommandRun run;
    run.code = ServerCommand::run(arguments, outStream, errStream);
    outStream.flush();
    errStream.flush();
    run.out = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.err = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

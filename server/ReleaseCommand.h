#pragma once

#include <QStringList>
#include <QTextStream>

class ServerContext;

// kestrova-server release database|program VERSION FILE.zip --key KEYFILE:
// signs and stores an update package, then announces its version.
namespace ReleaseCommand {

int run(ServerContext& context, const QStringList& words, QTextStream& out, QTextStream& err);

} // namespace ReleaseCommand

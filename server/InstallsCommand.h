#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

class ServerContext;

// kestrova-server installs list [--since DATE] [--json]: how many machines
// run each bank edition, by the programs' install reports, and the
// machines seen since DATE. A machine id is shown by its first characters
// only: it identifies a student's computer.
namespace InstallsCommand {

int run(ServerContext& context, const QStringList& words, QTextStream& out, QTextStream& err);

// The first 8 characters of a machine id: enough to tell a school's
// machines apart, not enough to name one elsewhere.
QString shortMachine(const QString& machine);

} // namespace InstallsCommand

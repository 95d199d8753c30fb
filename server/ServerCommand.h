#pragma once

#include <QStringList>
#include <QTextStream>

// The command line of kestrova-server:
//   kestrova-server [--config FILE] [--data DIR] [--listen HOST:PORT]   serve
//   ... user add PHONE | user passwd PHONE | user remove PHONE | user list
//   ... check
//   ... key new [--out FILE] | key public FILE
//   ... release database|program VERSION FILE.zip --key KEYFILE
//   ... feedback list | reports list  [--since DATE] [--json]
// Returns the process's exit code; `out` gets what the command answers,
// `err` why it failed.
namespace ServerCommand {

int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace ServerCommand

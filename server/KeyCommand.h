#pragma once

#include <QStringList>
#include <QTextStream>

// kestrova-server key new [--out FILE]: a new update signing key, kept
// owner-only in FILE (default "signing.key"), never over an existing file;
// prints the public half as the program's Config.ini takes it, on the last
// line. key public FILE prints that line again for an existing key.
namespace KeyCommand {

int run(const QStringList& words, QTextStream& out, QTextStream& err);

} // namespace KeyCommand

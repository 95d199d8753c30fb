#pragma once

#include <QStringList>
#include <QTextStream>

class ServerContext;

// kestrova-server subject add|list|remove|update: the administrator's
// publishing commands, over SubjectService.
namespace SubjectCommand {

// `words` starts with "subject"; returns the exit status.
int run(ServerContext& context, const QStringList& words, QTextStream& out, QTextStream& err);

extern const char kUsage[];

} // namespace SubjectCommand

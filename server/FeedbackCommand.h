#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

class ServerContext;
struct StoredFeedback;

// kestrova-server feedback list [--since DATE] [--json] and reports list
// [...]: what students sent, newest first. Only what they typed is shown;
// a phone number only masked.
namespace FeedbackCommand {

int run(ServerContext& context, const QStringList& words, QTextStream& out, QTextStream& err);

// "13812345678" -> "138****5678"; shorter texts are masked whole.
QString maskPhone(const QString& phone);
// Control and format characters (terminal escapes, bidirectional
// overrides) shown as U+FFFD; line ends kept when `keepLines`.
QString printable(const QString& text, bool keepLines);

} // namespace FeedbackCommand

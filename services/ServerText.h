#pragma once

#include <QString>

// Text that came from a server, made fit for a label or a message box:
// white space collapsed and cut to a readable length. Labels that show it
// are set to plain text.
namespace ServerText {

QString readable(const QString& text, int maxLength = 160);

} // namespace ServerText

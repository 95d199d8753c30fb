#pragma once

#include <QString>

// Text that came from a server, made fit for a label or a message box:
// bidirectional controls taken out (an override would show one name as
// another, reversed), white space collapsed and cut to a readable length.
// Labels that show it are set to plain text. Every server text the program
// shows goes through here.
namespace ServerText {

QString readable(const QString& text, int maxLength = 160);

// True for the characters that change the direction text is laid out in:
// the embeddings, overrides and isolates and their ends, and the marks.
bool isDirectionControl(QChar ch);

} // namespace ServerText

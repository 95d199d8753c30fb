#pragma once

#include <QString>
#include <QtGlobal>

// One feedback ("002") or error report ("003") kept in the journal while
// the web service could not be reached.
struct OutboxRow
{
    qint64 serial = 0;      // lsh: names the row for its deletion
    QString type;           // "002" feedback, "003" error report
    QString message;        // userNote: what the user wrote
    int questionId = 0;     // queId: the reported question
    QString questionText;   // userAnswer: the reported question's text
    int errorKind = 0;      // userFav: the kind of error reported
    QString time;           // userTime as stored: when the feedback was written
};

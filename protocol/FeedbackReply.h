#pragma once

#include <QByteArray>
#include <QString>

// The web service's answer to a feedback or an error report: an object
// such as {status:0,msg:"..."} (JSON, or the same with bare keys and
// single-quoted texts). Read as data only; nothing of it is ever run.
class FeedbackReply
{
public:
    // True for an object with a numeric status (a number, or a text that
    // holds an integer); `msg` is its "msg" as text, "undefined" when absent.
    static bool parse(const QByteArray& body, int& status, QString& msg);
    // The JSON form, as the services server answers: status 0 taken.
    static QByteArray write(int status, const QString& msg);
};

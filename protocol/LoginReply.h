#pragma once

#include <QByteArray>
#include <QString>

// The record server's answer to a login: a JSON object with "status" (0
// logged in, 1 refused, 2 too many tries), "token" (the session token when
// logged in, else empty) and "msg" (the reason, for the user).
struct LoginReply
{
    enum Status { LoggedIn = 0, Refused = 1, Limited = 2 };

    int status = -1;
    QString token;
    QString msg;

    static QByteArray write(int status, const QString& token, const QString& msg);
    // False for anything but a JSON object with a numeric status; the
    // other fields are then left empty.
    static bool read(const QByteArray& body, LoginReply& reply);
};

#pragma once

#include <QByteArray>
#include <QString>

// The record server's answer to a login: a JSON object with "status" (0
// logged in, 1 refused, 2 too many tries from this address, 3 too many
// passwords tried on the account from computers that never logged in to
// it), "token" (the session token when logged in, else empty), "msg" (the
// reason, for the user) and "device" (when logged in: the computer's mark,
// which the program sends as the login form's "device" next time, so that
// the account knows it; absent from servers that give none).
struct LoginReply
{
    enum Status { LoggedIn = 0, Refused = 1, Limited = 2, Guarded = 3 };

    int status = -1;
    QString token;
    QString msg;
    QString device;

    static QByteArray write(int status, const QString& token, const QString& msg, const QString& device = QString());
    // False for anything but a JSON object with a numeric status; the
    // other fields are then left empty.
    static bool read(const QByteArray& body, LoginReply& reply);
};

#pragma once

#include <QByteArray>
#include <QString>

// The marks record servers give this installation at a login, one per
// server and account, kept in the owner-only file "account.device" in the
// program folder. Shown at the next login, a mark tells the server that
// this computer has logged in to the account before, so a guesser who
// spent the account's tries cannot shut its owner out. The mark outlives
// the session: it stays when the token is dropped or was never kept.
// Never logged.
class DeviceMark
{
public:
    // The mark `server` gave for `phone`, or empty.
    static QByteArray forLogin(const QString& server, const QString& phone);
    // Keeps `mark` for `server` and `phone` (replacing the one before); an
    // empty or ill-formed mark changes nothing. False when the file could
    // not be written.
    static bool keep(const QString& server, const QString& phone, const QByteArray& mark);

    static QString fileName();
    // base64url text of 16 to 128 characters.
    static bool isWellFormed(const QByteArray& mark);
};

#pragma once

#include <QByteArray>
#include <QString>

// The record server's login token. It lives for the run in memory and, when
// the user asks to be remembered, also in the owner-only file
// "account.token" in the program folder. The password is never kept.
//
// A token belongs to the server that issued it: it is offered only while
// [Server] RecordUrl still names that server, so changing the setting never
// hands it to another host.
class AccountToken
{
public:
    struct Session
    {
        QString server;     // the RecordUrl base the token came from
        QString phone;      // the account's login
        QByteArray token;

        bool isValid() const;
    };

    // The session for the configured record server; invalid when there is
    // none (not logged in, another server, or offline).
    static Session current();
    // The session in the file, as the next start finds it.
    static Session remembered();
    // Keeps the session for the run; `remember` also writes it to the file
    // (replacing one left by an earlier login), otherwise any such file goes.
    // False when the remembered file could not be written.
    static bool keep(const Session& session, bool remember);
    // Drops the session and its file: the server no longer takes it.
    static void forget();

    static QString fileName();
    // Text a server may hand out as a token: 16 to 512 characters of
    // base64url, hex or base64, so it fits an HTTP header as it is.
    static bool isWellFormed(const QByteArray& token);
};

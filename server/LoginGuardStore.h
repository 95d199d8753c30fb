#pragma once

#include "StoreOutcome.h"

#include <QByteArray>
#include <QString>

// What protects an account's password from guessing, kept in the store so
// that every server on one database and the administrator's commands see
// the same: the passwords checked for computers the account does not know,
// within a window of time, and the marks of the computers that have logged
// in to it (each kept as its hash).
class LoginGuardStore : public StoreOutcome
{
public:
    virtual ~LoginGuardStore() = default;

    // Counts one password check for `phone` when fewer than `budget` were
    // counted in the window that began within `windowMs` before `nowMs`
    // (an older window starts again at `nowMs`): Done when counted, Exists
    // when the budget is spent. One statement, so that requests at the same
    // moment on any server cannot pass the budget together.
    virtual Outcome reserveGuess(const QString& phone, qint64 nowMs, qint64 windowMs, int budget) = 0;
    // Forgets the checks counted for `phone`.
    virtual Outcome clearGuesses(const QString& phone) = 0;
    // Done when `markHash` is the mark of a computer that logged in to
    // `account`.
    virtual Outcome knownDevice(qint64 account, const QByteArray& markHash) = 0;
    // Keeps the mark (or its new last time); an account keeps its `keep`
    // most recently seen computers.
    virtual Outcome keepDevice(qint64 account, const QByteArray& markHash, const QString& seenAt, int keep) = 0;
    // The key computers' marks are signed with, as hex: `made` when the
    // store has none yet, otherwise the one the store holds, so that every
    // server on one database signs and checks alike.
    virtual Outcome markKey(const QByteArray& made, QByteArray& key) = 0;
};

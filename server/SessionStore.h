#pragma once

#include "StoreOutcome.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The sessions of the accounts, kept by their token's hash.
class SessionStore : public StoreOutcome
{
public:
    virtual ~SessionStore() = default;

    // Expired sessions of the account go as a new one starts.
    virtual Outcome addToken(qint64 account, const QByteArray& tokenHash, const QDateTime& expiresUtc) = 0;
    // The account of a session unexpired at `nowUtc`; NotFound for any other.
    virtual Outcome tokenAccount(const QByteArray& tokenHash, const QDateTime& nowUtc, qint64& account,
                                 QString& phone) = 0;
};

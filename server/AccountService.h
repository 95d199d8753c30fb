#pragma once

#include "RateLimiter.h"
#include "ServerSettings.h"
#include "AccountStore.h"
#include "SessionStore.h"

#include <QByteArray>
#include <QString>

#include <mutex>

// Accounts: phone number and password (an Argon2id hash), sessions as
// random tokens kept only as their SHA-256. Knows no HTTP.
class AccountService
{
public:
    enum Result { Ok, Refused, Limited, Unavailable };

    AccountService(AccountStore& accounts, SessionStore& sessions, const ServerSettings& settings);

    // On Ok `token` is the new session; otherwise `message` says why, in
    // Chinese. `address` is the caller's network address.
    Result login(const QString& phone, const QString& password, const QString& address, QString& token,
                 QString& message);
    // Ok with the account of an unexpired token; Refused for any other.
    Result authenticate(const QString& token, qint64& account, QString& phone);
    // The account of a plain request on a server that allows them.
    Result plainAccount(const QString& phone, const QString& machine, qint64& account);

    // Administration: a new account or password gets `password`.
    AccountStore::Outcome addUser(const QString& phone, QString& password);
    AccountStore::Outcome resetPassword(const QString& phone, QString& password);

    static bool validPhone(const QString& phone);
    static QString newPassword();
    static QByteArray tokenHash(const QString& token);
    QByteArray hashPassword(const QString& password) const;

private:
    bool verify(const QByteArray& hash, const QString& password) const;

    AccountStore& m_accounts;
    SessionStore& m_sessions;
    const ServerSettings& m_settings;
    // Every attempt of an address; the failures on an account, and those
    // of each address on it.
    RateLimiter m_perAddress;
    RateLimiter m_accountFailures;
    RateLimiter m_addressFailures;
    std::once_flag m_decoyOnce;
    QByteArray m_decoyHash;
};

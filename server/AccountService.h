#pragma once

#include "PasswordCheckSlots.h"
#include "RateLimiter.h"
#include "ServerSettings.h"
#include "AccountStore.h"
#include "LoginGuardStore.h"
#include "SessionStore.h"

#include <QByteArray>
#include <QString>

#include <mutex>

// Accounts: phone number and password (an Argon2id hash), sessions as
// random tokens kept only as their SHA-256. Knows no HTTP.
//
// Guessing is slowed twice: each address has its attempts per minute, and
// each account has its passwords checked per hour for computers it does
// not know, whatever their addresses. A computer that has logged in to the
// account before (it shows the device mark it was given then, or a session
// of the account) is not held by the second limit, so a guesser cannot lock
// the owner out. Each account also has its passwords checked per minute,
// those that log in too, whatever the computer: its own right password
// from many addresses cannot keep the checks from its classmates. A login
// showing a mark given for its number is bounded by its account alone:
// nothing its address spent refuses it. A login refused without a check
// (a malformed number, an empty password) spends nothing, neither a guess
// of its number nor anything of its address's; one told the checks are
// busy counts on its address as a failure does.
//
// A mark is signed for its phone number with a key the store keeps: a
// login that shows one is known at once, without the store, as coming
// from a computer that logged in to that number before, and waits for a
// password check ahead of those that do not. Guessers of unknown numbers
// never have one, and the check tells them nothing about a number.
class AccountService
{
public:
    // Guarded: the account's checks for unknown computers are spent.
    enum Result { Ok, Refused, Limited, Guarded, Unavailable };

    struct Attempt
    {
        QString phone;
        QString password;
        QString address;  // the caller's network address
        QString device;   // the mark its computer was given at a login, if any
        QString session;  // a session token it holds, if any
    };
    struct Granted
    {
        QString token;    // the new session
        QString device;   // the computer's mark, to show at the next login
        QString message;  // why not, in Chinese
    };

    AccountService(AccountStore& accounts, SessionStore& sessions, LoginGuardStore& guards,
                   const ServerSettings& settings);

    Result login(const Attempt& attempt, Granted& granted);
    // The answer to a login that found no room to wait for a password
    // check, or waited too long: Unavailable, counted on its address (but
    // for a computer with its mark); Limited once its address is; Refused
    // for one refused without a check anyway.
    Result busy(const Attempt& attempt, Granted& granted);
    // A login from a computer without a mark or session.
    Result login(const QString& phone, const QString& password, const QString& address, QString& token,
                 QString& message);
    // Ok with the account of an unexpired token; Refused for any other.
    Result authenticate(const QString& token, qint64& account, QString& phone);
    // The account of a plain request on a server that allows them.
    Result plainAccount(const QString& phone, const QString& machine, qint64& account);

    // Administration: a new account or password gets `password`.
    AccountStore::Outcome addUser(const QString& phone, QString& password);
    // Also forgets the guesses counted on the account.
    AccountStore::Outcome resetPassword(const QString& phone, QString& password);

    static bool validPhone(const QString& phone);
    static QString newPassword();
    static QByteArray tokenHash(const QString& token);
    QByteArray hashPassword(const QString& password) const;

    static QString randomText();

    // How long a login waits for a password check before it is told to
    // come back.
    static constexpr int kPasswordWaitMs = 5000;
    // The same for a login from a computer that logged in before: only the
    // school's own computers wait with it, so it waits longer, and is
    // still answered before the program's request timer (15 s) ends.
    static constexpr int kKnownComputerWaitMs = 12000;

    // Reads the key marks are signed with, made by the first server on the
    // store; false when the store cannot be asked.
    bool readMarkKey();
    // Whether `mark` was given at a login to `phone`. Asks no store, and
    // takes the same steps whether or not the number has an account.
    bool markGivenTo(const QString& phone, const QString& mark) const;

    // The password checks under way, for whoever must wait until they
    // are all taken or done.
    PasswordCheckSlots& passwordChecks() { return m_passwordSlots; }

private:
    static Result busyReply(Granted& granted);
    static Result limitedReply(Granted& granted);
    // Whether a check could ever find `password` right.
    static bool checkablePassword(const QString& password);
    // True with `result` for an attempt refused before anything is
    // counted or checked.
    bool refusedUnchecked(const Attempt& attempt, qint64 now, Granted& granted, Result& result);
    // Counts an attempt on its address's failures and on all its
    // attempts; false, counting nothing, when either is spent.
    bool countOnAddress(const QString& share, qint64 now);
    bool verify(const QByteArray& hash, const QString& password) const;
    // A new mark for a computer that logged in to `phone`.
    QString newMark(const QString& phone) const;
    QByteArray markKey() const;
    // Whether the attempt comes from a computer that has logged in to
    // `account` before.
    bool knownComputer(const Attempt& attempt, qint64 account, const QByteArray& markHash);

    AccountStore& m_accounts;
    SessionStore& m_sessions;
    LoginGuardStore& m_guards;
    const ServerSettings& m_settings;
    // An address's attempts without a mark but those that logged in; all
    // of them, so that what its checks cost is bounded whatever numbers
    // and passwords it tries (neither counts one refused unchecked); the
    // failures of each known computer; the passwords checked for each
    // account (by phone number).
    RateLimiter m_perAddress;
    RateLimiter m_perAddressAll;
    RateLimiter m_computerFailures;
    RateLimiter m_perAccount;
    PasswordCheckSlots m_passwordSlots;
    std::once_flag m_decoyOnce;
    QByteArray m_decoyHash;
    mutable std::mutex m_keyMutex;
    QByteArray m_markKey;
};

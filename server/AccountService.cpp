#include "AccountService.h"

#include "AddressShare.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>

#include <sodium.h>

#include <algorithm>
#include <memory>

namespace {

const char kWrongLogin[] = "手机号或密码错误";
const char kGuarded[] = "此账号近期密码错误过多，未登录过的电脑暂不能登录，请在登录过的电脑上登录或一小时后再试";
const qint64 kGuessWindowMs = 3600 * 1000;
// The computers an account remembers: more than one student ever uses.
const int kKeptComputers = 20;
// All attempts of one address a minute, those that log in too, against
// its failures: room for a class behind one gateway logging in together.
const int kAllAttemptsFactor = 30;
const char kBusy[] = "服务器繁忙，请稍后再试";
const char kTooOften[] = "登录尝试过于频繁，请稍后再试";
// A mark: a random part and the first half of its signature, in the shape
// of the random marks given before marks were signed (43 characters).
const int kMarkRandom = 16;
const int kMarkSigned = 16;
const int kMarkKeyBytes = crypto_auth_hmacsha256_KEYBYTES;

// The signature of a mark's random part for `phone`.
void signMark(const QByteArray& key, const QString& phone, const unsigned char* random, unsigned char* out)
{
    static const char kPurpose[] = "kestrova device mark\n";
    const QByteArray number = phone.toUtf8() + '\n';
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()));
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(kPurpose), sizeof kPurpose - 1);
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(number.constData()),
                                  size_t(number.size()));
    crypto_auth_hmacsha256_update(&state, random, kMarkRandom);
    unsigned char full[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_final(&state, full);
    std::copy(full, full + kMarkSigned, out);
    sodium_memzero(&state, sizeof state);
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

AccountService::AccountService(AccountStore& accounts, SessionStore& sessions, LoginGuardStore& guards,
                               const ServerSettings& settings)
    : m_accounts(accounts), m_sessions(sessions), m_guards(guards), m_settings(settings),
      m_perAddress(settings.loginPerMinute * 3, 60000),
      m_perAddressAll(settings.loginPerMinute * kAllAttemptsFactor, 60000),
      m_computerFailures(settings.loginPerMinute, 60000),
      m_perAccount(settings.loginPerMinute * 3, 60000),
      m_passwordSlots(settings.passwordChecksAtOnce)
{
    if (sodium_init() < 0)
        qFatal("libsodium cannot start");
}

bool AccountService::validPhone(const QString& phone)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{5,20}$"));
    return pattern.match(phone).hasMatch();
}

QString AccountService::newPassword()
{
    // No 0/O, 1/l/I: it is read off a terminal and typed again.
    static const char alphabet[] = "23456789abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ";
    QString out;
    for (int i = 0; i < 14; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
    return out;
}

QByteArray AccountService::tokenHash(const QString& token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex();
}

QByteArray AccountService::hashPassword(const QString& password) const
{
    unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    size_t mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (m_settings.hashStrength == QLatin1String("moderate")) {
        ops = crypto_pwhash_OPSLIMIT_MODERATE;
        mem = crypto_pwhash_MEMLIMIT_MODERATE;
    } else if (m_settings.hashStrength == QLatin1String("minimum")) {
        ops = crypto_pwhash_OPSLIMIT_MIN;
        mem = crypto_pwhash_MEMLIMIT_MIN;
    }
    QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const bool made =
        crypto_pwhash_str_alg(out, utf8.constData(), size_t(utf8.size()), ops, mem, crypto_pwhash_ALG_ARGON2ID13) == 0;
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    return made ? QByteArray(out) : QByteArray();
}

bool AccountService::verify(const QByteArray& hash, const QString& password) const
{
    QByteArray utf8 = password.toUtf8();
    const bool right =
        !hash.isEmpty() && crypto_pwhash_str_verify(hash.constData(), utf8.constData(), size_t(utf8.size())) == 0;
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    return right;
}

AccountService::Result AccountService::login(const QString& phone, const QString& password, const QString& address,
                                             QString& token, QString& message)
{
    Granted granted;
    const Result r = login(Attempt{phone, password, address, QString(), QString()}, granted);
    token = granted.token;
    message = granted.message;
    return r;
}

bool AccountService::readMarkKey()
{
    unsigned char raw[kMarkKeyBytes];
    randombytes_buf(raw, sizeof raw);
    const QByteArray made = QByteArray(reinterpret_cast<const char*>(raw), sizeof raw).toHex();
    sodium_memzero(raw, sizeof raw);
    QByteArray hex;
    if (m_guards.markKey(made, hex) != LoginGuardStore::Done)
        return false;
    const QByteArray key = QByteArray::fromHex(hex);
    if (key.size() != kMarkKeyBytes)
        return false;
    std::lock_guard<std::mutex> lock(m_keyMutex);
    m_markKey = key;
    return true;
}

QByteArray AccountService::markKey() const
{
    std::lock_guard<std::mutex> lock(m_keyMutex);
    return m_markKey;
}

QString AccountService::newMark(const QString& phone) const
{
    const QByteArray key = markKey();
    // Without the key the computer is still known at its next login, by
    // the store, only not ahead of others.
    if (key.isEmpty())
        return randomText();
    unsigned char raw[kMarkRandom + kMarkSigned];
    randombytes_buf(raw, kMarkRandom);
    signMark(key, phone, raw, raw + kMarkRandom);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw), sizeof raw)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool AccountService::markGivenTo(const QString& phone, const QString& mark) const
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    const QByteArray key = markKey();
    if (key.isEmpty() || !shape.match(mark).hasMatch())
        return false;
    const QByteArray raw = QByteArray::fromBase64(mark.toLatin1(), QByteArray::Base64UrlEncoding);
    if (raw.size() != kMarkRandom + kMarkSigned)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.constData());
    unsigned char expected[kMarkSigned];
    signMark(key, phone, bytes, expected);
    return sodium_memcmp(expected, bytes + kMarkRandom, kMarkSigned) == 0;
}

AccountService::Result AccountService::busyReply(Granted& granted)
{
    granted = Granted();
    granted.message = QString::fromUtf8(kBusy);
    return Unavailable;
}

AccountService::Result AccountService::limitedReply(Granted& granted)
{
    granted.message = QString::fromUtf8(kTooOften);
    return Limited;
}

bool AccountService::checkablePassword(const QString& password)
{
    // No password given here holds a NUL, and none can be typed.
    return !password.isEmpty() && !password.contains(QChar(0));
}

bool AccountService::refusedUnchecked(const Attempt& attempt, qint64 now, Granted& granted, Result& result)
{
    if (!validPhone(attempt.phone) || !checkablePassword(attempt.password)) {
        granted.message = QString::fromUtf8(kWrongLogin);
        result = Refused;
        return true;
    }
    // An account whose checks are spent is told so before the store is
    // asked: its flood costs nothing more.
    if (m_perAccount.reached(attempt.phone, now)) {
        result = limitedReply(granted);
        return true;
    }
    return false;
}

bool AccountService::countOnAddress(const QString& share, qint64 now)
{
    if (!m_perAddress.allow(share, now))
        return false;
    if (!m_perAddressAll.allow(share, now)) {
        m_perAddress.refund(share, now);
        return false;
    }
    return true;
}

AccountService::Result AccountService::busy(const Attempt& attempt, Granted& granted)
{
    granted = Granted();
    const qint64 now = nowMs();
    Result result = Unavailable;
    if (refusedUnchecked(attempt, now, granted, result))
        return result;
    // Told to come back, it counts on its address as a failure does, so an
    // address that keeps the checks full is limited as one that fails
    // them; a computer with its mark is bounded by its account alone.
    if (!markGivenTo(attempt.phone, attempt.device) && !countOnAddress(AddressShare::of(attempt.address), now))
        return limitedReply(granted);
    return busyReply(granted);
}

bool AccountService::knownComputer(const Attempt& attempt, qint64 account, const QByteArray& markHash)
{
    if (!markHash.isEmpty() && m_guards.knownDevice(account, markHash) == LoginGuardStore::Done)
        return true;
    qint64 owner = 0;
    QString phone;
    return !attempt.session.isEmpty() && authenticate(attempt.session, owner, phone) == Ok && owner == account;
}

AccountService::Result AccountService::login(const Attempt& attempt, Granted& granted)
{
    granted = Granted();
    const qint64 now = nowMs();
    // A login refused without a password check (a malformed number, a
    // password that cannot be right, an account whose checks are spent)
    // spends nothing: no guess of its number, no allowance of its address.
    Result early = Refused;
    if (refusedUnchecked(attempt, now, granted, early))
        return early;
    const QString share = AddressShare::of(attempt.address);
    // A computer showing the mark it was given for this number is bounded
    // by the account alone, never by its address: one sender behind a
    // school's gateway cannot keep the school's own computers out.
    const bool marked = markGivenTo(attempt.phone, attempt.device);
    // Other logins count on their address's failures and on all its
    // attempts, while they run (so parallel ones cannot pass the limits
    // together). One that logs in is taken back from the failures, since a
    // class behind one gateway logs in together and a guesser fails; one
    // refused without a check from both.
    bool countsOnAddress = !marked;
    if (countsOnAddress && !countOnAddress(share, now))
        return limitedReply(granted);
    bool countsOnAccount = false;
    const auto unchecked = [&] {
        if (countsOnAddress) {
            m_perAddress.refund(share, now);
            m_perAddressAll.refund(share, now);
        }
        if (countsOnAccount)
            m_perAccount.refund(attempt.phone, now);
    };
    const auto unavailable = [&] {
        unchecked();
        granted.message = QStringLiteral("服务器暂时无法登录，请稍后再试");
        return Unavailable;
    };
    qint64 account = 0;
    QByteArray hash;
    AccountStore::Outcome found = m_accounts.findAccount(attempt.phone, account, hash);
    if (found == AccountStore::Unavailable)
        return unavailable();
    static const QRegularExpression markShape(QStringLiteral("^[A-Za-z0-9_-]{16,128}$"));
    const QByteArray markHash = markShape.match(attempt.device).hasMatch() ? tokenHash(attempt.device) : QByteArray();
    // The owner's computers pass; everyone else shares the account's
    // checks per hour, however many addresses they come from.
    const bool known = found == AccountStore::Done && knownComputer(attempt, account, markHash);
    const QString computer = markHash.isEmpty() ? attempt.phone + QLatin1Char(' ') + share
                                                : QString::fromLatin1(markHash);
    // An account's checks count, those that log in too: as many a minute as
    // an address may fail, far more than its owner's computers need, and
    // few enough at any hash strength that its right password from many
    // addresses cannot keep the checks busy. Counted while the login runs,
    // so that parallel ones cannot pass together; taken back for one not
    // checked, and for a new computer's wrong password, which the guesses
    // per hour count: a guesser never spends the owner's.
    if (found == AccountStore::Done) {
        if (!m_perAccount.allow(attempt.phone, now)) {
            unchecked();
            return limitedReply(granted);
        }
        countsOnAccount = true;
    }
    // A password check takes its hash's memory: only a few run at once, and
    // a login that finds none free in time is told to come back, before
    // it spends one of the account's guesses. Its address counts it as a
    // failure, so that one that keeps the checks full ends limited; the
    // account, whose checks it did not spend, takes it back.
    auto slot = std::make_unique<PasswordCheckSlots::Held>(m_passwordSlots, kPasswordWaitMs);
    if (!*slot) {
        if (countsOnAccount)
            m_perAccount.refund(attempt.phone, now);
        return busyReply(granted);
    }
    if (known) {
        if (m_computerFailures.reached(computer, now)) {
            unchecked();
            return limitedReply(granted);
        }
    } else {
        switch (m_guards.reserveGuess(attempt.phone, now, kGuessWindowMs, m_settings.guessesPerHour)) {
        case LoginGuardStore::Done:
            break;
        case LoginGuardStore::Exists:
            unchecked();
            granted.message = QString::fromUtf8(kGuarded);
            return Guarded;
        default:
            return unavailable();
        }
    }
    const auto refused = [&] {
        // A new computer's wrong password counts on the account's guesses
        // per hour, not on its checks a minute.
        if (known)
            m_computerFailures.add(computer, now);
        else if (countsOnAccount)
            m_perAccount.refund(attempt.phone, now);
        granted.message = QString::fromUtf8(kWrongLogin);
        return Refused;
    };
    if (found == AccountStore::NotFound && m_settings.openAccounts) {
        // An open server: the first login makes the account.
        found = m_accounts.addAccount(attempt.phone, hashPassword(attempt.password));
        if (found == AccountStore::Done || found == AccountStore::Exists)
            found = m_accounts.findAccount(attempt.phone, account, hash);
    }
    if (found == AccountStore::Unavailable)
        return unavailable();
    if (found != AccountStore::Done) {
        // An unknown phone costs a login as much as a wrong password.
        std::call_once(m_decoyOnce, [this] { m_decoyHash = hashPassword(newPassword()); });
        verify(m_decoyHash, attempt.password);
        return refused();
    }
    if (!verify(hash, attempt.password))
        return refused();
    // The check is done: the writes that follow hold no slot.
    slot.reset();
    // The owner is in: what guessers spent on the account is forgotten.
    m_guards.clearGuesses(attempt.phone);
    if (countsOnAddress)
        m_perAddress.refund(share, now);
    // Checked: nothing more is taken back.
    countsOnAddress = countsOnAccount = false;
    granted.token = randomText();
    const QDateTime nowUtc = QDateTime::currentDateTimeUtc();
    if (m_sessions.addToken(account, tokenHash(granted.token), nowUtc.addDays(m_settings.tokenDays))
        != SessionStore::Done) {
        granted.token.clear();
        return unavailable();
    }
    // The computer's mark: the one it showed, or a new one (also for a mark
    // given before marks were signed). Without it the login still stands;
    // the computer is a stranger at the next.
    granted.device = known && markGivenTo(attempt.phone, attempt.device) ? attempt.device : newMark(attempt.phone);
    if (m_guards.keepDevice(account, tokenHash(granted.device), nowUtc.toString(Qt::ISODateWithMs), kKeptComputers)
        != LoginGuardStore::Done)
        granted.device.clear();
    return Ok;
}

QString AccountService::randomText()
{
    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    const QString out = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(raw), sizeof raw).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    sodium_memzero(raw, sizeof raw);
    return out;
}

AccountService::Result AccountService::authenticate(const QString& token, qint64& account, QString& phone)
{
    if (token.size() < 40 || token.size() > 64)
        return Refused;
    switch (m_sessions.tokenAccount(tokenHash(token), QDateTime::currentDateTimeUtc(), account, phone)) {
    case SessionStore::Done:
        return Ok;
    case SessionStore::Unavailable:
        return Unavailable;
    default:
        return Refused;
    }
}

AccountService::Result AccountService::plainAccount(const QString& phone, const QString& machine, qint64& account)
{
    // Whose records: the phone number when there is one, else the
    // computer: the program sends its machine id joined to an identity of
    // its installation ("<machine>.<installation>"), and every installation
    // of one computer shares the computer's records, those sent before
    // installations had identities included.
    const QString computer = machine.section(QLatin1Char('.'), 0, 0);
    const QString login = phone.isEmpty() ? QStringLiteral("machine:") + (computer.isEmpty() ? machine : computer) : phone;
    if (phone.isEmpty() && machine.isEmpty())
        return Refused;
    QByteArray hash;
    AccountStore::Outcome found = m_accounts.findAccount(login, account, hash);
    if (found == AccountStore::NotFound) {
        // No password: such an account can never log in.
        m_accounts.addAccount(login, QByteArray("-"));
        found = m_accounts.findAccount(login, account, hash);
    }
    return found == AccountStore::Done ? Ok : found == AccountStore::Unavailable ? Unavailable : Refused;
}

AccountStore::Outcome AccountService::addUser(const QString& phone, QString& password)
{
    password = newPassword();
    return m_accounts.addAccount(phone, hashPassword(password));
}

AccountStore::Outcome AccountService::resetPassword(const QString& phone, QString& password)
{
    password = newPassword();
    // The owner's new password opens the account to any computer again;
    // cleared first, so that a new password is never given with the old
    // guesses still counted.
    if (m_guards.clearGuesses(phone) != LoginGuardStore::Done)
        return AccountStore::Unavailable;
    return m_accounts.setPassword(phone, hashPassword(password));
}

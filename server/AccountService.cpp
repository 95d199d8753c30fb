#include "AccountService.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>

#include <sodium.h>

namespace {

const char kWrongLogin[] = "手机号或密码错误";

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

AccountService::AccountService(AccountStore& accounts, SessionStore& sessions, const ServerSettings& settings)
    : m_accounts(accounts), m_sessions(sessions), m_settings(settings), m_perAddress(settings.loginPerMinute * 3, 60000),
      m_accountFailures(settings.loginPerMinute, 60000), m_addressFailures(1, 60000)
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
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), size_t(utf8.size()), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QByteArray();
    return QByteArray(out);
}

bool AccountService::verify(const QByteArray& hash, const QString& password) const
{
    const QByteArray utf8 = password.toUtf8();
    return !hash.isEmpty() && crypto_pwhash_str_verify(hash.constData(), utf8.constData(), size_t(utf8.size())) == 0;
}

AccountService::Result AccountService::login(const QString& phone, const QString& password, const QString& address,
                                             QString& token, QString& message)
{
    const qint64 now = nowMs();
    // An account under guessing is closed to the addresses that failed on
    // it, not to its owner: anyone could otherwise lock a student out by
    // failing on purpose.
    const QString failedHere = phone + QLatin1Char(' ') + address;
    if (!m_perAddress.allow(address, now)
        || (validPhone(phone) && m_accountFailures.reached(phone, now) && m_addressFailures.reached(failedHere, now))) {
        message = QStringLiteral("登录尝试过于频繁，请稍后再试");
        return Limited;
    }
    const auto refused = [&] {
        m_accountFailures.add(phone, now);
        m_addressFailures.add(failedHere, now);
        message = QString::fromUtf8(kWrongLogin);
        return Refused;
    };
    if (!validPhone(phone)) {
        message = QString::fromUtf8(kWrongLogin);
        return Refused;
    }
    if (password.isEmpty())
        return refused();
    qint64 account = 0;
    QByteArray hash;
    AccountStore::Outcome found = m_accounts.findAccount(phone, account, hash);
    if (found == AccountStore::NotFound && m_settings.openAccounts) {
        // An open server: the first login makes the account.
        found = m_accounts.addAccount(phone, hashPassword(password));
        if (found == AccountStore::Done || found == AccountStore::Exists)
            found = m_accounts.findAccount(phone, account, hash);
    }
    if (found == AccountStore::Unavailable) {
        message = QStringLiteral("服务器暂时无法登录，请稍后再试");
        return Unavailable;
    }
    if (found != AccountStore::Done) {
        // An unknown phone costs a login as much as a wrong password.
        std::call_once(m_decoyOnce, [this] { m_decoyHash = hashPassword(newPassword()); });
        verify(m_decoyHash, password);
        return refused();
    }
    if (!verify(hash, password))
        return refused();
    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    token = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(raw), sizeof raw).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    sodium_memzero(raw, sizeof raw);
    const QDateTime expires = QDateTime::currentDateTimeUtc().addDays(m_settings.tokenDays);
    if (m_sessions.addToken(account, tokenHash(token), expires) != SessionStore::Done) {
        token.clear();
        message = QStringLiteral("服务器暂时无法登录，请稍后再试");
        return Unavailable;
    }
    return Ok;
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
    return m_accounts.setPassword(phone, hashPassword(password));
}

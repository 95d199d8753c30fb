/*
 * Holds the login session in memory and, if asked, in a file that outlasts the process. keep()
 * replaces both, current() prefers memory and falls back to the file, and forget() clears both. A
 * session is given out by current() only for the record server now configured.
 */
#include "AccountToken.h"

#include "AtomicFile.h"
#include "ServiceHosts.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

AccountToken::Session g_session;

AccountToken::Session readFile()
{
    QFile file(AccountToken::fileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Broken JSON or a missing field leaves empty values, which isValid() turns into no session.
    const QJsonObject object = QJsonDocument::fromJson(file.read(4096)).object();
    AccountToken::Session session;
    session.server = object.value(QStringLiteral("server")).toString();
    session.phone = object.value(QStringLiteral("mobi")).toString();
    session.token = object.value(QStringLiteral("token")).toString().toLatin1();
    return session.isValid() ? session : AccountToken::Session();
}

} // namespace

bool AccountToken::Session::isValid() const
{
    return !server.isEmpty() && !phone.isEmpty() && isWellFormed(token);
}

QString AccountToken::fileName()
{
    // A relative name, so the file lies in the process's working directory.
    return QStringLiteral("account.token");
}

bool AccountToken::isWellFormed(const QByteArray& token)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_.~+/=-]{16,512}$"));
    return shape.match(QString::fromLatin1(token)).hasMatch();
}

AccountToken::Session AccountToken::current()
{
    const QString server = ServiceHosts::base(ServiceHosts::Record);
    if (server.isEmpty())
        return {};
    if (g_session.isValid() && g_session.server == server)
        return g_session;
    // A login kept for another server is left in its file but not returned, so its token is not
    // offered to this one.
    const Session kept = remembered();
    return kept.server == server ? kept : Session();
}

AccountToken::Session AccountToken::remembered()
{
    return readFile();
}

bool AccountToken::keep(const Session& session, bool remember)
{
    g_session = session;
    // A file left by an earlier login would keep its mode: it goes first.
    QFile::remove(fileName());
    // The old file is already gone here, so a login that is not to be remembered also ends the
    // earlier remembered one.
    if (!remember)
        return true;
    QJsonObject object;
    object.insert(QStringLiteral("server"), session.server);
    object.insert(QStringLiteral("mobi"), session.phone);
    object.insert(QStringLiteral("token"), QString::fromLatin1(session.token));
    if (AtomicFile::write(fileName(), QJsonDocument(object).toJson(QJsonDocument::Compact),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return true;
    // The session in memory is set already and serves this run even when the file fails.
    qDebug() << "[Error:] cannot keep the login in" << fileName();
    return false;
}

void AccountToken::forget()
{
    // Both must go: with only memory cleared, current() would read the login back from the file.
    g_session = Session();
    QFile::remove(fileName());
}

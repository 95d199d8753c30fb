#include "AccountLogin.h"

#include "AccountToken.h"
#include "LoginReply.h"
#include "NetworkFailureText.h"
#include "NetworkManager.h"
#include "ServerText.h"
#include "ServiceHosts.h"

#include <QDebug>

namespace {

const char kFailed[] = "登录失败：";

} // namespace

AccountLogin::AccountLogin(QObject* parent)
    : QObject(parent)
{
}

bool AccountLogin::isRunning() const
{
    return m_running;
}

void AccountLogin::start(const QString& phone, const QString& password)
{
    // Made at the first login: the network stack loads only when needed.
    if (!m_manager) {
        m_manager = new NetworkManager(this);
        connect(m_manager, &NetworkManager::sendReplyError, this,
                [this](QNetworkReply::NetworkError code) { m_error = code; });
        connect(m_manager, &NetworkManager::sendReplyFinished, this, &AccountLogin::replyFinished);
    }
    m_running = true;
    m_phone = phone;
    m_error = QNetworkReply::NoError;
    m_manager->setNetWorkType(4, ServiceHosts::url(ServiceHosts::Record, QStringLiteral("/client/login.php")));
    m_manager->setPostData(QString::fromLatin1(
        ServiceHosts::encodeFields({{QStringLiteral("mobi"), phone}, {QStringLiteral("password"), password}})));
    m_manager->postData();
    // The body held the password: it is not kept for a later request.
    m_manager->setPostData(QString());
}

QByteArray AccountLogin::readReply(int httpStatus, const QByteArray& body, QString& refusal)
{
    refusal.clear();
    if (httpStatus == 429) {
        refusal = QString::fromUtf8(kFailed) + QStringLiteral("尝试次数过多，请稍后再试。");
        return QByteArray();
    }
    LoginReply reply;
    if (!LoginReply::read(body, reply)) {
        refusal = QString::fromUtf8(kFailed) + NetworkFailureText::sentence(QNetworkReply::ProtocolFailure);
        return QByteArray();
    }
    const QByteArray token = reply.token.toLatin1();
    if (reply.status == LoginReply::LoggedIn && httpStatus == 200) {
        if (AccountToken::isWellFormed(token))
            return token;
        refusal = QString::fromUtf8(kFailed) + NetworkFailureText::sentence(QNetworkReply::ProtocolFailure);
        return QByteArray();
    }
    const QString msg = ServerText::readable(reply.msg).trimmed();
    refusal = QString::fromUtf8(kFailed) + (msg.isEmpty() ? QStringLiteral("手机号或密码不正确。") : msg);
    return QByteArray();
}

void AccountLogin::replyFinished(int status, const QString& body)
{
    m_running = false;
    QString refusal;
    QByteArray token;
    // A refusal may come as an error status with the server's own words.
    const bool answered = status == 200 || status == 429
        || ((status == 400 || status == 401 || status == 403) && body.trimmed().startsWith(QLatin1Char('{')));
    if (answered) {
        token = readReply(status, body.toUtf8(), refusal);
    } else {
        qDebug() << "[Error:] login failed:" << NetworkFailureText::logText(m_error, status);
        refusal = QString::fromUtf8(kFailed) + NetworkFailureText::sentence(m_error, status);
    }
    if (token.isEmpty()) {
        emit failed(refusal);
        return;
    }
    emit succeeded(m_phone, token);
}

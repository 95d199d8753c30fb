#include "AccountLogin.h"

#include "AccountToken.h"
#include "DeviceMark.h"
#include "LoginReply.h"
#include "NetworkFailureText.h"
#include "NetworkManager.h"
#include "RequestFields.h"
#include "RequestPaths.h"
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
    m_server = ServiceHosts::base(ServiceHosts::Record);
    m_phone = phone;
    m_error = QNetworkReply::NoError;
    m_manager->setNetWorkType(4, ServiceHosts::url(ServiceHosts::Record, QLatin1String(RequestPaths::kLogin)));
    QList<QPair<QString, QString>> fields{{QLatin1String(RequestFields::kMobile), phone},
                                                {QLatin1String(RequestFields::kPassword), password}};
    const QByteArray mark = DeviceMark::forLogin(m_server, phone);
    if (!mark.isEmpty())
        fields.append({QLatin1String(RequestFields::kDevice), QString::fromLatin1(mark)});
    // The session of this account, when the program still holds one, also
    // tells the server whose computer this is.
    const AccountToken::Session session = AccountToken::current();
    m_manager->setBearerToken(session.isValid() && session.phone == phone ? session.token : QByteArray());
    m_manager->setPostData(QString::fromLatin1(ServiceHosts::encodeFields(fields)));
    m_manager->postData();
    // The body held the password: it is not kept for a later request.
    m_manager->setPostData(QString());
}

QByteArray AccountLogin::readReply(int httpStatus, const QByteArray& body, QString& refusal, QByteArray* device)
{
    refusal.clear();
    LoginReply reply;
    if (httpStatus == 429) {
        // The program's own words: the account's tries, spent by others,
        // are not this computer's doing.
        if (LoginReply::read(body, reply) && reply.status == LoginReply::Guarded)
            refusal = QString::fromUtf8(kFailed)
                + QStringLiteral("此账号近期密码错误过多，新电脑暂不能登录。请在登录过的电脑上登录，或一小时后再试。");
        else
            refusal = QString::fromUtf8(kFailed) + QStringLiteral("尝试次数过多，请稍后再试。");
        return QByteArray();
    }
    if (!LoginReply::read(body, reply)) {
        refusal = QString::fromUtf8(kFailed) + NetworkFailureText::sentence(QNetworkReply::ProtocolFailure);
        return QByteArray();
    }
    const QByteArray token = reply.token.toLatin1();
    if (reply.status == LoginReply::LoggedIn && httpStatus == 200) {
        if (AccountToken::isWellFormed(token)) {
            if (device)
                *device = reply.device.toLatin1();
            return token;
        }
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
    QByteArray device;
    // A refusal may come as an error status with the server's own words.
    const bool answered = status == 200 || status == 429
        || ((status == 400 || status == 401 || status == 403) && body.trimmed().startsWith(QLatin1Char('{')));
    if (answered) {
        token = readReply(status, body.toUtf8(), refusal, &device);
    } else {
        qDebug() << "[Error:] login failed:" << NetworkFailureText::logText(m_error, status);
        refusal = QString::fromUtf8(kFailed) + NetworkFailureText::sentence(m_error, status);
    }
    if (token.isEmpty()) {
        emit failed(refusal);
        return;
    }
    // Kept whether or not the session is: the computer stays known.
    DeviceMark::keep(m_server, m_phone, device);
    emit succeeded(m_phone, token);
}

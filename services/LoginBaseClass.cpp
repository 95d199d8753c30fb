/*
 * Sends feedback and question error reports to the service as GET requests with the fields in the
 * query, and turns the outcome into one of two signals. sendUserFinish carries a status and
 * message that could be parsed; sendoffline stands for a network error, a reply cut short or an
 * unreadable one, so callers treat these alike. One request counts at a time: m_reply names it, a
 * new submit drops the one before, and a reply that is no longer m_reply is freed without a
 * signal.
 */
#include "LoginBaseClass.h"

#include "BankSchema.h"
#include "ConfigFile.h"
#include "FeedbackReply.h"
#include "PublicData.h"
#include "ReplyDrop.h"
#include "ReplyLength.h"
#include "RequestFields.h"
#include "RequestKey.h"
#include "RequestPaths.h"
#include "ServiceHosts.h"
#include "SqliteClass.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

#include <utility>

// The key is read from the configuration once, so a change there reaches only objects made later.
LoginBaseClass::LoginBaseClass(SqliteClass& store, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_appKey(ConfigFile::value(QStringLiteral("Server/AppKey"))),
      m_source(QLatin1String(RequestFields::kSourceClient))
{
}

LoginBaseClass::~LoginBaseClass()
{
    dropCurrent();
    // The manager has no parent; deleteLater keeps it alive while one of its signals may still be
    // running.
    if (m_manager)
        m_manager->deleteLater();
}

QString LoginBaseClass::md5Hex(const QString& text)
{
    return RequestKey::md5Hex(text);
}

QString LoginBaseClass::requestKey() const
{
    return RequestKey::of(m_appKey);
}

// Returns 0 even when offline; that failure comes through sendoffline.
int LoginBaseClass::submitFeedBack(const QString& con, const QString& addTime)
{
    dropCurrent();
    PublicData* user = PublicData::getPublicData();
    using namespace RequestFields;
    startRequest(QLatin1String(RequestPaths::kFeedback),
                 {{QLatin1String(kKey), requestKey()},
                  {QLatin1String(kSource), m_source},
                  {QLatin1String(kUserId), QString()},
                  {QLatin1String(kUserTel), user->userMobile},
                  {QLatin1String(kContent), con},
                  {QLatin1String(kAddTime), addTime}});
    return 0;
}

int LoginBaseClass::reportQuestionError(const QString& con, int conType, int queId, const QString& queText)
{
    dropCurrent();
    QString goods, isn, title, why;
    // Both settings must be readable; on -1 nothing is sent and no signal follows, so the caller
    // must act on the result itself.
    if (m_store.selectSysConfig(BankSchema::kSysTypeGoods, goods, title, &why) < 0
        || m_store.selectSysConfig(BankSchema::kSysTypeISN, isn, title, &why) < 0) {
        qDebug() << "[Error:]" << why;
        return -1;
    }
    PublicData* user = PublicData::getPublicData();
    using namespace RequestFields;
    startRequest(QLatin1String(RequestPaths::kErrorReport),
                 {{QLatin1String(kKey), requestKey()},
                  {QLatin1String(kSource), m_source},
                  {QLatin1String(kTitle), title},
                  {QLatin1String(kEditionCode), goods},
                  {QLatin1String(kEditionId), isn},
                  {QLatin1String(kReportKind), QString::number(conType)},
                  {QLatin1String(kQuestionId), QString::number(queId)},
                  {QLatin1String(kQuestionText), queText},
                  {QLatin1String(kUserId), QString()},
                  {QLatin1String(kUserTel), user->userMobile},
                  {QLatin1String(kContent), con}});
    return 0;
}

void LoginBaseClass::startRequest(const QString& path, const QList<QPair<QString, QString>>& query)
{
    // Offline (no usable ApiUrl): an empty URL, which fails at once with a
    // network error, handled like any other.
    const QUrl url = ServiceHosts::url(ServiceHosts::Api, path, query);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // Made at the first request: the network stack (and its bearer plugins)
    // would otherwise load before the main window's first paint.
    if (!m_manager) {
        m_manager = new QNetworkAccessManager;
        connect(m_manager, &QNetworkAccessManager::finished, this, &LoginBaseClass::UserFeedBackFinish);
    }
    m_reply = m_manager->get(request);
    QNetworkReply* reply = m_reply;
    connect(reply, &QNetworkReply::errorOccurred, this, [this, reply](QNetworkReply::NetworkError code) {
        // An error of a request dropped meanwhile is not reported; the pointer is only compared
        // here, not followed.
        if (reply == m_reply)
            slotError(code);
    });
}

void LoginBaseClass::dropCurrent()
{
    // m_reply is cleared first, so anything the drop sets off finds the reply no longer current.
    ReplyDrop::drop(std::exchange(m_reply, nullptr), this);
}

void LoginBaseClass::UserFeedBackFinish(QNetworkReply* reply)
{
    if (!reply || reply != m_reply) {
        if (reply)
            reply->deleteLater();
        return;
    }
    // Cleared before the signals below, so a receiver can start the next request at once.
    m_reply = nullptr;
    reply->deleteLater();
    // A failed request was reported by slotError; an error page is not the
    // service's answer.
    if (reply->error() != QNetworkReply::NoError)
        return;

    QByteArray body = reply->readAll();
    // A reply cut short ended without an error from the network layer.
    if (const auto error = ReplyLength::error(reply, body.size()); error != QNetworkReply::NoError) {
        slotError(error);
        return;
    }
    // The text ends at the first zero byte: with one at index 7, seven bytes are parsed.
    const int zero = body.indexOf('\0');
    if (zero >= 0)
        body.truncate(zero);
    int status = 0;
    QString msg;
    if (!FeedbackReply::parse(body, status, msg)) {
        qDebug() << "UserFeedBackFinish: unreadable reply";
        // An answer that cannot be read counts as unreachable, so the dialog stores the text
        // instead of losing it.
        emit sendoffline();
        return;
    }
    emit sendUserFinish(status, msg, QString());
}

void LoginBaseClass::slotError(QNetworkReply::NetworkError code)
{
    qDebug() << "slotError:" << int(code);
    emit sendoffline();
}

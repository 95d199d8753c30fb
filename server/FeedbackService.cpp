/*
 * Decides whether a submission is kept: the address's limit, the key, then the content are
 * checked, and the first failure ends it with its own message. What passes is stored with its kind
 * and the time. Callers get a Result to act on and a message to show.
 */
#include "FeedbackService.h"

#include "AddressShare.h"
#include "RequestKey.h"

#include <QDateTime>

FeedbackService::FeedbackService(FeedbackStore& feedback, const ServerSettings& settings)
    : m_feedback(feedback), m_perAddress(settings.feedbackPerMinute, 60000)
{
    // The program sends the MD5 of its AppKey and its source word.
    if (!settings.feedbackAppKey.isEmpty())
        m_expectedKey = RequestKey::of(settings.feedbackAppKey);
}

FeedbackService::Result FeedbackService::submit(const QString& kind, const QString& key, const QString& content,
                                                const QString& detail, const QString& address, QString& message)
{
    // Asked before the other checks, so submissions with a wrong key or no content face the limit
    // too.
    if (!m_perAddress.allow(AddressShare::of(address), QDateTime::currentMSecsSinceEpoch())) {
        message = QStringLiteral("提交过于频繁，请稍后再试");
        return Limited;
    }
    if (!m_expectedKey.isEmpty() && key != m_expectedKey) {
        message = QStringLiteral("校验失败");
        return Refused;
    }
    if (content.trimmed().isEmpty()) {
        message = QStringLiteral("内容不能为空");
        return Refused;
    }
    // Sizes count UTF-16 units, not bytes: content of 20000 passes, 20001 is refused.
    if (content.size() > 20000 || detail.size() > 200000) {
        message = QStringLiteral("内容过长");
        return Refused;
    }
    if (m_feedback.addFeedback(kind, content, detail, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)) !=
        FeedbackStore::Done) {
        message = QStringLiteral("服务器暂时无法保存，请稍后再试");
        return Unavailable;
    }
    message = QStringLiteral("提交成功");
    return Ok;
}

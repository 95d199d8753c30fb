#pragma once

#include "RateLimiter.h"
#include "ServerSettings.h"
#include "FeedbackStore.h"

#include <QString>

// Feedback and question error reports: kept, with no account needed, and a
// limit per address. Knows no HTTP.
class FeedbackService
{
public:
    enum Result { Ok, Refused, Limited, Unavailable };

    FeedbackService(FeedbackStore& feedback, const ServerSettings& settings);

    // `key` is checked when [Feedback] AppKey is set.
    Result submit(const QString& kind, const QString& key, const QString& content, const QString& detail,
                  const QString& address, QString& message);

private:
    FeedbackStore& m_feedback;
    QString m_expectedKey;
    RateLimiter m_perAddress;
};

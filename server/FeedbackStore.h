#pragma once

#include "StoreOutcome.h"
#include "StoredFeedback.h"

#include <QList>
#include <QString>

// What students sent: feedback ("feedback") and question error reports
// ("error").
class FeedbackStore : public StoreOutcome
{
public:
    virtual ~FeedbackStore() = default;

    virtual Outcome addFeedback(const QString& kind, const QString& content, const QString& detail,
                                const QString& receivedAt) = 0;
    // Feedback of `kind` received at or after `since` (empty: all), newest
    // first.
    virtual Outcome feedbackEntries(const QString& kind, const QString& since, QList<StoredFeedback>& out) = 0;
};

/*
 * Declares the SQL-backed feedback store, which holds no state beyond a reference to its runner.
 */
#pragma once

#include "FeedbackStore.h"

class SqlRunner;

// Feedback and error reports in the feedback table.
class SqlFeedbackStore : public FeedbackStore
{
public:
    explicit SqlFeedbackStore(SqlRunner& sql);

    Outcome addFeedback(const QString& kind, const QString& content, const QString& detail,
                        const QString& receivedAt) override;
    Outcome feedbackEntries(const QString& kind, const QString& since, QList<StoredFeedback>& out) override;

private:
    // Not owned: the runner must outlive this store.
    SqlRunner& m_sql;
};

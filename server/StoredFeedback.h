#pragma once

#include <QString>

// One feedback or error report as kept: what the route stored.
struct StoredFeedback
{
    qint64 id = 0;
    QString kind;        // "feedback" or "error"
    QString content;     // the student's text
    QString detail;      // the request's other values, a JSON object
    QString receivedAt;  // server UTC, ISO with milliseconds
};

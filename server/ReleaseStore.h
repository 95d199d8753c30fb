#pragma once

#include "StoreOutcome.h"

#include <QString>

// Update releases, `kind` "program" or "database".
class ReleaseStore : public StoreOutcome
{
public:
    virtual ~ReleaseStore() = default;

    // Exists when that version of that kind was released before.
    virtual Outcome addRelease(const QString& kind, const QString& version, qint64 versionMilli,
                               const QString& sha256, const QString& releasedAt) = 0;
    // The highest version released of `kind`; NotFound when none is.
    virtual Outcome latestRelease(const QString& kind, QString& version) = 0;
};

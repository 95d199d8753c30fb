#pragma once

#include "StoreOutcome.h"
#include "StoredInstall.h"

#include <QList>
#include <QString>

// The programs' install reports.
class InstallStore : public StoreOutcome
{
public:
    virtual ~InstallStore() = default;

    // One row per machine, goods and ISN: a new one is added with `seenAt`
    // as its first and last time; one seen before takes the report's
    // values and `seenAt` as its last time.
    virtual Outcome recordInstall(const StoredInstall& install, const QString& seenAt) = 0;
    // Done when the row of the install's machine, goods and ISN is kept.
    virtual Outcome knownInstall(const StoredInstall& install) = 0;
    // Installations last seen at or after `since` (empty: all), most
    // recently seen first.
    virtual Outcome installs(const QString& since, QList<StoredInstall>& out) = 0;
};

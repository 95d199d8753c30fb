#pragma once

#include "RateLimiter.h"
#include "ServerSettings.h"
#include "InstallStore.h"

#include <QString>

// The programs' install reports: kept when they are signed with the
// programs' StatsKey, one row per machine and bank edition. Every program
// holds the key, so a signature proves only that the sender has a copy:
// each address adds at most so many new rows a day, each machine sends so
// many reports an hour, and each address so many a minute. Knows no HTTP.
class StatsService
{
public:
    enum Result { Accepted, Refused, Limited, Off, Unavailable };

    // The request's values as they came, unchecked.
    struct Report
    {
        QString key;
        QString source;
        QString machine;
        QString type;
        QString goods;
        QString isn;
        QString dlsId;
    };

    StatsService(InstallStore& installs, const ServerSettings& settings);

    // False without [Stats] Key: every report is then refused, none kept.
    bool isOn() const;
    Result submit(const Report& report, const QString& address);

    // The key a program signs its report with: lower-case hex MD5 of the
    // Latin-1 bytes of the signing text, goods and ISN joined.
    static QString signature(const QString& signingText, const QString& goods, const QString& isn);

private:
    // Every value short ASCII of its own kind; `install` gets them.
    static bool wellFormed(const Report& report, StoredInstall& install);

    InstallStore& m_installs;
    QString m_signingText;
    RateLimiter m_perAddress;
    RateLimiter m_newPerAddress;
    RateLimiter m_perMachine;
};

#pragma once

#include "StoreOutcome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The accounts: a phone number and its password's hash.
class AccountStore : public StoreOutcome
{
public:
    virtual ~AccountStore() = default;

    // Exists when the phone number has an account already.
    virtual Outcome addAccount(const QString& phone, const QByteArray& passwordHash) = 0;
    // A new password ends every session of the old one.
    virtual Outcome setPassword(const QString& phone, const QByteArray& passwordHash) = 0;
    // With its sessions, records, read marks and known computers.
    virtual Outcome removeAccount(const QString& phone) = 0;
    virtual Outcome accountPhones(QStringList& phones) = 0;
    virtual Outcome findAccount(const QString& phone, qint64& id, QByteArray& passwordHash) = 0;
};

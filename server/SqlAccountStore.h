#pragma once

#include "AccountStore.h"

class SqlRunner;

// The accounts in the accounts table; removing one removes its sessions,
// records, read marks, known computers and counted guesses with it.
class SqlAccountStore : public AccountStore
{
public:
    explicit SqlAccountStore(SqlRunner& sql);

    Outcome addAccount(const QString& phone, const QByteArray& passwordHash) override;
    Outcome setPassword(const QString& phone, const QByteArray& passwordHash) override;
    Outcome removeAccount(const QString& phone) override;
    Outcome accountPhones(QStringList& phones) override;
    Outcome findAccount(const QString& phone, qint64& id, QByteArray& passwordHash) override;

private:
    SqlRunner& m_sql;
};

/*
 * Keeps login sessions by token hash and finds the account behind an unexpired one.
 */
#pragma once

#include "SessionStore.h"

class SqlRunner;

// The sessions in the tokens table.
class SqlSessionStore : public SessionStore
{
public:
    explicit SqlSessionStore(SqlRunner& sql);

    Outcome addToken(qint64 account, const QByteArray& tokenHash, const QDateTime& expiresUtc) override;
    Outcome tokenAccount(const QByteArray& tokenHash, const QDateTime& nowUtc, qint64& account,
                         QString& phone) override;

private:
    // Borrowed, so the runner must outlive this store.
    SqlRunner& m_sql;
};

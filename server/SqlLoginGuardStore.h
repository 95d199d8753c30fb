#pragma once

#include "LoginGuardStore.h"

#include <atomic>

class SqlRunner;

// The guesses counted in login_guards, by phone number (so that a number
// without an account is counted as one with), the computers in devices,
// and their marks' key in mark_key.
class SqlLoginGuardStore : public LoginGuardStore
{
public:
    explicit SqlLoginGuardStore(SqlRunner& sql);

    Outcome reserveGuess(const QString& phone, qint64 nowMs, qint64 windowMs, int budget) override;
    Outcome clearGuesses(const QString& phone) override;
    Outcome knownDevice(qint64 account, const QByteArray& markHash) override;
    Outcome keepDevice(qint64 account, const QByteArray& markHash, const QString& seenAt, int keep) override;
    Outcome markKey(const QByteArray& made, QByteArray& key) override;

private:
    SqlRunner& m_sql;
    // When windows past their end were last removed.
    std::atomic<qint64> m_lastPrune{0};
};

#pragma once

#include <QtGlobal>

#include <memory>

// How many downloads are under way at once: of one account, and of all
// accounts those too large to answer from memory. An account's slot is
// held for as long as whoever holds it (a download being written, then
// its reply until its client has taken it); a large one's while a worker
// writes it into its reply's spool. One account's many downloads never
// read, or many accounts' large ones, would otherwise hold the
// connections or keep every worker writing them. Knows no HTTP.
class DownloadSlots
{
public:
    // `perAccount`, `largeAtOnce` 0: no limit.
    DownloadSlots(int perAccount, int largeAtOnce);
    ~DownloadSlots();
    DownloadSlots(const DownloadSlots&) = delete;
    DownloadSlots& operator=(const DownloadSlots&) = delete;

    // A slot of `account`, given back when the last copy of it goes; null
    // when all its slots are taken. A slot may outlive this object.
    std::shared_ptr<void> take(qint64 account);
    // One of the large downloads' slots, the same way.
    std::shared_ptr<void> takeLarge();
    // Slots of `account` taken now.
    int taken(qint64 account) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

#pragma once

#include <QtGlobal>

#include <memory>

// How many downloads are written at once: of one account, and of all
// accounts those too large to answer from memory. A download holds its
// slots while a worker writes it into its reply's spool; the spool then
// sends it at the client's pace without them. One account's many
// downloads, or many accounts' large ones, would otherwise keep every
// worker writing them. Knows no HTTP.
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

#pragma once

#include <QtGlobal>

#include <memory>

// How many downloads of one account may be under way at once. A download
// holds its slot while it is written and while it is sent: one account's
// many downloads, slowly read, would otherwise keep the workers writing
// them and the disk holding them. Knows no HTTP.
class DownloadSlots
{
public:
    // `perAccount` 0: no limit.
    explicit DownloadSlots(int perAccount);
    ~DownloadSlots();
    DownloadSlots(const DownloadSlots&) = delete;
    DownloadSlots& operator=(const DownloadSlots&) = delete;

    // A slot of `account`, given back when the last copy of it goes; null
    // when all its slots are taken. A slot may outlive this object.
    std::shared_ptr<void> take(qint64 account);
    // Slots of `account` taken now.
    int taken(qint64 account) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

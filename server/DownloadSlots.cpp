#include "DownloadSlots.h"

#include <QHash>

#include <mutex>

struct DownloadSlots::State
{
    int perAccount = 0;
    mutable std::mutex mutex;
    QHash<qint64, int> taken;
};

DownloadSlots::DownloadSlots(int perAccount) : m_state(std::make_shared<State>())
{
    m_state->perAccount = qMax(0, perAccount);
}

DownloadSlots::~DownloadSlots() = default;

std::shared_ptr<void> DownloadSlots::take(qint64 account)
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        int& taken = m_state->taken[account];
        if (m_state->perAccount > 0 && taken >= m_state->perAccount)
            return nullptr;
        ++taken;
    }
    // The slot keeps the state alive: it may be given back by a connection
    // that outlives the service.
    std::shared_ptr<State> state = m_state;
    return std::shared_ptr<void>(static_cast<void*>(state.get()), [state, account](void*) {
        std::lock_guard<std::mutex> lock(state->mutex);
        auto it = state->taken.find(account);
        if (it != state->taken.end() && --it.value() <= 0)
            state->taken.erase(it);
    });
}

int DownloadSlots::taken(qint64 account) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->taken.value(account);
}

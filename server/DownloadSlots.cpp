/*
 * Hands each download slot out as a shared pointer whose deleter lowers the count again. The limit
 * check and the increment share one lock, so two threads cannot both take the last slot. Each slot
 * also owns the counts and their mutex.
 */
#include "DownloadSlots.h"

#include <QHash>

#include <mutex>

struct DownloadSlots::State
{
    int perAccount = 0;
    int largeAtOnce = 0;
    mutable std::mutex mutex;
    QHash<qint64, int> taken;
    int large = 0;
};

namespace {

// The slot keeps the state alive: it may be given back by a connection
// that outlives the service.
template <typename State, typename GiveBack>
std::shared_ptr<void> slotOf(const std::shared_ptr<State>& state, GiveBack giveBack)
{
    return std::shared_ptr<void>(static_cast<void*>(state.get()), [state, giveBack](void*) {
        std::lock_guard<std::mutex> lock(state->mutex);
        giveBack(*state);
    });
}

} // namespace

DownloadSlots::DownloadSlots(int perAccount, int largeAtOnce) : m_state(std::make_shared<State>())
{
    m_state->perAccount = qMax(0, perAccount);
    m_state->largeAtOnce = qMax(0, largeAtOnce);
}

DownloadSlots::~DownloadSlots() = default;

std::shared_ptr<void> DownloadSlots::take(qint64 account)
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        int& taken = m_state->taken[account];
        // With a limit of 2, the third take finds 2 and gets null.
        if (m_state->perAccount > 0 && taken >= m_state->perAccount)
            return nullptr;
        ++taken;
    }
    // Made once the lock is gone: if its allocation fails, shared_ptr runs the deleter at once,
    // which locks the same mutex.
    return slotOf(m_state, [account](State& state) {
        auto it = state.taken.find(account);
        // The entry goes with the last slot, so idle accounts do not pile up in the table.
        if (it != state.taken.end() && --it.value() <= 0)
            state.taken.erase(it);
    });
}

std::shared_ptr<void> DownloadSlots::takeLarge()
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (m_state->largeAtOnce > 0 && m_state->large >= m_state->largeAtOnce)
            return nullptr;
        ++m_state->large;
    }
    return slotOf(m_state, [](State& state) { --state.large; });
}

int DownloadSlots::taken(qint64 account) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->taken.value(account);
}

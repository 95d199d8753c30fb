/*
 * Counts taken slots under one mutex; a Held waits a bounded time for a free one, and its
 * destructor gives back only what it took.
 */
#include "PasswordCheckSlots.h"

#include <algorithm>
#include <chrono>

PasswordCheckSlots::PasswordCheckSlots(int atOnce) : m_atOnce(std::max(1, atOnce)) {}

PasswordCheckSlots::Held::Held(PasswordCheckSlots& owner, int waitMs) : m_slots(owner)
{
    std::unique_lock<std::mutex> lock(owner.m_mutex);
    ++owner.m_waiting;
    // The condition is tested before any waiting, so a wait of 0 still takes a free slot.
    m_held = owner.m_freed.wait_for(lock, std::chrono::milliseconds(std::max(0, waitMs)),
                                    [&] { return owner.m_taken < owner.m_atOnce; });
    --owner.m_waiting;
    if (m_held)
        ++owner.m_taken;
}

PasswordCheckSlots::Held::~Held()
{
    if (!m_held)
        return;
    {
        std::lock_guard<std::mutex> lock(m_slots.m_mutex);
        --m_slots.m_taken;
    }
    m_slots.m_freed.notify_one();
}

int PasswordCheckSlots::waiting()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waiting;
}

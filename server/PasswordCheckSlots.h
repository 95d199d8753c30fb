#pragma once

#include <condition_variable>
#include <mutex>

// How many password hashes run at once. Each takes the memory its hash
// names (64 MiB at the default strength, 256 MiB at "moderate"): a burst
// of logins from many addresses would otherwise take the workers' number
// of them at once.
class PasswordCheckSlots
{
public:
    explicit PasswordCheckSlots(int atOnce);
    PasswordCheckSlots(const PasswordCheckSlots&) = delete;
    PasswordCheckSlots& operator=(const PasswordCheckSlots&) = delete;

    // A slot for as long as it lives, if one came free within `waitMs`.
    class Held
    {
    public:
        Held(PasswordCheckSlots& owner, int waitMs);
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        explicit operator bool() const { return m_held; }

    private:
        PasswordCheckSlots& m_slots;
        bool m_held = false;
    };

    // How many wait for a slot now.
    int waiting();

private:
    const int m_atOnce;
    int m_taken = 0;
    int m_waiting = 0;
    std::mutex m_mutex;
    std::condition_variable m_freed;
};

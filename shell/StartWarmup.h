#pragma once

#include <thread>

// Loads the font configuration and the bank cipher's algorithms on a worker
// while the main thread connects to the display: both are needed before the
// first paint, and neither needs the display. Started once the process's
// environment is set (the worker reads it) and waited for before the first
// font is asked for. Without a thread nothing is warmed, and each is loaded
// where it is first used, as before.
class StartWarmup
{
public:
    StartWarmup();
    ~StartWarmup();
    StartWarmup(const StartWarmup&) = delete;
    StartWarmup& operator=(const StartWarmup&) = delete;

    void wait();

private:
    static void warm();

    std::thread m_worker;
};

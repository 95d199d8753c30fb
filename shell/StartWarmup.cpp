#include "StartWarmup.h"

#include "PageCipher.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

StartWarmup::StartWarmup()
{
    try {
        m_worker = std::thread(&StartWarmup::warm);
    } catch (const std::system_error&) {
    }
}

StartWarmup::~StartWarmup()
{
    wait();
}

void StartWarmup::wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

void StartWarmup::warm()
{
    PageCipher::loadAlgorithms();
    // Qt's font database starts with the same call; once the configuration
    // is loaded it returns at once.
    FcInit();
}

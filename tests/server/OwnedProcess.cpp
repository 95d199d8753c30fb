#include "OwnedProcess.h"

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

OwnedProcess::OwnedProcess(QObject* parent) : QProcess(parent), m_owner(getpid()) {}

void OwnedProcess::setupChildProcess()
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The owner may have gone before the line above.
    if (getppid() != m_owner)
        _exit(1);
}

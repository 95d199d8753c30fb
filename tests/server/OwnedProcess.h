#pragma once

#include <QProcess>

#include <sys/types.h>

// A child process that ends with this one: the kernel stops it when the
// thread that started it goes, so that a test past its time or a benchmark
// stopped by hand leaves no server or proxy running behind it, slowing
// every later run on the machine.
class OwnedProcess : public QProcess
{
public:
    explicit OwnedProcess(QObject* parent = nullptr);

protected:
    void setupChildProcess() override;

private:
    pid_t m_owner;
};

/*
 * Points descriptor 2 at a temporary file and, on destruction, back at the duplicate saved first.
 */
#include "StandardErrorKept.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

StandardErrorKept::StandardErrorKept()
{
    m_file.open();
    std::fflush(stderr);
    m_saved = ::dup(2);
    ::dup2(m_file.handle(), 2);
}

StandardErrorKept::~StandardErrorKept()
{
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
}

QByteArray StandardErrorKept::text()
{
    std::fflush(stderr);
    // Opened anew by name, since descriptor 2 shares m_file's offset and reading through that
    // would move it.
    QFile read(m_file.fileName());
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

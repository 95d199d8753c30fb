#pragma once

#include <QByteArray>
#include <QTemporaryFile>

// What the server writes on standard error while it lives: its request
// log. The descriptor itself, where the log goes.
class StandardErrorKept
{
public:
    StandardErrorKept();
    ~StandardErrorKept();
    StandardErrorKept(const StandardErrorKept&) = delete;
    StandardErrorKept& operator=(const StandardErrorKept&) = delete;

    QByteArray text();

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

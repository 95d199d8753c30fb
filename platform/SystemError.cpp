/*
 * Carries a system error number together with words for it. ofFile() takes the words from a Qt
 * file and may correct the number, while words() falls back on the system's text when none were
 * given.
 */
#include "SystemError.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Less than this left, a write that failed found no room.
const unsigned long long kNoRoom = 1 << 20;

bool noRoomLeft(const QString& file)
{
    struct statvfs st;
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    // When the space can't be measured, the caller's error number stands.
    if (::statvfs(folder.constData(), &st) != 0)
        return false;
    // The blocks kept for root are room for root.
    const unsigned long long blocks = ::geteuid() == 0 ? st.f_bfree : st.f_bavail;
    // 200 free blocks of 4096 bytes make 819200, below 1048576, so that counts as full; 256 such
    // blocks do not.
    return blocks * st.f_frsize < kNoRoom;
}

} // namespace

SystemError::SystemError(int number, const QString& words)
    : m_number(number)
    , m_words(words)
{
}

SystemError SystemError::last()
{
    // Call this straight after the failure, since a later call may overwrite errno.
    return SystemError(errno);
}

SystemError SystemError::ofFile(const QFileDevice& file, int number)
{
    const QFileDevice::FileError kind = file.error();
    if (number != ENOSPC && number != EDQUOT && (kind == QFileDevice::WriteError || kind == QFileDevice::ResizeError)
        && noRoomLeft(file.fileName()))
        number = ENOSPC;
    return SystemError(number, file.errorString());
}

SystemError SystemError::text(const QString& words)
{
    return SystemError(0, words);
}

QString SystemError::words() const
{
    if (!m_words.isEmpty() || m_number == 0)
        return m_words;
    return QString::fromLocal8Bit(std::strerror(m_number));
}

SystemError SystemError::about(const QString& what) const
{
    // The number is kept, so callers can still test it after the words have grown a prefix.
    return SystemError(m_number, what + QStringLiteral(": ") + words());
}

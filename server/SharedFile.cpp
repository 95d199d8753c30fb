#include "SharedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

SharedFile::Key keyOf(const struct stat& s)
{
    return SharedFile::Key((unsigned long long)s.st_dev, (unsigned long long)s.st_ino);
}

} // namespace

SharedFile::SharedFile(ReplySpool::Disk& disk, int fd, Key key) : m_disk(disk), m_fd(fd), m_key(key)
{
}

SharedFile::~SharedFile()
{
    {
        // Another may already have opened the same file again under the key.
        std::lock_guard<std::mutex> lock(m_disk.sharedMutex);
        const auto it = m_disk.shared.find(m_key);
        if (it != m_disk.shared.end() && it->second.expired())
            m_disk.shared.erase(it);
    }
    ::close(m_fd);
    m_disk.giveFile();
}

std::shared_ptr<SharedFile> SharedFile::open(ReplySpool::Disk& disk, const std::string& path, bool& noRoom)
{
    noRoom = false;
    // A file open already is shared without a descriptor more. While it
    // is open its inode is not reused, so the key names this very file.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(disk.sharedMutex);
        const auto it = disk.shared.find(keyOf(named));
        if (it != disk.shared.end()) {
            if (std::shared_ptr<SharedFile> known = it->second.lock())
                return known;
        }
    }
    if (!disk.takeFile(true)) {
        noRoom = true;
        return nullptr;
    }
    // The name may have been given to a new file since: what is opened is
    // keyed by what it is.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat opened {};
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        disk.giveFile();
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(disk.sharedMutex);
    std::weak_ptr<SharedFile>& entry = disk.shared[keyOf(opened)];
    if (std::shared_ptr<SharedFile> known = entry.lock()) {
        ::close(fd);
        disk.giveFile();
        return known;
    }
    std::shared_ptr<SharedFile> file(new SharedFile(disk, fd, keyOf(opened)));
    entry = file;
    return file;
}

long long SharedFile::size() const
{
    struct stat s {};
    return ::fstat(m_fd, &s) == 0 ? (long long)s.st_size : -1;
}

#pragma once

#include "ReplySpool.h"

#include <memory>
#include <string>
#include <utility>

// A published file (a package, its signature) as the replies that send it
// share it: one descriptor, opened by the first reply and closed after the
// last, each reply reading at its own offset (sendfile, pread). However
// many clients read one package, slowly or not at all, it holds one file
// of the spool's bound, and a reader that stalls holds nothing another
// reader waits for. A file replaced meanwhile (a new one renamed over its
// name) is another file: its readers finish its old bytes, and the next
// reader opens the new one.
class SharedFile
{
public:
    // The device and inode that tell one file from another.
    using Key = std::pair<unsigned long long, unsigned long long>;

    // The regular file at `path`, shared with the replies of `disk` that
    // send it now; null when it cannot be opened, with `noRoom` set when
    // it is not open yet and the spool's bound of files is reached.
    static std::shared_ptr<SharedFile> open(ReplySpool::Disk& disk, const std::string& path, bool& noRoom);

    ~SharedFile();
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;

    int descriptor() const { return m_fd; }
    // Its size now; -1 when it cannot be read.
    long long size() const;

private:
    SharedFile(ReplySpool::Disk& disk, int fd, Key key);

    ReplySpool::Disk& m_disk;
    const int m_fd;
    const Key m_key;
};

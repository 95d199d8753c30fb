#include "ReplySpool.h"

#include "SharedFile.h"

#include <openssl/err.h>

#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <cerrno>
#include <vector>

namespace {

constexpr size_t kTlsPiece = 64 * 1024;

} // namespace

ReplySpool::ReplySpool(Disk& disk) : m_disk(disk)
{
}

ReplySpool::~ReplySpool()
{
    clear();
    m_untaken.clear();
}

void ReplySpool::clear()
{
    std::function<void(bool)> told;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        told.swap(m_whenSent);
    }
    // Forgotten before its last byte went.
    if (told)
        told(false);
    std::lock_guard<std::mutex> lock(m_mutex);
    while (!m_segments.empty())
        drop();
    {
        // Out of the others' reach before its file closes.
        std::lock_guard<std::mutex> diskLock(m_disk.mutex);
        m_disk.filed.erase(this);
        m_disk.used -= m_counted;
        m_counted = 0;
        m_cut = false;
    }
    if (m_spill >= 0) {
        ::close(m_spill);
        m_disk.giveFile();
    }
    m_spill = -1;
    m_spillSize = 0;
    m_spillRegions = 0;
    m_memory = 0;
    m_sent = 0;
    m_tlsPiece.clear();
    m_writing = false;
    m_waiting = false;
    m_announced = false;
    m_touched = false;
    m_broken = false;
    m_ready = nullptr;
    // The socket may still hold the end of it for a reader that stopped.
    for (auto& held : m_held)
        m_untaken.push_back(std::move(held));
    m_held.clear();
}

void ReplySpool::hold(std::shared_ptr<void> held)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held.push_back(std::move(held));
}

void ReplySpool::releaseTaken(int fd)
{
    int unacknowledged = 0;
    if (!m_untaken.empty() && (::ioctl(fd, SIOCOUTQ, &unacknowledged) != 0 || unacknowledged == 0))
        m_untaken.clear();
}

void ReplySpool::setHolder(const std::string& holder)
{
    std::lock_guard<std::mutex> lock(m_disk.mutex);
    m_holder = holder;
}

bool ReplySpool::empty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_segments.empty();
}

void ReplySpool::beginWriting(std::function<void()> ready)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writing = true;
    m_waiting = false;
    m_announced = false;
    m_ready = std::move(ready);
    // A part of an earlier message still waiting (a 100 Continue) may be
    // on its way.
    m_touched = !m_segments.empty();
}

void ReplySpool::endWriting()
{
    // What a slow reader has yet to take stays in memory only up to the
    // bound of a finished reply; the newest bytes go to the file.
    std::vector<std::string> tail;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (!m_broken && m_memory > kInMemory && m_segments.size() >= 2 && m_segments.back().file < 0
               && m_segments.back().at == 0) {
            m_memory -= m_segments.back().bytes.size();
            tail.push_back(std::move(m_segments.back().bytes));
            m_segments.pop_back();
        }
    }
    if (!tail.empty()) {
        std::string bytes;
        for (auto it = tail.rbegin(); it != tail.rend(); ++it)
            bytes += *it;
        if (!spill(bytes.data(), bytes.size())) {
            // No room in the file: it stays in memory.
            std::lock_guard<std::mutex> lock(m_mutex);
            Segment s;
            s.bytes = std::move(bytes);
            m_memory += s.bytes.size();
            m_segments.push_back(std::move(s));
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writing = false;
    m_waiting = false;
    m_ready = nullptr;
}

bool ReplySpool::restart()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_touched)
        return false;
    while (!m_segments.empty())
        drop();
    m_memory = 0;
    {
        // Cut or not, its file starts again empty.
        std::lock_guard<std::mutex> diskLock(m_disk.mutex);
        if (m_spill >= 0) {
            [[maybe_unused]] const int r = ::ftruncate(m_spill, 0);
        }
        m_disk.used -= m_counted;
        m_counted = 0;
        m_disk.filed.erase(this);
        m_cut = false;
    }
    m_spillSize = 0;
    return true;
}

void ReplySpool::breakOff()
{
    m_broken = true;
}

void ReplySpool::reuseSpill()
{
    std::lock_guard<std::mutex> diskLock(m_disk.mutex);
    if (m_cut)
        return;
    [[maybe_unused]] const int r = ::ftruncate(m_spill, 0);
    m_disk.used -= m_counted;
    m_counted = 0;
    m_disk.filed.erase(this);
    m_spillSize = 0;
}

bool ReplySpool::reserve(long long size)
{
    std::lock_guard<std::mutex> lock(m_disk.mutex);
    if (m_cut)
        return false;
    while (m_disk.used + size > m_disk.limit) {
        long long mine = size;
        for (const ReplySpool* s : m_disk.filed) {
            if (s->m_holder == m_holder)
                mine += s->m_counted;
        }
        if (!cutAnother(mine))
            return false;
    }
    m_disk.used += size;
    m_counted += size;
    m_disk.filed.insert(this);
    return true;
}

bool ReplySpool::cutAnother(long long mine)
{
    std::map<std::string, long long> held;
    for (const ReplySpool* s : m_disk.filed)
        held[s->m_holder] += s->m_counted;
    const std::string* most = nullptr;
    long long mostBytes = mine;
    for (const auto& h : held) {
        if (h.first != m_holder && h.second > mostBytes) {
            most = &h.first;
            mostBytes = h.second;
        }
    }
    if (!most)
        return false;
    ReplySpool* victim = nullptr;
    for (ReplySpool* s : m_disk.filed) {
        if (s->m_holder == *most && (!victim || s->m_counted > victim->m_counted))
            victim = s;
    }
    // Its file emptied now, under the mutex that keeps it open: its sender
    // finds the file ended and closes the connection, and its writer's
    // next write fails.
    [[maybe_unused]] const int r = ::ftruncate(victim->m_spill, 0);
    m_disk.used -= victim->m_counted;
    victim->m_counted = 0;
    victim->m_cut = true;
    m_disk.filed.erase(victim);
    return true;
}

bool ReplySpool::Disk::takeFile(bool published)
{
    // The descriptors beyond the connections are the store's too.
    if (files.fetch_add(1) < (published ? fileLimit : fileLimit - fileLimit / 4))
        return true;
    --files;
    return false;
}

void ReplySpool::Disk::giveFile()
{
    --files;
}

void ReplySpool::drop()
{
    // A published file's region lets go of its share of the descriptor.
    Segment& s = m_segments.front();
    if (s.file >= 0 && !s.shared)
        --m_spillRegions;
    m_memory -= std::min(m_memory, s.bytes.size());
    m_segments.pop_front();
}

bool ReplySpool::write(const char* data, size_t size)
{
    if (size == 0)
        return true;
    if (m_broken)
        return false;
    std::function<void()> ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_memory + size <= (m_writing ? kWritingInMemory : kInMemory)) {
            m_memory += size;
            while (size > 0) {
                // Pieces of a finished reply's bound, so that all but the
                // one being sent can go to the file once the reply is
                // written. The piece the sender is at keeps its bytes: a
                // TLS write that waits is repeated with the same ones.
                if (m_segments.empty() || m_segments.back().file >= 0 || (m_segments.size() == 1 && m_touched)
                    || m_segments.back().bytes.size() >= kInMemory)
                    m_segments.emplace_back();
                std::string& bytes = m_segments.back().bytes;
                const size_t take = std::min(size, std::max(kInMemory, bytes.size()) - bytes.size());
                bytes.append(data, take);
                data += take;
                size -= take;
            }
            ready = readyToSend();
        }
    }
    if (ready)
        ready();
    return size == 0 || spill(data, size);
}

std::function<void()> ReplySpool::readyToSend()
{
    if (!m_writing || !m_ready)
        return nullptr;
    // Once past what a small reply holds (most are written whole before
    // the worker sends them itself), the loop sends as it comes.
    if (m_waiting || (!m_announced && (m_memory > kInMemory || m_spillRegions > 0))) {
        m_waiting = false;
        m_announced = true;
        return m_ready;
    }
    return nullptr;
}

bool ReplySpool::spill(const char* data, size_t size)
{
    // Past the bound a reply is cut short (its client sees a failed
    // download and tries again later): the disk is not filled by many
    // large downloads read slowly.
    if (m_spill < 0) {
        if (!m_disk.takeFile(false))
            return false;
        std::string name = (m_disk.folder.empty() ? std::string("/tmp") : m_disk.folder) + "/.kestrova-reply-XXXXXX";
        m_spill = ::mkostemp(&name[0], O_CLOEXEC);
        if (m_spill < 0) {
            m_disk.giveFile();
            return false;
        }
        ::unlink(name.c_str());
    }
    {
        // A client that caught up has taken all of the file: it is written
        // again from its start rather than grown.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_spillRegions == 0 && m_spillSize > 0)
            reuseSpill();
    }
    if (!reserve((long long)size))
        return false;
    const long long start = m_spillSize;
    while (size > 0) {
        const ssize_t n = ::pwrite(m_spill, data, size, off_t(m_spillSize));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
        m_spillSize += n;
    }
    {
        // Cut meanwhile: what was written since is not kept either.
        std::lock_guard<std::mutex> lock(m_disk.mutex);
        if (m_cut) {
            [[maybe_unused]] const int r = ::ftruncate(m_spill, 0);
            return false;
        }
    }
    std::function<void()> ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The spill file's regions share one descriptor, which the spool
        // closes. One the sender is at is not grown under it.
        Segment* last = m_segments.empty() ? nullptr : &m_segments.back();
        if (last && last->file == m_spill && !last->shared && last->offset + last->length == start
            && (m_segments.size() > 1 || !m_touched)) {
            last->length += m_spillSize - start;
        } else {
            Segment s;
            s.file = m_spill;
            s.offset = start;
            s.length = m_spillSize - start;
            m_segments.push_back(std::move(s));
            ++m_spillRegions;
        }
        ready = readyToSend();
    }
    if (ready)
        ready();
    return true;
}

bool ReplySpool::addFile(std::shared_ptr<SharedFile> file, long long offset, long long length)
{
    if (length <= 0)
        return true;
    if (m_broken || !file)
        return false;
    // Read at the reply's own offset (sendfile, pread): the descriptor's
    // own position is no reply's.
    Segment s;
    s.file = file->descriptor();
    s.shared = std::move(file);
    s.offset = offset;
    s.length = length;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_segments.push_back(std::move(s));
    return true;
}

void ReplySpool::whenSent(std::function<void(bool whole)> told)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_whenSent = std::move(told);
}

long long ReplySpool::taken(int fd) const
{
    int unacknowledged = 0;
    if (::ioctl(fd, SIOCOUTQ, &unacknowledged) != 0)
        unacknowledged = 0;
    // The queue may still hold the end of an earlier reply.
    return std::max(0LL, m_sent - (long long)unacknowledged);
}

ReplySpool::Step ReplySpool::send(int fd, SSL* ssl)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return sendLocked(fd, ssl, lock);
}

bool ReplySpool::delivered(int fd)
{
    std::function<void(bool)> told;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_writing || !m_segments.empty() || !m_tlsPiece.empty())
            return false;
        int unacknowledged = 0;
        if (::ioctl(fd, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0)
            return false;
        told.swap(m_whenSent);
    }
    if (told)
        told(true);
    return true;
}

ReplySpool::Step ReplySpool::sendLocked(int fd, SSL* ssl, std::unique_lock<std::mutex>& lock)
{
    for (;;) {
        if (m_cut || m_broken)
            return Failed;
        if (m_segments.empty())
            break;
        Segment& s = m_segments.front();
        if (s.file < 0 && s.at >= s.bytes.size()) {
            drop();
            continue;
        }
        if (s.file >= 0 && s.length == 0 && m_tlsPiece.empty()) {
            drop();
            continue;
        }
        m_touched = true;
        if (!ssl) {
            ssize_t n;
            if (s.file < 0) {
                n = ::send(fd, s.bytes.data() + s.at, s.bytes.size() - s.at, MSG_NOSIGNAL);
                if (n > 0)
                    s.at += size_t(n);
            } else {
                off_t at = off_t(s.offset);
                n = ::sendfile(fd, s.file, &at, size_t(std::min<long long>(s.length, 1 << 20)));
                if (n > 0) {
                    s.offset += n;
                    s.length -= n;
                }
                // The file ended early (it was cut meanwhile): the reply
                // cannot be completed.
                if (n == 0)
                    return Failed;
            }
            if (n > 0) {
                m_sent += n;
                // The writer gets its turn between pieces.
                lock.unlock();
                lock.lock();
                continue;
            }
            if (errno == EINTR)
                continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? WantWrite : Failed;
        }
        // TLS: a write that wanted the socket is repeated with the same
        // bytes, so a file's piece is kept until it went.
        const char* data;
        size_t size;
        if (s.file < 0) {
            data = s.bytes.data() + s.at;
            size = std::min(s.bytes.size() - s.at, kTlsPiece);
        } else {
            if (m_tlsPiece.empty()) {
                m_tlsPiece.resize(size_t(std::min<long long>(s.length, (long long)kTlsPiece)));
                const ssize_t got = ::pread(s.file, &m_tlsPiece[0], m_tlsPiece.size(), off_t(s.offset));
                if (got <= 0) {
                    m_tlsPiece.clear();
                    return Failed;
                }
                m_tlsPiece.resize(size_t(got));
                s.offset += got;
                s.length -= got;
            }
            data = m_tlsPiece.data();
            size = m_tlsPiece.size();
        }
        const int n = SSL_write(ssl, data, int(size));
        if (n > 0) {
            m_sent += n;
            if (s.file < 0)
                s.at += size_t(n);
            else
                m_tlsPiece.erase(0, size_t(n));
            lock.unlock();
            lock.lock();
            continue;
        }
        const int e = SSL_get_error(ssl, n);
        ERR_clear_error();
        if (e == SSL_ERROR_WANT_WRITE)
            return WantWrite;
        if (e == SSL_ERROR_WANT_READ)
            return WantRead;
        return Failed;
    }
    if (m_writing) {
        m_waiting = true;
        return Waiting;
    }
    return Finished;
}

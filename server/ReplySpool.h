#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>

// A reply as a worker writes it, kept until the client has taken it: the
// worker is free as soon as the reply is written, and the event loop sends
// it at whatever pace the client reads. Small replies stay in memory; past
// a few pages the rest goes to an unlinked file of its own, and a package
// is sent from its own file without a copy.
class ReplySpool
{
public:
    enum Step { Finished, WantWrite, WantRead, Failed };

    // Bytes all spools keep in their files together, and their bound.
    // Past it a reply that needs room cuts short the largest reply of the
    // holder (client address) that holds the most, if that holder would
    // still hold more than the writer's; otherwise the writer's own reply
    // is the one cut. So many large replies read slowly cost their own
    // holders, never a small reply of someone else.
    struct Disk
    {
        std::string folder;  // where a large reply's file is made (and unlinked at once)
        long long limit = 2LL << 30;
        std::atomic<long long> used{0};
        std::mutex mutex;
        // Spools with bytes counted in `used`.
        std::set<ReplySpool*> filed;
    };

    explicit ReplySpool(Disk& disk);
    ~ReplySpool();
    ReplySpool(const ReplySpool&) = delete;
    ReplySpool& operator=(const ReplySpool&) = delete;

    // False when the reply could not be kept (no room for its file).
    bool write(const char* data, size_t size);
    // `length` bytes of `file` from `offset`; the spool keeps its own
    // descriptor of the file.
    bool addFile(int file, long long offset, long long length);

    bool empty() const { return m_segments.empty(); }
    long long sent() const { return m_sent; }
    // Sends what the connection takes now (`ssl` null: plain TCP):
    // Finished when all of it went, WantWrite/WantRead when the socket must
    // be ready first, Failed when the client is gone.
    Step send(int fd, SSL* ssl);
    // Forgets the reply, and lets go of what was held for it.
    void clear();
    // Whose replies these are, for the cut when the disk's bound is reached.
    void setHolder(const std::string& holder);

    // Memory a reply keeps before the rest goes to its file.
    static const size_t kInMemory = 64 * 1024;

private:
    struct Segment
    {
        std::string bytes;   // memory, or
        int file = -1;       // a file's region
        bool ownFile = false;
        long long offset = 0;
        long long length = 0;
        size_t at = 0;       // of `bytes` sent
    };
    bool spill(const char* data, size_t size);
    // Counts `size` more bytes in the disk's bound, cutting others to make
    // room; false when this reply is the one to give way.
    bool reserve(long long size);
    // The disk's mutex is held: the largest reply of the holder with the
    // most, if it holds more than `mine`; false when there is none such.
    bool cutAnother(long long mine);
    void drop();

    Disk& m_disk;
    std::deque<Segment> m_segments;
    size_t m_memory = 0;
    int m_spill = -1;
    long long m_spillSize = 0;
    long long m_sent = 0;
    // A TLS write that must be repeated with the same bytes.
    std::string m_tlsPiece;
    // Under the disk's mutex: the holder, the bytes counted, and whether
    // another writer cut this reply to make room.
    std::string m_holder;
    long long m_counted = 0;
    std::atomic<bool> m_cut{false};
};

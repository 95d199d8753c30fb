#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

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
    struct Disk
    {
        std::string folder;  // where a large reply's file is made (and unlinked at once)
        long long limit = 2LL << 30;
        std::atomic<long long> used{0};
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
    // Keeps `token` until the reply is cleared: sent, or its connection gone.
    void hold(std::shared_ptr<void> token) { m_holds.push_back(std::move(token)); }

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
    void drop();

    Disk& m_disk;
    std::deque<Segment> m_segments;
    size_t m_memory = 0;
    int m_spill = -1;
    long long m_spillSize = 0;
    long long m_sent = 0;
    // A TLS write that must be repeated with the same bytes.
    std::string m_tlsPiece;
    std::vector<std::shared_ptr<void>> m_holds;
};

#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class SharedFile;

// A reply as a worker writes it, kept until the client has taken it: the
// worker never waits on the client, and the event loop sends the reply at
// whatever pace the client reads, from its first bytes on, while the worker
// is still writing the rest. What the client has not taken stays in memory
// up to a bound; the backlog past it goes to an unlinked file of its own,
// emptied for reuse once the client has caught up. A published file is
// sent from the descriptor that every reply sending it shares (SharedFile),
// without a copy.
//
// One writer (the worker) and one sender (the loop, or the worker after it
// wrote) may work at once: a mutex guards the reply's pieces, and the file
// is written outside it.
class ReplySpool
{
public:
    // Waiting: all of it went, and the writer has more to come.
    enum Step { Finished, WantWrite, WantRead, Failed, Waiting };

    // Bytes all spools keep in their files together, and their bound.
    // Past it a reply that needs room cuts short the largest reply of the
    // holder (client address, or its /64) that holds the most, if that
    // holder would still hold more than the writer's; otherwise the
    // writer's own reply is the one cut. So many large replies read slowly
    // cost their own holders, never a small reply of someone else.
    struct Disk
    {
        std::string folder;  // where a large reply's file is made (and unlinked at once)
        long long limit = 2LL << 30;
        std::atomic<long long> used{0};
        // Files all spools hold open together (their own, and each published
        // file being sent once however many replies send it), and their
        // bound: past it a reply keeps no more files.
        int fileLimit = 1 << 20;
        std::atomic<int> files{0};
        std::mutex mutex;
        // Spools with bytes counted in `used`.
        std::set<ReplySpool*> filed;
        // The published files open now, by device and inode (SharedFile).
        std::mutex sharedMutex;
        std::map<std::pair<unsigned long long, unsigned long long>, std::weak_ptr<SharedFile>> shared;

        // One of the bound's files, for a published file (`published`) or
        // a reply's own: false when the bound is reached. A reply's own
        // leave a quarter of the bound to the published files, which all
        // their readers share: replies read slowly never keep a package
        // from being sent.
        bool takeFile(bool published);
        void giveFile();
    };

    explicit ReplySpool(Disk& disk);
    ~ReplySpool();
    ReplySpool(const ReplySpool&) = delete;
    ReplySpool& operator=(const ReplySpool&) = delete;

    // A worker starts writing a reply that the loop may send meanwhile:
    // `ready` is called (on the writer's thread) when there is enough to
    // send, and again whenever the sender had run dry and more came.
    void beginWriting(std::function<void()> ready);
    // The writer is done; what it left in memory past the bound of a
    // finished reply moves to the file.
    void endWriting();

    // False when the reply could not be kept (no room for its file, the
    // folder unusable) or the client is gone.
    bool write(const char* data, size_t size);
    // `length` bytes of `file` from `offset`, sent from its shared
    // descriptor: the reply takes no file of its own for them.
    bool addFile(std::shared_ptr<SharedFile> file, long long offset, long long length);
    // Forgets what the writer wrote, when nothing of it was tried on the
    // client yet; false when part of it may have left.
    bool restart();
    // The reply cannot be completed (the writer failed, or the client is
    // gone): writes fail and the sender gives up.
    void breakOff();
    bool broken() const { return m_broken; }

    bool empty() const;
    long long sent() const { return m_sent; }
    // What the client has taken of the reply: what went to the socket less
    // what the socket still holds unacknowledged. A slow reader's pace shows
    // in it at once, while the socket's queue of megabytes hides it from
    // what the socket accepts. With TLS it counts the records' few bytes
    // of framing as untaken.
    long long taken(int fd) const;
    // `told` is called once, on the sender's thread: with true when the
    // client has taken the reply's last byte (delivered()), with false when
    // the reply is forgotten before (cut, or its connection closed).
    void whenSent(std::function<void(bool whole)> told);
    // Whether all of the reply went and the socket holds none of it
    // unacknowledged: its client has taken it whole. The first time, the
    // one waiting is told.
    bool delivered(int fd);
    // Sends what the connection takes now (`ssl` null: plain TCP):
    // Finished when all of it went to the socket, Waiting when all that is written went
    // but the writer is not done, WantWrite/WantRead when the socket must
    // be ready first, Failed when the client is gone or the reply broken.
    Step send(int fd, SSL* ssl);
    // Forgets the reply, and lets go of what was held for it. Only when no
    // writer is at work.
    void clear();
    // Keeps `held` (a slot the reply counts in) until its client has taken
    // the whole reply: past the reply's end while the socket still holds
    // some of it unacknowledged (releaseTaken), or until the spool goes.
    void hold(std::shared_ptr<void> held);
    // Lets go of what ended replies held once their client has taken all
    // that went to `fd`. Only on the sender's thread.
    void releaseTaken(int fd);
    // Whose replies these are, for the cut when the disk's bound is reached.
    void setHolder(const std::string& holder);
    Disk& disk() const { return m_disk; }

    // Memory a finished reply keeps before the rest goes to its file.
    static constexpr size_t kInMemory = 64 * 1024;
    // Memory a reply being written keeps for a client that keeps up: a few
    // of a download's pages.
    static constexpr size_t kWritingInMemory = 1024 * 1024;

private:
    struct Segment
    {
        std::string bytes;   // memory, or
        int file = -1;       // a file's region: of the spill file, or
        std::shared_ptr<SharedFile> shared;  // of a published file, `file` its descriptor
        long long offset = 0;
        long long length = 0;
        size_t at = 0;       // of `bytes` sent
    };
    // The mutex is not held: appends `size` bytes to the file and its
    // region to the reply.
    bool spill(const char* data, size_t size);
    // The mutex is held: the spill file is empty of unsent bytes; its
    // bytes come off the disk's count and it is written from its start.
    void reuseSpill();
    // Counts `size` more bytes in the disk's bound, cutting others to make
    // room; false when this reply is the one to give way.
    bool reserve(long long size);
    // The disk's mutex is held: the largest reply of the holder with the
    // most, if it holds more than `mine`; false when there is none such.
    bool cutAnother(long long mine);
    // The mutex is held: the sender's wake-up when it is due.
    std::function<void()> readyToSend();
    // The mutex is held.
    void drop();
    Step sendLocked(int fd, SSL* ssl, std::unique_lock<std::mutex>& lock);

    Disk& m_disk;
    mutable std::mutex m_mutex;
    // Under m_mutex.
    std::deque<Segment> m_segments;
    size_t m_memory = 0;
    int m_spillRegions = 0;
    bool m_writing = false;
    bool m_waiting = false;
    bool m_announced = false;
    bool m_touched = false;
    std::function<void()> m_ready;
    std::function<void(bool whole)> m_whenSent;
    std::vector<std::shared_ptr<void>> m_held;
    // The sender's: what ended replies held, until their client has them.
    std::vector<std::shared_ptr<void>> m_untaken;
    std::atomic<long long> m_sent{0};
    // A TLS write that must be repeated with the same bytes.
    std::string m_tlsPiece;
    std::atomic<bool> m_broken{false};
    // The writer's (the loop's once it is done).
    int m_spill = -1;
    long long m_spillSize = 0;
    // Under the disk's mutex: the holder, the bytes counted, and whether
    // another writer cut this reply to make room.
    std::string m_holder;
    long long m_counted = 0;
    std::atomic<bool> m_cut{false};
};

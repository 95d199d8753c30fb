#include "DescriptorRoom.h"

#include <sys/resource.h>

#include <algorithm>

namespace {

// Standard streams, the log, the listening sockets, the loop's own, the
// libraries' (random source, name service, the database library's).
constexpr long long kProcess = 64;
// A store connection per thread that uses it: SQLite's database, log and
// shared index, and a temporary file; PostgreSQL's socket.
constexpr long long kPerStoreThread = 4;
// Threads beside the workers that use the store.
constexpr long long kOtherStoreThreads = 4;

long long clamp(long long value, long long low, long long high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

DescriptorRoom DescriptorRoom::atStart(int workers, int wanted)
{
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return of(1024, workers, wanted);
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
    }
    return of((long long)std::min<rlim_t>(files.rlim_cur, 1 << 22), workers, wanted);
}

DescriptorRoom DescriptorRoom::of(long long limit, int workers, int wanted)
{
    const long long left = limit - kProcess - kPerStoreThread * (workers + kOtherStoreThreads);
    DescriptorRoom room;
    room.waiting = int(clamp(left / 16, 8, 1024));
    room.spoolFiles = int(clamp(left / 8, 8, 4096));
    room.connections = int(std::min<long long>(wanted, std::max<long long>(16, left - room.waiting - room.spoolFiles)));
    return room;
}

#pragma once

#include <cstddef>

// Memory a burst of large requests took goes back to the system. glibc
// serves a freed large block's size from its heap after that (its mmap
// threshold follows the largest block freed), and keeps freed heap pages
// in each thread's arena: a burst of uploads stayed resident long after.
namespace MemoryRelease {

// At start: every block from kMappedBlock bytes up is mapped on its own
// and unmapped when freed.
void configure();
const std::size_t kMappedBlock = 256 * 1024;

// Gives the free pages of every arena back when it goes, after a request
// whose body was large.
class AfterLargeRequest
{
public:
    AfterLargeRequest() = default;
    AfterLargeRequest(const AfterLargeRequest&) = delete;
    AfterLargeRequest& operator=(const AfterLargeRequest&) = delete;
    ~AfterLargeRequest();

    void note(std::size_t bodyBytes) { m_bytes = bodyBytes; }

private:
    std::size_t m_bytes = 0;
};

// A body from this size on counts as large: the program's uploads are up
// to 1 MiB each, and a run may send many.
const std::size_t kLargeBody = 64 * 1024;

} // namespace MemoryRelease

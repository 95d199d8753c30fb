#include "MemoryRelease.h"

#include <malloc.h>

namespace MemoryRelease {

void configure()
{
    // Setting either fixes both thresholds, which glibc otherwise raises
    // as large blocks are freed.
    mallopt(M_MMAP_THRESHOLD, int(kMappedBlock));
    mallopt(M_TRIM_THRESHOLD, int(2 * kMappedBlock));
}

AfterLargeRequest::~AfterLargeRequest()
{
    if (m_bytes >= kLargeBody)
        malloc_trim(0);
}

} // namespace MemoryRelease

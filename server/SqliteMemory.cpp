#include "SqliteMemory.h"

#include <sqlite3.h>

namespace SqliteMemory {

void configure()
{
    // Without the count, sqlite3_memory_used() reads 0 and no soft heap
    // limit holds; the server sets neither.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

} // namespace SqliteMemory

#pragma once

// SQLite counts every allocation of every connection in the process under
// one lock, for figures the server never reads: its one writer waited
// there behind the workers' reads, on each allocation and free.
namespace SqliteMemory {

// Before SQLite's first use in the process, which it must precede: later
// it changes nothing.
void configure();

} // namespace SqliteMemory

#pragma once

// The question-bank page cipher as an SQLite VFS layer over the default VFS.
// Connections opened with the VFS named name() are enciphered page by page
// once keyed; keying a connection also keeps its temporary storage in memory. These entry points mirror the engine's key/rekey calls
// under names of our own (the engine's names belong to the engine).

#include <string>

struct sqlite3;

namespace CipherVfs {

// Name under which the layer is registered (not as the default VFS).
const char* name();

// Registers the layer once; later calls do nothing. Returns an SQLite code.
int registerVfs();

// Keys the main database; same as keyV2(db, "main", ...). Returns 0.
int key(sqlite3* db, const void* key, int nKey);
// Keys the database named zDbName (no name or no match: main). Returns 0.
int keyV2(sqlite3* db, const char* zDbName, const void* key, int nKey);
// Re-enciphers the main database under a new key (empty: deciphers it).
int rekey(sqlite3* db, const void* key, int nKey);
// Returns the engine's result code of the rewrite, 0 on success.
int rekeyV2(sqlite3* db, const char* zDbName, const void* key, int nKey);

// Name to ATTACH a database with its own key (empty: attached plain). An
// ATTACH of a plain name takes the keys of the main database instead. The
// connection must be opened with SQLITE_OPEN_URI for the key to be seen.
std::string attachUri(const std::string& path, const void* key, int nKey);

} // namespace CipherVfs

#pragma once

// What SQLite itself takes: an upload's rows written straight into a new
// file in WAL mode, into the server's tables and indexes with its pragmas,
// one transaction per upload, from one thread. No server can store faster.
namespace StorageFloor {

// Uploads of `records` rows a second, over `seconds`.
double uploadsPerSecond(int records, double seconds);

} // namespace StorageFloor

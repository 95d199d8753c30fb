#pragma once

#include <QString>

struct sqlite3;

// The engine's message for the last failure on a connection. A bank read
// under the wrong key (or a plain file read with one) fails with code 26;
// the message then says that the file may be enciphered, which the engine's
// own "file is not a database" leaves out. A damaged bank is reported to
// BankDamage on the way.
QString engineMessage(sqlite3* db);

#pragma once

#include <QString>

class SqliteClass;

// A repair installs the bank of the package the server names for this
// bank's subject, and that bank carries the subject's own code (sysKeMu),
// whatever code the bank in hand was imported with. Records are kept on the
// record server under the code: once it changes, the synchronisation times
// kept for the earlier code say nothing about the subject's records.
class RepairedSubject
{
public:
    // After the repaired bank has replaced one that carried `earlierCode`:
    // when the bank now carries another code, its synchronisation starts
    // afresh under it (the kept times emptied), so that the next 数据同步
    // fetches the subject's records from the start and sends this bank's
    // whole journal under the subject's code. True when nothing needed
    // doing or it was done; false with the reason in *error.
    static bool followCode(SqliteClass& store, const QString& earlierCode, QString* error = nullptr);
};

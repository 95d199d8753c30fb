#pragma once

#include <QString>

// One installation as the statistics keep it: a machine with one bank
// edition (goods and ISN), the report's own values as last sent, and when
// it was first and last seen.
struct StoredInstall
{
    QString machine;
    QString goods;       // sysTypeGoods of the program's bank
    QString isn;         // sysTypeISN of the program's bank
    int installType = 0; // the program's report state as last sent
    int dlsId = 0;       // the program's logo type as last sent
    QString firstSeen;   // server UTC, ISO with milliseconds
    QString lastSeen;
};

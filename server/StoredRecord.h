#pragma once

#include <QString>

// One synchronised journal row as the server keeps it: its key is the
// account, the subject, the machine that sent it and its serial there.
struct StoredRecord
{
    QString machine;
    qint64 serial = 0;
    QString queId;
    QString type;
    QString userStatus;
    QString userAnswer;
    QString userTimer;
    QString userNote;
    QString userFav;
    // Read back only: when the store took this version of it.
    QString storedAt;
};

#pragma once

#include <QList>
#include <QString>

#include "SyncRow.h"

// One journal table taking part in synchronisation: the serial of the last
// row sent, the server's time of the last accepted upload and the rows of
// the current run.
class SyncTableData
{
public:
    QString tableName;
    int id = 0;              // lsh of the last row sent
    int count = 0;           // rows put in `rows` by the last collection
    QString sysTime;
    QList<SyncRow> rows;
};

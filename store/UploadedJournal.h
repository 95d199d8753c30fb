#pragma once

#include <QString>
#include <QtGlobal>

class SqliteClass;

// How far the record server holds this bank's journal: the serial (lsh) of
// the last row it took, as the kept synchronisation value says. Rows above
// it have not been sent yet.
class UploadedJournal
{
public:
    // The "id" of the "tQueLog" entry of sysDataSynchronization; 0 when none
    // is kept or it cannot be read as one, -1 with the reason in *error
    // when the row cannot be read.
    static qlonglong serial(SqliteClass& store, QString* error = nullptr);
};

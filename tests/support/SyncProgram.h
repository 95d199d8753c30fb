#pragma once

#include "TempProgramFolder.h"

#include <QString>
#include <QStringList>

class DataSynchronizationDialog;

// A program folder for the records' synchronisation: its own Config.ini
// with the record and API addresses of a server, a bank made of given rows
// and opened as the program's, and the user a synchronisation names. What
// the bank opened is closed when it goes.
class SyncProgram : public TempProgramFolder
{
public:
    SyncProgram() = default;
    ~SyncProgram();

    // Points [Server] RecordUrl and ApiUrl at `baseUrl`.
    static bool useServer(const QString& baseUrl);
    // Makes the bank file `name` of `rows` and opens it as the program's.
    bool openBank(const QString& name, const QStringList& rows, QString* error);
    // Subject 301, the user and machine the requests name, and the kept
    // synchronisation times (empty: none yet).
    static void setUser(const QString& machine, const QString& mobile, int logoType = 0,
                        const QString& idCard = QString(), const QString& syncTimes = QString());

    // A dialog kept when closed, started by its button or automatically.
    static DataSynchronizationDialog* startDialog(bool automatic = false);
    static QString statusText(DataSynchronizationDialog* dialog);
    // The times the bank keeps for the next synchronisation.
    static QString storedTimes();
};

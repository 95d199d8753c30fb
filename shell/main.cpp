#include "DataServicesInstaller.h"
#include "ExamInstaller.h"
#include "MainObjectStarter.h"
#include "OfflineOutbox.h"
#include "PracticeInstaller.h"
#include "ProgramEntry.h"
#include "ProgramFolder.h"
#include "RepairLeftovers.h"
#include "ReviewInstaller.h"
#include "SingleInstanceGuard.h"
#include "SqliteClass.h"

int main(int argc, char* argv[])
{
    return ProgramEntry::main(argc, argv, [] {
        // The composition root: the one place that fetches the store.
        SqliteClass& store = *SqliteClass::getInstance();
        // Under the folder's lock no repair of another process is running.
        if (SingleInstanceGuard::heldHere())
            RepairLeftovers::sweep(ProgramFolder::path());
        // Kept feedback and error reports go out once the window is up.
        OfflineOutbox::install(store);
        PracticeInstaller::install(store);
        ReviewInstaller::install(store);
        ExamInstaller::install(store);
        DataServicesInstaller::install(store);
        return std::unique_ptr<StartableObject>(new MainObjectStarter(store));
    });
}

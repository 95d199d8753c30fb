#include "DataServicesInstaller.h"
#include "ExamInstaller.h"
#include "MainObjectStarter.h"
#include "OfflineOutbox.h"
#include "PracticeInstaller.h"
#include "ProgramEntry.h"
#include "ReviewInstaller.h"
#include "SqliteClass.h"

int main(int argc, char* argv[])
{
    return ProgramEntry::main(argc, argv, [] {
        // The composition root: the one place that fetches the store.
        SqliteClass& store = *SqliteClass::getInstance();
        // Kept feedback and error reports go out once the window is up.
        OfflineOutbox::install(store);
        PracticeInstaller::install(store);
        ReviewInstaller::install(store);
        ExamInstaller::install(store);
        DataServicesInstaller::install(store);
        return std::unique_ptr<StartableObject>(new MainObjectStarter(store));
    });
}

#include "DataServicesInstaller.h"
#include "MainObjectStarter.h"
#include "OfflineOutbox.h"
#include "PracticeInstaller.h"
#include "ProgramEntry.h"

int main(int argc, char* argv[])
{
    return ProgramEntry::main(argc, argv, [] {
        // Kept feedback and error reports go out once the window is up.
        OfflineOutbox::install();
        PracticeInstaller::install();
        DataServicesInstaller::install();
        return std::unique_ptr<StartableObject>(new MainObjectStarter);
    });
}

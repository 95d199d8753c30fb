#include "MainObjectStarter.h"
#include "ProgramEntry.h"

int main(int argc, char* argv[])
{
    return ProgramEntry::main(argc, argv, [] {
        return std::unique_ptr<StartableObject>(new MainObjectStarter);
    });
}

#include "ProgramEntry.h"

int main(int argc, char* argv[])
{
    // The main window's owner joins here: makeStartable<MainObject>.
    return ProgramEntry::main(argc, argv, nullptr);
}

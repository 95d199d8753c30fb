#include "TestStore.h"

#include "SqliteClass.h"

namespace TestStore {

SqliteClass* shared()
{
    // Never destroyed, like the program's: pages and workers left over at
    // the end of a test function may still hold it.
    static SqliteClass* store = new SqliteClass(QStringLiteral("kestrova-test"));
    return store;
}

} // namespace TestStore

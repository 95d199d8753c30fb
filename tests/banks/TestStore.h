#pragma once

class SqliteClass;

// The store a test process hands to the pages, dialogs and installers it
// builds, as shell/main.cpp hands the program's: one per process, made on
// first use on a connection of its own. Tests that need a second bank beside
// it open one with BankFixture::openStore.
namespace TestStore {

SqliteClass* shared();

} // namespace TestStore

#pragma once

class SqliteClass;

// Plugs the data services into the shell at start (ServiceDialogFactory):
// the main window's data-service dialogs and the home page's bank clean-up;
// each dialog made is handed `store`, which outlives them.
class DataServicesInstaller
{
public:
    static void install(SqliteClass& store);
};

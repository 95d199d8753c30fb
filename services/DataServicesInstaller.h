#pragma once

// Plugs the data services into the shell at start: the home page's bank
// clean-up, and the main window's data-service dialogs
// (ServiceDialogFactory).
class DataServicesInstaller
{
public:
    static void install();
};

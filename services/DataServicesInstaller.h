#pragma once

// Plugs the data services into the shell at start (ServiceDialogFactory):
// the main window's data-service dialogs and the home page's bank clean-up.
class DataServicesInstaller
{
public:
    static void install();
};

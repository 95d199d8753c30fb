#pragma once

// Plugs the data services into the shell at start: the home page's bank
// clean-up now, the main window's dialogs (ServiceDialogFactory) as they
// are added.
class DataServicesInstaller
{
public:
    static void install();
};

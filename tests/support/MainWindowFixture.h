#pragma once

#include <QString>

#include <memory>

class FindQuestionWidget;
class MainWidget;
class ServiceDialogRecorder;
class TempProgramFolder;

// The real main window on the sample bank, for the tests that walk its
// pages: a program folder of its own (the test defaults, no synchronisation
// at start, then `extraConfig`) and the service dialogs recorded instead of
// opened. The test installs the areas it shows. Going out of scope it
// lets go of the pages and the store and removes the folder.
class MainWindowFixture
{
public:
    explicit MainWindowFixture(const QString& extraConfig = QString());
    ~MainWindowFixture();

    TempProgramFolder& folder() const;
    ServiceDialogRecorder& dialogs() const;

    // The sample bank copied into the folder and a main window started on
    // it; null, with a warning, when either fails.
    std::unique_ptr<MainWidget> startedWindow();

    // The search page (7) shown and a search for `keyword` run to its end;
    // null when the page is missing or the search does not end.
    static FindQuestionWidget* searchFor(MainWidget& window, const QString& keyword);

    // Closes every shown top-level window but the main window.
    static void closeOtherWindows();

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<ServiceDialogRecorder> m_dialogs;
};

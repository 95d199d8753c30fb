#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

// The data-services dialogs that the main window opens: subject chooser,
// synchronisation, data repair, backup and restore, feedback, the server
// address; and the bank clean-up that the home page runs after a subject
// change. They are built
// in a library that comes after the shell, so each one is plugged in here by
// the program's entry point. An entry that has nothing plugged in is not
// available: open() answers null and the caller goes on without the dialog.
class ServiceDialogFactory
{
public:
    enum Entry {
        SubjectChooser,   // SelectSubjectsDialog
        Synchronization,  // DataSynchronizationDialog
        DataRepair,       // DataRecoveryWidget
        Backup,           // ConfigDialog
        Feedback,         // FeedBaceDialog
        ServerSettings    // ServerSettingsDialog
    };

    // What the window hands to an opener. The opener creates the dialog
    // without parent, gives it the skin colour (an empty one is not passed
    // on: the first-run chooser opens before any colour is known), connects its signal to the
    // receiver's slot by signature and shows it:
    //   SubjectChooser:  sendCurrentDBPath(QString) -> receiveCurrentDBPath(QString);
    //                    startSelectSubjects(downloadUrl, mode); downloadAgain(bankFolder)
    //                    when one is given
    //   Synchronization: sendDataSychronizationClose() -> receiveDataSynchronization();
    //                    sendDataSynchronized() -> receiveDataSynchronized();
    //                    setAutoSynchronization(automatic)
    //   DataRepair:      sendDataRecovery() -> receiveDataRecovery(); initDataRecovery(false)
    //   Backup:          sendRestored() -> receiveRestored(); setBankFolder(bankFolder)
    //                    when one is given
    //   Feedback:        setFeedbackMode(mode), 0 general feedback
    //   ServerSettings:  nothing to connect
    struct Request
    {
        QObject* receiver = nullptr;
        QString skinColor;
        QString downloadUrl;
        int mode = 0;
        bool automatic = false;
        // The bank's folder when no bank is open (a start that could not
        // open it); empty: the open bank's. For the chooser: the subject
        // to download again.
        QString bankFolder;
    };

    // Returns the shown dialog, or null when it could not be opened.
    using Opener = std::function<QWidget*(const Request&)>;
    // Runs the bank clean-up without showing anything: 0 when it succeeded,
    // -1 when not.
    using CleanUp = std::function<int()>;

    // An empty opener makes the entry unavailable again.
    static void setOpener(Entry entry, const Opener& opener);
    static bool isAvailable(Entry entry);
    static QWidget* open(Entry entry, const Request& request);
    static QString entryName(Entry entry);

    // An empty clean-up takes it out again.
    static void setBankCleanUp(const CleanUp& cleanUp);
    // -1 when none is plugged in.
    static int runBankCleanUp();
};

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What a start does before the main window opens anything: it checks the
// settings, takes the edition from Logo/Type, hands over to the updater
// unless the updater has just handed back, and looks for the data folder.
// The window acts on the outcome. A window rebuilt inside the running
// program (another subject, a finished repair) runs the step again, but
// the hand-over belongs to the program's start: ending the process there
// would take every other window with it (an exam room and its answers)
// and the news of what was just done.
class StartUpStep
{
public:
    // Starts `program` (an absolute path) detached with `arguments`; true
    // once it runs.
    using UpdaterLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;

    enum Next {
        // The updater runs: the program ends without its event loop.
        EndProgram,
        // The settings cannot be read: `problem` says why.
        ReportProblem,
        // No data folder: only the subject chooser opens (`problem` says
        // why, for when no chooser can).
        ChooseSubject,
        OpenBank,
    };

    struct Outcome
    {
        Next next = OpenBank;
        QString problem;
        // Logo/Type, 0 when the settings could not be read.
        int logoType = 0;
    };

    enum Occasion {
        ProgramStart,
        // The running program reopens its bank in a new window.
        BankReopened,
    };

    static Outcome run(Occasion occasion = ProgramStart);
    // The hand-over alone, before the application sets up its window: true
    // when the updater was started and the program is to end. Nothing is
    // decided when the settings cannot be read or the folder holds a live
    // program's lock (or one being written); a lock left by a program that
    // is gone does not count. Otherwise the decision holds for this start's
    // run().
    static bool handOverBeforeWindow();
    // After the window has tried the bank: the updater's hand-back is used up.
    static void finish();

    // The updater is looked up in `folder` (empty: the program folder) and
    // started through `launcher` (empty: detached, by absolute path).
    static void setUpdaterLauncher(const UpdaterLauncher& launcher);
    static void setUpdaterFolder(const QString& folder);

private:
    static int applyLogoType();
    // `inPlace`: the updater replaces this process (ProgramLauncher).
    static bool startUpdater(bool inPlace = false);
    static bool handOverIfDue(bool inPlace = false);
};

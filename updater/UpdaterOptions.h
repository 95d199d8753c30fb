#pragma once

#include "ArchiveExtractor.h"
#include "ProgramFolder.h"
#include "SystemError.h"
#include "UpdateCheck.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>

class QLockFile;

// What a test may change about an update run; the program uses the
// defaults.
struct UpdaterOptions
{
    // A version request without an answer counts as a network error.
    int versionTimeoutMs = 15000;
    // The check before the window delays the main program's start by at
    // most this: without both answers by then it starts, and the check is
    // made again at the next start.
    int checkBoundMs = 2000;
    // A package download that receives nothing for this long is abandoned.
    int stallTimeoutMs = 60000;
    // Bytes a package file may reach.
    qint64 packageSizeLimit = qint64(1) << 30;
    // Bytes a package may unpack to; a release is checked against the same.
    qint64 unpackSizeLimit = ArchiveExtractor::defaultSizeLimit();
    // How long a refused package's notice stays in the window before the
    // main program starts.
    int refusalNoticeMs = 8000;
    // Folder of the executables when the package manager owns them (an
    // installed program): no program package is installed, a newer program
    // is only announced, and the main program is started from here. Empty:
    // the executables lie in the program folder and are updated there.
    QString packageManagedFolder =
        ProgramFolder::isInstalled() ? ProgramFolder::executableFolder() : QString();
    // What the check before the window found (UpdateCheck), and the lock it
    // took: the window's run then asks no version route and takes no lock
    // of its own. Null: the run asks and locks itself.
    std::shared_ptr<const UpdateCheck::Replies> checked;
    std::shared_ptr<QLockFile> heldLock;
    // Why the check before the window could not write the lock (a full
    // disk): the window tells it and starts the program, with no update
    // and no second try. Empty: the run locks as above.
    SystemError lockProblem;
    // Ends the updater; tests record the call instead.
    std::function<void()> quit = [] { QCoreApplication::quit(); };
};

#include "ConfigFile.h"
#include "DisplayEnvironment.h"
#include "FontSetup.h"
#include "ProgramFolder.h"
#include "ProgramFolderLayout.h"
#include "UpdateCheck.h"
#include "UpdateTarnelDialog.h"
#include "UpdaterFolder.h"
#include "UpdaterLog.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QLockFile>
#include <QScopeGuard>

#include <memory>

int main(int argc, char** argv)
{
    DisplayEnvironment::avoidOpenGl();
    UpdaterOptions options;
    {
        // Most starts find nothing to install: they ask the version routes
        // without connecting to the display, and start the main program.
        QCoreApplication app(argc, argv);
        // No plugin is needed before a window: without this the network
        // stack loads the network-state plugins (and D-Bus with them), which
        // cost more than the whole check. The window's run gets them back.
        const QStringList pluginFolders = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths(QStringList());
        const auto restorePlugins = qScopeGuard([&pluginFolders] { QCoreApplication::setLibraryPaths(pluginFolders); });
        // Every relative path resolves against the program folder.
        QString layoutProblem;
        const bool laidOut = ProgramFolderLayout::prepare(&layoutProblem);
        QDir::setCurrent(ProgramFolder::path());
        qInstallMessageHandler(updaterLogMessageHandler);
        if (!laidOut)
            qDebug() << "program folder not laid out:" << layoutProblem;
        const QString root = QDir::currentPath();
        UpdaterFolder::LockState lockState = UpdaterFolder::LockState::Taken;
        SystemError lockProblem;
        std::unique_ptr<QLockFile> lock = UpdaterFolder::takeLock(root, &lockState, &lockProblem);
        if (lockState == UpdaterFolder::LockState::HeldByAnother)
            return 0;
        options = UpdaterOptions();
        if (!lock) {
            // Not another updater: the program starts, without an update;
            // a full disk is told in the window first.
            if (!UpdaterFolder::noRoom(lockProblem)) {
                UpdaterFolder::handBack(root, options.packageManagedFolder, true);
                return 0;
            }
            options.lockProblem = lockProblem;
        } else {
            UpdaterFolder::clearLeftovers(root);
            QDir::setCurrent(root);
            UpdateCheck check(options.checkBoundMs);
            QObject::connect(&check, &UpdateCheck::done, &app, &QCoreApplication::quit, Qt::QueuedConnection);
            check.start();
            if (!check.isDone())
                app.exec();
            const QString programVersion = ConfigFile::value(QStringLiteral("Version/PROGRAM"));
            const QString databaseVersion = ConfigFile::value(QStringLiteral("Version/DATABASE"));
            if (!UpdateCheck::needsWindow(check.replies(), programVersion, databaseVersion)) {
                qDebug() << "nothing to install, V_Program:" << programVersion << "V_Database:" << databaseVersion;
                // The main program takes this process's place; the lock must
                // not outlive the updater inside it.
                lock.reset();
                UpdaterFolder::handBack(root, options.packageManagedFolder, true);
                return 0;
            }
            options.checked = std::make_shared<const UpdateCheck::Replies>(check.replies());
            options.heldLock = std::move(lock);
        }
    }
    QApplication app(argc, argv);
    // The style sheets name Windows fonts.
    FontSetup::installSubstitutes();
    DisplayEnvironment::useChineseLocale();
    UpdateTarnelDialog dialog(nullptr, options);
    return app.exec();
}

#include "ProgramEntry.h"

#include "DisplayEnvironment.h"
#include "FontSetup.h"
#include "LogMessageHandler.h"
#include "MyMessageBox.h"
#include "ProcessSettings.h"
#include "ProgramFolder.h"
#include "ProgramFolderLayout.h"
#include "QtTranslation.h"
#include "SingleInstanceGuard.h"
#include "StartUpStep.h"
#include "StartWarmup.h"
#include "StartProblemNotice.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFont>
#include <QTranslator>

void ProgramEntry::showStartProblem(const QString& message)
{
    MyMessageBox box;
    box.setTitle(QStringLiteral("无法启动程序"));
    box.setWindowTitle(QStringLiteral("无法启动程序"));
    box.setMessage(message);
    box.exec();
}

int ProgramEntry::main(int& argc, char** argv, const StartableFactory& makeMainObject)
{
    ProcessSettings::apply();
    if (handOverBeforeWindow(argc, argv))
        return 0;
    // After the environment is set: the worker reads it.
    StartWarmup warmup;
    QApplication app(argc, argv);
    // An installed program's very first start has no folder to hold the
    // lock in yet: lay it out first (safe against a second start doing the
    // same, and nothing once it exists).
    ProgramFolderLayout::prepare();
    // A second start in the same folder brings the first one to the front
    // and ends before it reads or writes anything there.
    SingleInstanceGuard guard(ProgramFolder::path());
    if (!guard.claim()) {
        // A holder that came to the front says enough; one that does not
        // answer must be told, or the start ends without a trace.
        if (!guard.problem().isEmpty()) {
            FontSetup::installSubstitutes();
            showStartProblem(guard.problem());
        }
        return 0;
    }
    warmup.wait();
    return run(app, makeMainObject);
}

bool ProgramEntry::handOverBeforeWindow(int& argc, char** argv)
{
    // Most starts hand over to the updater: that is decided without a
    // connection to the display, fonts or a window, which would all be
    // set up again by the start the updater makes.
    QCoreApplication core(argc, argv);
    QString layoutProblem;
    if (!ProgramFolderLayout::prepare(&layoutProblem))
        return false;
    const QString started = QDir::currentPath();
    if (!QDir::setCurrent(ProgramFolder::path()))
        return false;
    qInstallMessageHandler(logMessageHandler);
    const bool handedOver = StartUpStep::handOverBeforeWindow();
    qInstallMessageHandler(nullptr);
    QDir::setCurrent(started);
    return handedOver;
}

int ProgramEntry::run(QApplication& app, const StartableFactory& makeMainObject)
{
    // The Windows family names must resolve before the first widget exists.
    FontSetup::installSubstitutes();
    DisplayEnvironment::useChineseLocale();
    app.setFont(QFont(QStringLiteral("微软雅黑"), 10, QFont::Normal, false));

    // Every relative path of the program resolves against its own folder;
    // an installed program's first start lays the user's folder out.
    QString layoutProblem;
    const bool laidOut = ProgramFolderLayout::prepare(&layoutProblem);
    if (!laidOut || !QDir::setCurrent(ProgramFolder::path())) {
        // Without its own folder the program would write its log and
        // settings into whatever folder it was started from.
        qWarning() << "program folder not usable:" << (laidOut ? ProgramFolder::path() : layoutProblem);
        showStartProblem(QStringLiteral("无法创建程序的用户文件夹“%1”，程序无法启动。请检查该位置是否可以写入（"
                                        "可用环境变量 XDG_DATA_HOME 另选位置）。")
                             .arg(QDir::toNativeSeparators(ProgramFolder::path())));
        return 0;
    }
    qInstallMessageHandler(logMessageHandler);

    // Declared before the main object so that it outlives it.
    QTranslator translator;
    QtTranslation::install(app, translator);

    if (!makeMainObject) {
        qDebug() << "no main object to start";
        return 0;
    }
    // A start that ends in nothing but its message ends the program when
    // the message is closed.
    StartProblemNotice::setQuit([] { QCoreApplication::quit(); });
    std::unique_ptr<StartableObject> mainObject = makeMainObject();
    if (!mainObject)
        return 0;
    if (mainObject->start(0) == -1)
        return 0;
    return app.exec();
}

#include "DisplayEnvironment.h"
#include "FontSetup.h"
#include "ProgramFolder.h"
#include "ProgramFolderLayout.h"
#include "UpdateTarnelDialog.h"
#include "UpdaterLog.h"

#include <QApplication>
#include <QDebug>
#include <QDir>

int main(int argc, char** argv)
{
    DisplayEnvironment::avoidOpenGl();
    QApplication app(argc, argv);
    // The style sheets name Windows fonts.
    FontSetup::installSubstitutes();
    DisplayEnvironment::useChineseLocale();
    // Every relative path resolves against the program folder.
    QString layoutProblem;
    const bool laidOut = ProgramFolderLayout::prepare(&layoutProblem);
    QDir::setCurrent(ProgramFolder::path());
    qInstallMessageHandler(updaterLogMessageHandler);
    if (!laidOut)
        qDebug() << "program folder not laid out:" << layoutProblem;
    UpdateTarnelDialog dialog;
    return app.exec();
}

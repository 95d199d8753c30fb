#include "DisplayEnvironment.h"
#include "FontSetup.h"
#include "UpdateTarnelDialog.h"
#include "UpdaterLog.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    DisplayEnvironment::avoidOpenGl();
    QApplication app(argc, argv);
    // The style sheets name Windows fonts.
    FontSetup::installSubstitutes();
    DisplayEnvironment::useChineseLocale();
    // Every relative path resolves against the program folder.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    qInstallMessageHandler(updaterLogMessageHandler);
    UpdateTarnelDialog dialog;
    return app.exec();
}

#include "FontSetup.h"
#include "UpdateTarnelDialog.h"
#include "UpdaterLog.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The style sheets name Windows fonts.
    FontSetup::installSubstitutes();
    // Every relative path resolves against the program folder.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    qInstallMessageHandler(updaterLogMessageHandler);
    UpdateTarnelDialog dialog;
    return app.exec();
}

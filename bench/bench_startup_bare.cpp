// The floor of bench_startup: a plain top-level window of the main window's
// size, reported the way the program reports its own. Linked with Qt
// Widgets and nothing the program's own pages need.
//
//   bench_startup_bare            started the way the program starts
//   bench_startup_bare --defaults with Qt's defaults (OpenGL integration loaded)
#include "ProcessSettings.h"
#include "StartupProbe.h"

#include <QApplication>
#include <QByteArray>
#include <QWidget>

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--defaults")
        qunsetenv("QT_XCB_GL_INTEGRATION");
    else
        ProcessSettings::apply();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1000, 680);
    window.show();
    StartupProbe::markAfterPaint(&window, "window-shown");
    StartupProbe::markAfterPaint(&window, "home-drawn");
    return app.exec();
}

#pragma once

#include <QString>

#include <functional>

class MyMessageBox;

// The message of a start that cannot reach the main window. It stays on the
// screen until the user closes it; then, unless another window of the
// program is shown (the subject chooser), the program ends, so that no
// start leaves an invisible process behind.
class StartProblemNotice
{
public:
    static MyMessageBox* show(const QString& message);
    // The notice on the screen, or null.
    static MyMessageBox* current();
    // What ends the program; the program's entry installs the quit of its
    // event loop, tests their own. Nothing is called while none is set.
    static void setQuit(const std::function<void()>& quit);
};

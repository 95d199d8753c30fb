#pragma once

#include <QString>

#include <functional>
#include <memory>

class QApplication;

// What the entry point hands control to once the process is prepared.
// start(0) returns -1 when the updater has taken over (the program then
// ends without entering its event loop).
class StartableObject
{
public:
    virtual ~StartableObject() = default;
    virtual int start(int flag) = 0;
};

// Wraps a QObject class with a `start(int)` so the entry point can own it.
template <class T>
class StartableAdapter : public StartableObject
{
public:
    StartableAdapter() : m_object(nullptr) {}
    int start(int flag) override { return m_object.start(flag); }

private:
    T m_object;
};

// Builds the object to start; called once the application object exists.
using StartableFactory = std::function<std::unique_ptr<StartableObject>()>;

template <class T>
std::unique_ptr<StartableObject> makeStartable()
{
    return std::make_unique<StartableAdapter<T>>();
}

class ProgramEntry
{
public:
    // The whole of main: DPI set-up, the application object, the one-program-
    // per-folder guard (a second start ends here), then run().
    static int main(int& argc, char** argv, const StartableFactory& makeMainObject);

    // Everything after the application object: font, program folder as the
    // current folder, log, Qt's Chinese texts, then the object's start and
    // the event loop. Without a factory nothing is started and 0 returned.
    // An installed program whose user folder cannot be made ends with a
    // message naming it, having written nothing.
    static int run(QApplication& app, const StartableFactory& makeMainObject);

private:
    // Hands over to the updater with no more than a core application (see
    // StartUpStep::handOverBeforeWindow); true when the program is to end.
    static bool handOverBeforeWindow(int& argc, char** argv);
    // A start that cannot go on says why in a box of its own and waits for it.
    static void showStartProblem(const QString& message);
};

#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

// One running program per program folder. The first start holds a lock file
// in the folder and listens on a local socket named after the folder; a later
// start asks that one to bring its windows to the front and ends, before it
// opens the bank or writes anything in the folder.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstanceGuard(const QString& folder, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // True: this process is the folder's program and goes on. False: another
    // one holds the folder (it has been asked to come to the front); this one
    // must end. A folder that cannot hold a lock file (read-only) is not
    // guarded: the program starts. A lock whose owner cannot be shown alive
    // on this host (empty, garbage, another host, a process that is gone) is
    // taken over; one that is not a regular file is replaced.
    bool claim();
    // Why a start that ends could not reach the folder's program, for the
    // user; empty when that program came to the front.
    QString problem() const { return m_problem; }

    // True while a guard of this process holds its folder's lock: no other
    // start of the program runs in the folder (one that started unguarded
    // does not count).
    static bool heldHere();

    static QString lockFileName();
    // True when `folder` holds a lock file whose owner cannot be shown alive
    // on this host (a program killed or logged out left it): a start may go
    // on as if it were not there, and claim() replaces it. Only looked at.
    static bool leftBehind(const QString& folder);
    // Per user, from a hash of the folder's path: two folders never share one.
    static QString socketName(const QString& folder);
    // Shows the program's windows in front; a minimised one comes back.
    static void raiseWindows();

signals:
    // Another start asked for this program's windows.
    void raiseRequested();

private:
    enum class Holder { Alive, Gone, BeingWritten };
    Holder holder() const;
    bool takeOver();
    void listen();
    bool askHolderToRaise();

    QString m_folder;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
    QString m_problem;
};

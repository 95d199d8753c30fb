#include "SingleInstanceGuard.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <unistd.h>

namespace {
// The holder may be between its hand-over to the updater and its end, or
// just starting: a later start waits this long for the folder to come free.
const int kHandOverWaitMs = 5000;
const int kAnswerWaitMs = 2000;
const char kRaise[] = "raise\n";
const char kRaised[] = "raised\n";
}

SingleInstanceGuard::SingleInstanceGuard(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_lock(QDir(folder).filePath(lockFileName()))
{
    // A run may last any time: only a lock whose process is gone is left over.
    m_lock.setStaleLockTime(0);
    connect(this, &SingleInstanceGuard::raiseRequested, this, &SingleInstanceGuard::raiseWindows);
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (m_server)
        m_server->close();
    delete m_server;
}

QString SingleInstanceGuard::lockFileName()
{
    return QStringLiteral("Kestrova.lock");
}

QString SingleInstanceGuard::socketName(const QString& folder)
{
    const QFileInfo info(folder);
    const QString path = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    const QString name = QStringLiteral("kestrova-%1-").arg(getuid()) + QString::fromLatin1(hash);
    // In the user's own runtime folder (mode 0700) where there is one: nobody
    // else can take the name first or answer in the program's place.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() || !QFileInfo(runtime).isDir() ? name : QDir(runtime).filePath(name);
}

bool SingleInstanceGuard::claim()
{
    if (m_lock.tryLock(0)) {
        listen();
        return true;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        qWarning() << "program folder cannot hold its lock file, starting unguarded:" << m_folder;
        return true;
    }
    if (askHolderToRaise())
        return false;
    if (m_lock.tryLock(kHandOverWaitMs)) {
        listen();
        return true;
    }
    if (!askHolderToRaise())
        qWarning() << "another program holds this folder and does not answer; this start ends";
    return false;
}

void SingleInstanceGuard::listen()
{
    m_server = new QLocalServer;
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Under the lock: a socket left by a process that is gone is ours to remove.
    QLocalServer::removeServer(socketName(m_folder));
    if (!m_server->listen(socketName(m_folder))) {
        qWarning() << "no local socket for later starts:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            auto answer = [this, peer] {
                if (!peer->canReadLine())
                    return;
                if (peer->readLine(64) == kRaise) {
                    emit raiseRequested();
                    peer->write(kRaised);
                }
                peer->disconnectFromServer();
            };
            connect(peer, &QLocalSocket::readyRead, this, answer);
            answer();
        }
    });
}

bool SingleInstanceGuard::askHolderToRaise()
{
    QLocalSocket socket;
    socket.connectToServer(socketName(m_folder));
    if (!socket.waitForConnected(kAnswerWaitMs))
        return false;
    socket.write(kRaise);
    if (!socket.waitForBytesWritten(kAnswerWaitMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kAnswerWaitMs))
            return false;
    }
    return socket.readLine(64) == kRaised;
}

void SingleInstanceGuard::raiseWindows()
{
    QWidget* front = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            continue;
        if (window->isMinimized())
            window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->raise();
        if (!front)
            front = window;
    }
    if (QWidget* modal = QApplication::activeModalWidget())
        front = modal;
    if (front) {
        front->raise();
        front->activateWindow();
    }
}

#include "SingleInstanceGuard.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <QDateTime>
#include <QElapsedTimer>
#include <QSysInfo>

#include <cerrno>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The holder may be between its hand-over to the updater and its end, or
// just starting: a later start waits this long for the folder to come free.
const int kHandOverWaitMs = 5000;
const int kAnswerWaitMs = 2000;
// A lock file is created empty and then written: one this young may still be
// being written.
const int kWritingMs = 2000;
const int kRetryMs = 100;
const char kRaise[] = "raise\n";
const char kRaised[] = "raised\n";
// The guard of this process that holds its folder's lock.
const SingleInstanceGuard* g_holder = nullptr;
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
    if (g_holder == this)
        g_holder = nullptr;
    if (m_server)
        m_server->close();
    delete m_server;
}

QString SingleInstanceGuard::lockFileName()
{
    return QStringLiteral("Kestrova.lock");
}

bool SingleInstanceGuard::heldHere()
{
    return g_holder && g_holder->m_lock.isLocked();
}

bool SingleInstanceGuard::leftBehind(const QString& folder)
{
    const QFileInfo lock(QDir(folder).filePath(lockFileName()));
    if (!lock.exists() && !lock.isSymLink())
        return false;
    const SingleInstanceGuard guard(folder);
    return guard.holder() == Holder::Gone;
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
    QElapsedTimer waited;
    waited.start();
    // Taking over stale locks is bounded too: a folder whose lock comes back
    // as fast as it goes is not fought over.
    int takenOver = 0;
    bool asked = false;
    while (true) {
        if (m_lock.tryLock(0)) {
            g_holder = this;
            listen();
            return true;
        }
        if (m_lock.error() != QLockFile::LockFailedError) {
            qWarning() << "program folder cannot hold its lock file, starting unguarded:" << m_folder;
            return true;
        }
        const Holder holder = this->holder();
        if (holder == Holder::Gone && takenOver < 3) {
            ++takenOver;
            if (!takeOver()) {
                qWarning() << "stale lock file cannot be removed, starting unguarded:" << m_folder;
                return true;
            }
            continue;
        }
        if (holder == Holder::Alive && !asked) {
            asked = true;
            if (askHolderToRaise())
                return false;
        }
        // The holder may be between its hand-over to the updater and its end,
        // or just starting.
        if (waited.elapsed() >= kHandOverWaitMs)
            break;
        if (m_lock.tryLock(kRetryMs)) {
            g_holder = this;
            listen();
            return true;
        }
    }
    if (askHolderToRaise())
        return false;
    qWarning() << "another program holds this folder and does not answer; this start ends";
    m_problem = QStringLiteral("程序已在运行（程序文件夹“%1”），但没有响应。请结束已在运行的程序后再启动。")
                    .arg(QDir::toNativeSeparators(m_folder));
    return false;
}

SingleInstanceGuard::Holder SingleInstanceGuard::holder() const
{
    const QString path = QDir(m_folder).filePath(lockFileName());
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Holder::Gone;
    if (!S_ISREG(st.st_mode))
        return Holder::Gone;
    qint64 pid = 0;
    QString host;
    QString app;
    if (!m_lock.getLockInfo(&pid, &host, &app) || pid <= 0) {
        const QDateTime changed = QFileInfo(path).lastModified();
        return qAbs(changed.msecsTo(QDateTime::currentDateTime())) < kWritingMs ? Holder::BeingWritten
                                                                                : Holder::Gone;
    }
    // The folder's program runs on this host: one named by another cannot be
    // shown alive here.
    if (host != QSysInfo::machineHostName())
        return Holder::Gone;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return Holder::Gone;
    // A number reused by another program.
    const QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (!running.isEmpty() && !app.isEmpty() && QFileInfo(running).fileName() != QFileInfo(app).fileName())
        return Holder::Gone;
    return Holder::Alive;
}

bool SingleInstanceGuard::takeOver()
{
    const QString path = QDir(m_folder).filePath(lockFileName());
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT;
    qWarning() << "lock file without a live owner on this host replaced:" << path;
    // A link is removed, never followed; a folder of that name is moved
    // aside rather than emptied.
    if (!S_ISDIR(st.st_mode))
        return ::unlink(name.constData()) == 0 || errno == ENOENT;
    if (::rmdir(name.constData()) == 0)
        return true;
    const QString aside = path + QStringLiteral(".replaced-%1").arg(QDateTime::currentMSecsSinceEpoch());
    return ::rename(name.constData(), QFile::encodeName(aside).constData()) == 0;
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

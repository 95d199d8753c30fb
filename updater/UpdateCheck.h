#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QNetworkAccessManager;

// The version check that comes before any window: both version routes are
// asked at once, under one short bound, so that a start with nothing to
// install reaches the main program without the updater setting up a GUI.
// What the routes answered is handed to the window's run when there is
// something to install, so nothing is asked twice.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    struct VersionReply
    {
        QNetworkReply::NetworkError error = QNetworkReply::OperationCanceledError;
        QByteArray body;
    };
    struct Replies
    {
        VersionReply program;
        VersionReply database;
    };

    explicit UpdateCheck(int boundMs, QObject* parent = nullptr);
    ~UpdateCheck() override;

    // Asks both routes of [Server] ApiUrl; done() follows once both have
    // answered or the bound has passed (what is still open counts as a
    // network error).
    void start();
    bool isDone() const { return m_pending == 0 && m_started; }
    const Replies& replies() const { return m_replies; }

    // Whether the window's run would install or announce something with
    // these replies: it goes step by step, and a failed step starts the
    // main program at once.
    static bool needsWindow(const Replies& replies, const QString& programVersion, const QString& databaseVersion);

    static QString programRoute();   // "/client/verProgram.php"
    static QString databaseRoute();  // "/client/verDll.php"

signals:
    void done();

private:
    QNetworkReply* ask(const QString& route);
    void take(QNetworkReply* reply, VersionReply* into);
    void boundPassed();

    int m_boundMs;
    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_program;
    QPointer<QNetworkReply> m_database;
    QTimer m_bound;
    Replies m_replies;
    int m_pending = 0;
    bool m_started = false;
};

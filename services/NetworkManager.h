#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QUrl>

class QAuthenticator;
class QFile;
class QTimer;

// The HTTP client of record synchronisation: one request at a time, a GET
// (type 3) or a form POST (type 4), reported as (HTTP status, body) through
// sendReplyFinished. A network error is reported first through
// sendReplyError, then the finished report follows with status 0 or the
// HTTP error status. Only the reply of the request sent last is reported:
// a reply that is no longer current is dropped quietly and never aborts the
// current one. A request that does not finish within the timeout is aborted
// and reported as a network error.
//
// Type 2 downloads a file into a folder (setFileName); a server asking for
// credentials gets [Server] DownloadUser / DownloadPassword once, and only
// when it is the configured host (none set: no answer).
class NetworkManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit NetworkManager(QObject* parent = nullptr);
    ~NetworkManager() override;

    void setNetWorkType(int type, const QString& url);
    void setNetWorkType(int type, const QUrl& url);
    void setPostData(const QString& body);
    void postData();
    void getData();
    void setFileName(const QString& folder);
    // Sent as "Authorization: Bearer <token>" with every later GET and POST
    // (never with a file download); empty sends none.
    void setBearerToken(const QByteArray& token);

    // Milliseconds before a request counts as failed (15 s by default).
    static void setTimeoutMs(int ms);
    static int timeoutMs();

signals:
    void sendReplyFinished(int httpStatus, QString body);
    void sendReplyError(QNetworkReply::NetworkError code);
    void sendfileName(QString path);

public slots:
    void replyFinished(QNetworkReply* reply);
    void readyRead();
    void onAuthenticationRequest(QNetworkReply* reply, QAuthenticator* authenticator);

private:
    void track(QNetworkReply* reply);
    void authorise(QNetworkRequest& request) const;
    void dropCurrent();
    QString targetFilePath() const;

    QPointer<QNetworkReply> m_reply;
    int m_type = 0;
    QUrl m_url;
    QString m_fileName;
    QString m_folder;
    QString m_postData;
    QByteArray m_bearer;
    QFile* m_file = nullptr;
    qint64 m_received = 0;   // type 2: body bytes already written
    QTimer* m_timer;
    bool m_authAnswered = false;
};

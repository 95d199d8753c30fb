#pragma once

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

#include "SystemError.h"

class QAuthenticator;
class QFile;
class QFileDevice;
class QTimer;
class StreamedFile;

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

    // The body of the next GET goes into `sink` as it arrives, never into
    // memory, and the finished report carries an empty body. A body longer
    // than `maxBytes` aborts the request (replyTooLarge() then says so), and
    // so does one the sink cannot keep (sinkError() then says why).
    // While the body arrives, the timeout counts from its last bytes.
    void setReplySink(QFileDevice* sink, qint64 maxBytes);
    bool replyTooLarge() const;
    // Why the last reply could not be kept in its sink (a full disk:
    // ENOSPC); empty when it was, or had no sink.
    SystemError sinkError() const { return m_sinkError; }

    // The Date header of the reply reported last, in UTC; null when it had
    // none or one that is no HTTP date.
    QDateTime replyDate() const;
    static QDateTime httpDate(const QByteArray& text);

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
    // Moves what has arrived into the sink; false once it is too much.
    bool drainToSink(QNetworkReply* reply);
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
    QFileDevice* m_sink = nullptr;
    std::unique_ptr<StreamedFile> m_sinkWriter;
    SystemError m_sinkError;
    qint64 m_sinkLimit = 0;
    qint64 m_sunk = 0;       // body bytes already in the sink
    bool m_tooLarge = false;

    QDateTime m_replyDate;
    QTimer* m_timer;
    bool m_authAnswered = false;
};

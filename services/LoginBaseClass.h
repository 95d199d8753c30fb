#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QStringList>

class QNetworkAccessManager;
class SqliteClass;

// The web client of the feedback and question error-report requests. Both
// are GET requests to the [Server] ApiUrl host; the request key mixes the
// [Server] AppKey secret with the source word. One request at a time: a new
// request drops the one in flight, which then reports nothing.
//
// Outcome of each request, exactly one of:
//   sendUserFinish(status, msg, "")  the service answered (0 accepted, 1 refused);
//   sendoffline()                    the network failed, or the answer was not
//                                    the service's reply (then the message is
//                                    kept offline rather than lost).
class LoginBaseClass : public QObject
{
    Q_OBJECT

public:
    // An error report names the subject of the bank `store` has open.
    explicit LoginBaseClass(SqliteClass& store, QObject* parent = nullptr);
    ~LoginBaseClass() override;

    int submitFeedBack(const QString& con, const QString& addTime);
    int reportQuestionError(const QString& con, int conType, int queId, const QString& queText);

    static QString md5Hex(const QString& text);

signals:
    void sendUserFinish(int status, QString msg, QString third);
    void sendoffline();

public slots:
    void UserFeedBackFinish(QNetworkReply* reply);
    void slotError(QNetworkReply::NetworkError code);

private:
    // Builds the URL from the path and the query pairs (key, value), each
    // value percent-encoded on its own, and starts the request.
    void startRequest(const QString& path, const QList<QPair<QString, QString>>& query);
    void dropCurrent();
    QString requestKey() const;

    SqliteClass& m_store;
    QNetworkAccessManager* m_manager = nullptr;
    QNetworkReply* m_reply = nullptr;
    QString m_appKey;
    QString m_source;
};

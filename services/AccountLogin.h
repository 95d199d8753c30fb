#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QString>

class NetworkManager;

// Logs in to the record server ([Server] RecordUrl): a form POST of "mobi"
// and "password" to "/client/login.php", answered with
// {"status":0,"token":"…","msg":""}. Exactly one of succeeded or failed
// follows each start; failed carries a Chinese sentence for the user (the
// server's own refusal when it gave one). One login at a time.
// The form also carries "device", the mark this server gave the computer at
// its last login to the account (DeviceMark), and the request the
// account's session when the program holds one: the server then knows the
// computer, and a guesser who spent the account's tries does not shut it
// out. The reply's new mark is kept for the next login.
class AccountLogin : public QObject
{
    Q_OBJECT

public:
    explicit AccountLogin(QObject* parent = nullptr);

    void start(const QString& phone, const QString& password);
    bool isRunning() const;

    // The reply's token, or empty with `refusal` set to what the user reads;
    // `device` gets the computer's mark when the server gave one.
    static QByteArray readReply(int httpStatus, const QByteArray& body, QString& refusal,
                                QByteArray* device = nullptr);

signals:
    void succeeded(QString phone, QByteArray token);
    void failed(QString text);

private:
    void replyFinished(int status, const QString& body);

    NetworkManager* m_manager = nullptr;
    QString m_server;
    QString m_phone;
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    bool m_running = false;
};

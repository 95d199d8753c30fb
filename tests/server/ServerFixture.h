#pragma once

#include "ServerSettings.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <thread>

class HttpServer;
class ServerContext;

// A kestrova-server in this process on an ephemeral loopback port, on
// SQLite in a temporary folder unless a database address is given.
class ServerFixture
{
public:
    struct Reply
    {
        int status = 0;
        QByteArray body;
    };
    using Fields = QList<QPair<QString, QString>>;

    // The settings for a test: cheap password hashes, loopback, port 0.
    static ServerSettings settings(const QString& databaseUrl = QString());
    // A self-signed certificate for 127.0.0.1 and its key, as PEM files in
    // `folder`, set as the settings' [Tls]; false when they cannot be made.
    static bool useNewCertificate(ServerSettings& settings, const QString& folder);

    explicit ServerFixture(ServerSettings settings);
    ~ServerFixture();

    bool start(QString* error);
    void stop();
    ServerContext& context();
    int port() const;
    QString baseUrl() const;
    QString dataDir() const;

    Reply get(const QString& pathAndQuery, const QByteArray& token = QByteArray()) const;
    Reply post(const QString& path, const QByteArray& formBody, const QByteArray& token = QByteArray()) const;
    static QByteArray form(const Fields& fields);

    // Makes an account with a known password and logs it in; the token.
    QByteArray login(const QString& phone);
    // Uploads `count` records with 2 KB notes to `phone`'s account: a
    // download larger than the sockets' buffers hold between them. The
    // upload's status.
    int storeRecords(const QString& phone, const QByteArray& token, int count) const;

private:
    QTemporaryDir m_dir;
    ServerSettings m_settings;
    std::unique_ptr<ServerContext> m_context;
    std::unique_ptr<HttpServer> m_server;
    std::thread m_thread;
};

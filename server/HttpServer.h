#pragma once

#include <QString>

#include <memory>

namespace httplib {
class Server;
}
class ServerContext;

// The HTTP side: cpp-httplib with its thread pool (TLS when a certificate
// is set), the route families, the limits and one log line per request.
class HttpServer
{
public:
    explicit HttpServer(ServerContext& context);
    ~HttpServer();

    // False when the TLS certificate or key cannot be used.
    bool isValid() const;
    // Binds the listen address (port 0: any free port); false with a reason.
    bool bind(QString* error);
    int port() const;
    // Serves until stop(); returns false when it could not serve.
    bool run();
    void stop();
    bool isRunning() const;

private:
    void installRoutes();

    ServerContext& m_context;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    int m_socket = -1;
};

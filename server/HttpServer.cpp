#include "HttpServer.h"

#include "AccountRoutes.h"
#include "CatalogueRoutes.h"
#include "ClientStream.h"
#include "ConnectionGate.h"
#include "DescriptorRoom.h"
#include "FeedbackRoutes.h"
#include "PackageRoutes.h"
#include "RecordRoutes.h"
#include "RequestLog.h"
#include "RequestPaths.h"
#include "RouteReply.h"
#include "ServerContext.h"
#include "StatsRoutes.h"
#include "TlsFiles.h"
#include "VersionRoutes.h"
#include "WorkFolders.h"

#include <httplib.h>
#include <cstring>

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <malloc.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Requests one connection serves before it is closed.
constexpr int kRequestsPerConnection = 100;

// Set as a request reaches its routes, on the worker that serves it.
thread_local Clock::time_point t_started;
thread_local bool t_timed = false;

QByteArray httpDate()
{
    return QLocale::c()
        .toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
        .toLatin1();
}

bool unsafePath(const std::string& target)
{
    // A dot-dot segment or an encoded slash or backslash is never resolved
    // into a file or route, whatever follows.
    std::string lower;
    lower.reserve(target.size());
    for (char c : target)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("..") != std::string::npos || lower.find("%2f") != std::string::npos ||
           lower.find("%5c") != std::string::npos || lower.find('\\') != std::string::npos ||
           lower.find("%2e%2e") != std::string::npos;
}

// The library's server with its connections handed to a ConnectionGate
// instead of a worker each, and one request served at a time through the
// library's own request handling.
template <typename Base>
class GatedServer : public Base
{
public:
    using Base::Base;

    ConnectionGate* makeGate(const ConnectionGate::Limits& limits, SSL_CTX* tls)
    {
        m_gate = new ConnectionGate(limits, tls, [this](ClientStream& stream, bool last, bool& closed) {
            return this->process_request(stream, last, closed, nullptr);
        });
        return m_gate;
    }

private:
    bool process_and_close_socket(socket_t sock) override
    {
        m_gate->admit(sock);
        return true;
    }

    ConnectionGate* m_gate = nullptr;
};

} // namespace

HttpServer::HttpServer(ServerContext& context) : m_context(context)
{
    // Bodies and replies come in large blocks: the allocator maps each one
    // of its own and gives it back when freed, rather than raising its
    // threshold and keeping a burst's memory in its heaps; and the workers
    // share a few heaps rather than one each.
    ::mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    ::mallopt(M_ARENA_MAX, 4);
    const ServerSettings& s = context.settings;
    ConnectionGate::Limits limits;
    limits.workers = qMax(1, s.workers);
    limits.headTimeoutMs = s.headTimeoutSeconds * 1000;
    limits.ioTimeoutMs = s.ioTimeoutSeconds * 1000;
    limits.maxBodyBytes = s.maxBodyBytes;
    // One body at the limit always fits.
    limits.bodyMemoryBytes = qMax(s.bodyMemoryBytes, s.maxBodyBytes + (1 << 20));
    // Unfinished heads: a quarter of that again.
    limits.headMemoryBytes = limits.bodyMemoryBytes / 4;
    limits.connectionsPerAddress = s.connectionsPerAddress;
    limits.workersPerAddress = qMax(1, (limits.workers + 3) / 4);
    // Each held connection is a descriptor: the gate holds what the school
    // set as far as the system's limit leaves room for the rest.
    const DescriptorRoom room = DescriptorRoom::atStart(limits.workers, s.connections);
    limits.connections = room.connections;
    limits.waitingConnections = room.waiting;
    limits.spoolFiles = room.spoolFiles;
    limits.requestsPerConnection = kRequestsPerConnection;
    limits.spoolFolder = QFile::encodeName(s.spoolDir()).toStdString();
    limits.spoolBytes = s.spoolBytes;
    limits.passwordChecks = qMax(1, s.passwordChecksAtOnce);
    limits.passwordWaitMs = AccountService::kPasswordWaitMs;
    limits.loginGoesAhead = [&context](const std::string& body) {
        return AccountRoutes::knownComputerAccount(context, body);
    };
    limits.aheadWaitMs = AccountService::kKnownComputerWaitMs;
    std::vector<std::string> proxies;
    for (const QString& p : s.trustedProxies)
        proxies.push_back(p.trimmed().toStdString());
    limits.proxies.set(proxies);
    if (!s.tlsCertificate.isEmpty()) {
        auto* server = new GatedServer<httplib::SSLServer>(s.tlsCertificate.toLocal8Bit().constData(),
                                                           s.tlsKey.toLocal8Bit().constData());
        m_server.reset(server);
        m_server->new_task_queue = [server, limits] { return server->makeGate(limits, server->ssl_context()); };
    } else {
        auto* server = new GatedServer<httplib::Server>;
        m_server.reset(server);
        m_server->new_task_queue = [server, limits] { return server->makeGate(limits, nullptr); };
    }
    // The library writes a reply's head and body apart: with Nagle's
    // algorithm the body of every reply after the first on a kept-open
    // connection waits for the client's delayed acknowledgement (about
    // 40 ms). Accepted connections inherit the option from the listener.
    m_server->set_tcp_nodelay(true);
    // The library listens with a backlog of 5: a burst of clients would see
    // their connections dropped and retried a second later. The listening
    // socket is kept here and given the system's backlog after binding.
    // The library's own options share the port (SO_REUSEPORT): a second
    // server started by mistake would take half the requests into another
    // store. A restart may still bind over connections in TIME_WAIT.
    m_server->set_socket_options([this](int sock) {
        const int on = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        m_socket = sock;
    });
    m_server->set_payload_max_length(size_t(s.maxBodyBytes));
    m_server->set_keep_alive_max_count(size_t(kRequestsPerConnection));
    m_server->set_keep_alive_timeout(s.headTimeoutSeconds);
    m_server->set_read_timeout(s.ioTimeoutSeconds, 0);
    m_server->set_write_timeout(s.ioTimeoutSeconds, 0);
    installRoutes();
}

HttpServer::~HttpServer()
{
    stop();
}

void HttpServer::installRoutes()
{
    m_server->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        t_started = Clock::now();
        t_timed = true;
        // The server's clock, which a program takes as the latest time a
        // downloaded record may carry.
        res.set_header("Date", httpDate().constData());
        if (unsafePath(req.target)) {
            RouteReply::text(res, 400, QByteArray("bad path\n"), "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The library says the same Keep-Alive on every reply; the truth is the
    // idle time a kept-open connection has and the requests it has left.
    const int idle = m_context.settings.headTimeoutSeconds;
    m_server->set_post_routing_handler([idle](const httplib::Request&, httplib::Response& res) {
        const int left = ClientStream::requestsLeft();
        if (left < 0 || !res.has_header("Keep-Alive"))
            return;
        res.headers.erase("Keep-Alive");
        res.set_header("Keep-Alive", "timeout=" + std::to_string(idle) + ", max=" + std::to_string(left));
    });
    m_server->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // Route, status and time only: queries and bodies carry phones,
        // passwords, tokens and the user's answers.
        long long ms = -1;
        if (t_timed)
            ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t_started).count();
        t_timed = false;
        // What the client got: a reply that could not be kept was told as
        // 503, and one cut off halfway failed, whatever the route set. So
        // the line waits for the reply's last byte to leave: a large reply
        // read slowly may still be cut.
        const int status = ClientStream::loggedStatus(res.status);
        auto print = [method = req.method, path = req.path, ms, status](bool whole) {
            RequestLog::write(method, path, whole && status >= 0 ? std::to_string(status) : std::string("failed"), ms);
        };
        if (status < 0 || !ClientStream::whenReplySent(print))
            print(status >= 0);
    });
    m_server->Get(RequestPaths::kPing, [](const httplib::Request&, httplib::Response& res) {
        RouteReply::text(res, 200, QByteArray("ok\n"), "text/plain");
    });
    RecordRoutes::install(*m_server, m_context);
    AccountRoutes::install(*m_server, m_context);
    FeedbackRoutes::install(*m_server, m_context);
    VersionRoutes::install(*m_server, m_context);
    CatalogueRoutes::install(*m_server, m_context);
    PackageRoutes::install(*m_server, m_context);
    StatsRoutes::install(*m_server, m_context);
}

bool HttpServer::isValid() const
{
    return m_server->is_valid();
}

bool HttpServer::bind(QString* error)
{
    const ServerSettings& s = m_context.settings;
    if (!isValid()) {
        *error = TlsFiles::problem(s.tlsCertificate, s.tlsKey);
        if (error->isEmpty())
            *error = QStringLiteral("无法使用 TLS 证书 %1 与私钥 %2").arg(s.tlsCertificate, s.tlsKey);
        return false;
    }
    // Large replies wait in the spool's folder: without it each would be
    // lost after its head.
    if (!WorkFolders::prepare(s, error))
        return false;
    const std::string host = s.listenHost.toStdString();
    if (s.listenPort == 0) {
        m_port = m_server->bind_to_any_port(host);
    } else {
        m_port = m_server->bind_to_port(host, s.listenPort) ? s.listenPort : -1;
    }
    if (m_port <= 0) {
        *error = QStringLiteral("无法监听 %1:%2").arg(s.listenHost).arg(s.listenPort);
        return false;
    }
    if (m_socket >= 0)
        ::listen(m_socket, SOMAXCONN);
    return true;
}

int HttpServer::port() const
{
    return m_port;
}

bool HttpServer::run()
{
    return m_server->listen_after_bind();
}

void HttpServer::stop()
{
    if (m_server)
        m_server->stop();
}

bool HttpServer::isRunning() const
{
    return m_server->is_running();
}

#include "VersionRoutes.h"

#include "RouteReply.h"
#include "ServerContext.h"

#include <httplib.h>

#include <QFile>

#include <memory>

namespace {

void version(httplib::Response& res, ServerContext& context, ReleaseService::Kind kind)
{
    QString text;
    if (context.releases->announced(kind, text) != Storage::Done) {
        RouteReply::text(res, 503, QByteArray("unavailable\n"), "text/plain");
        return;
    }
    RouteReply::text(res, 200, text.toLatin1(), "text/plain; charset=utf-8");
}

void releaseFile(const httplib::Request& req, httplib::Response& res, ServerContext& context)
{
    const QString path = context.releases->fileFor(QString::fromStdString(req.path));
    auto file = std::make_shared<QFile>(path);
    if (path.isEmpty() || !file->open(QIODevice::ReadOnly)) {
        RouteReply::text(res, 404, QByteArray("not found\n"), "text/plain");
        return;
    }
    const bool signature = path.endsWith(QLatin1String(".sig"));
    // Read as it is sent: a program package may be large.
    res.set_content_provider(size_t(file->size()), signature ? "text/plain" : "application/zip",
                             [file](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (!file->seek(qint64(offset)))
                                     return false;
                                 const QByteArray chunk = file->read(qint64(qMin<size_t>(length, 1 << 16)));
                                 if (chunk.isEmpty())
                                     return false;
                                 sink.write(chunk.constData(), size_t(chunk.size()));
                                 return true;
                             });
}

} // namespace

namespace VersionRoutes {

void install(httplib::Server& server, ServerContext& context)
{
    server.Get("/client/verProgram.php", [&context](const httplib::Request&, httplib::Response& res) {
        version(res, context, ReleaseService::Program);
    });
    server.Get("/client/verDll.php", [&context](const httplib::Request&, httplib::Response& res) {
        version(res, context, ReleaseService::Database);
    });
    server.Get(R"(/client/(dll|program)/[^/]+)", [&context](const httplib::Request& req, httplib::Response& res) {
        releaseFile(req, res, context);
    });
}

} // namespace VersionRoutes

#include "PackageRoutes.h"

#include "ClientStream.h"
#include "PackageFolder.h"
#include "RouteReply.h"
#include "ServerContext.h"
#include "SharedFile.h"

#include <QFile>
#include <QFileInfo>

#include <httplib.h>

#include <memory>

namespace {

// The single range "bytes=A-B", "bytes=A-" or "bytes=-N" of a file of
// `size` bytes; false when the header asks for something else (the whole
// file is then sent). `satisfiable` is false when no byte of it exists.
bool singleRange(const std::string& header, qint64 size, qint64& first, qint64& last, bool& satisfiable)
{
    const QString text = QString::fromStdString(header).trimmed();
    if (!text.startsWith(QLatin1String("bytes=")) || text.contains(QLatin1Char(',')))
        return false;
    const QString spec = text.mid(6).trimmed();
    const int dash = spec.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return false;
    bool okFirst = false;
    bool okLast = false;
    const QString a = spec.left(dash).trimmed();
    const QString b = spec.mid(dash + 1).trimmed();
    const qint64 from = a.toLongLong(&okFirst);
    const qint64 to = b.toLongLong(&okLast);
    if (a.isEmpty()) {
        if (!okLast || to < 0)
            return false;
        satisfiable = to > 0 && size > 0;
        first = qMax<qint64>(0, size - to);
        last = size - 1;
        return true;
    }
    if (!okFirst || from < 0 || (!b.isEmpty() && (!okLast || to < from)))
        return false;
    satisfiable = from < size;
    first = from;
    last = b.isEmpty() ? size - 1 : qMin(to, size - 1);
    return true;
}

} // namespace

namespace PackageRoutes {

void install(httplib::Server& server, ServerContext& context)
{
    // The library answers a Range header it cannot read (e.g. "bytes=9-3")
    // with 416 before any route sees it; the reply still says how large
    // the file is, as the route's own 416 does.
    server.set_error_handler(httplib::Server::HandlerWithResponse([&context](const httplib::Request& req,
                                                                            httplib::Response& res) {
        if (res.status != 416 || res.has_header("Content-Range"))
            return httplib::Server::HandlerResponse::Unhandled;
        const QString file = PackageFolder::serve(context.settings.packageDir(), QString::fromStdString(req.path));
        if (!file.isEmpty())
            res.set_header("Content-Range", "bytes */" + std::to_string(QFileInfo(file).size()));
        return httplib::Server::HandlerResponse::Unhandled;
    }));
    server.Get(R"(/.+\.(zip|sig))", [&context](const httplib::Request& req, httplib::Response& res) {
        const QString file = PackageFolder::serve(context.settings.packageDir(), QString::fromStdString(req.path));
        if (file.isEmpty()) {
            RouteReply::text(res, 404, QByteArray("not found\n"), "text/plain");
            return;
        }
        // Through the gate the reply is sent from one descriptor of the
        // file that all its readers share: a reader that stalls holds no
        // file of its own, and the size told is that of the very file sent,
        // whatever is published under its name meanwhile.
        std::shared_ptr<SharedFile> shared;
        std::shared_ptr<QFile> stream;
        qint64 size = -1;
        if (ClientStream::canSendFile()) {
            bool noRoom = false;
            shared = ClientStream::openFile(QFile::encodeName(file).toStdString(), noRoom);
            if (!shared && noRoom) {
                res.set_header("Retry-After", "10");
                RouteReply::text(res, 503, QByteArray(), "text/plain");
                return;
            }
            if (shared)
                size = shared->size();
        } else {
            stream = std::make_shared<QFile>(file);
            if (stream->open(QIODevice::ReadOnly))
                size = stream->size();
        }
        if (size < 0) {
            RouteReply::text(res, 404, QByteArray("not found\n"), "text/plain");
            return;
        }
        const char* type = file.endsWith(QLatin1String(".zip")) ? "application/zip" : "text/plain";
        res.set_header("Accept-Ranges", "bytes");
        qint64 first = 0;
        qint64 last = size - 1;
        bool satisfiable = true;
        const bool ranged = req.has_header("Range") && singleRange(req.get_header_value("Range"), size, first, last, satisfiable);
        if (ranged && !satisfiable) {
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            RouteReply::text(res, 416, QByteArray(), "text/plain");
            return;
        }
        // Over plain HTTP the kernel copies the file straight to the
        // connection (sendfile): no copy passes through this process, and
        // a class downloading a subject leaves the workers' processor time
        // to the others. A provider without a length: the library sends
        // the head set here and nothing but what the provider sends.
        if (shared) {
            const_cast<httplib::Request&>(req).ranges.clear();
            res.status = ranged ? 206 : 200;
            if (ranged)
                res.set_header("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                                                    std::to_string(size));
            res.set_header("Content-Length", std::to_string(last - first + 1));
            res.set_content_provider(type, [shared, first, last](size_t, httplib::DataSink& sink) {
                if (!ClientStream::sendFile(shared, first, last - first + 1))
                    return false;
                sink.done();
                return true;
            });
            return;
        }
        // The library cuts the range out of what the provider gives, but
        // takes an end past the file as it stands: it gets the range as
        // checked here, or none (the whole file, also for several ranges).
        // The request is the library's own non-const object.
        httplib::Ranges& ranges = const_cast<httplib::Request&>(req).ranges;
        ranges.clear();
        if (ranged)
            ranges.emplace_back(ssize_t(first), ssize_t(last));
        // Otherwise (no gate) the file is read piece by piece, never whole.
        res.set_content_provider(size_t(size), type, [stream](size_t offset, size_t length, httplib::DataSink& sink) {
            if (!stream->seek(qint64(offset)))
                return false;
            const QByteArray piece = stream->read(qint64(qMin<size_t>(length, 256 * 1024)));
            return !piece.isEmpty() && sink.write(piece.constData(), size_t(piece.size()));
        });
    });
}

} // namespace PackageRoutes

/*
 * Answers the two version requests as plain text through one shared handler, with 503 whenever the
 * release service does not report Done.
 */
#include "VersionRoutes.h"

#include "RequestPaths.h"
#include "RouteReply.h"
#include "ServerContext.h"
#include "VersionAnswer.h"

#include <httplib.h>

namespace {

void version(httplib::Response& res, ServerContext& context, ReleaseService::Kind kind)
{
    QString text;
    if (context.releases->announced(kind, text) != ReleaseStore::Done) {
        RouteReply::text(res, 503, QByteArray("unavailable\n"), "text/plain");
        return;
    }
    RouteReply::text(res, 200, VersionAnswer::write(text), "text/plain; charset=utf-8");
}

} // namespace

namespace VersionRoutes {

void install(httplib::Server& server, ServerContext& context)
{
    // The handlers hold the context by reference and run after install returns, so the context
    // must outlive the server's serving.
    server.Get(RequestPaths::kProgramVersion, [&context](const httplib::Request&, httplib::Response& res) {
        version(res, context, ReleaseService::Program);
    });
    server.Get(RequestPaths::kDatabaseVersion, [&context](const httplib::Request&, httplib::Response& res) {
        version(res, context, ReleaseService::Database);
    });
}

} // namespace VersionRoutes

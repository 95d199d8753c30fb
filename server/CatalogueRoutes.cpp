/*
 * Registers two GET handlers that answer from the context's subjects, passing packageBase's result
 * along as the start of package links. A failed lookup is answered with an empty body and a status
 * alone. The handlers hold the context by reference, so it must outlive their use by the server.
 */
#include "CatalogueRoutes.h"

#include "CatalogueFormat.h"
#include "RequestFields.h"
#include "RequestPaths.h"
#include "RouteReply.h"
#include "ServerContext.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <httplib.h>

namespace {

// Where the packages' links point: [Packages] BaseUrl, else this server as
// the caller reached it (a host name and port only, never other text).
QString packageBase(const httplib::Request& req, const ServerSettings& settings)
{
    QString base = settings.packageBaseUrl.trimmed();
    if (base.isEmpty()) {
        // The Host header is the caller's own text and ends up in links, so the whole of it must
        // be a name or a bracketed IPv6 literal with an optional port; a slash or a space fails
        // the match.
        static const QRegularExpression hostShape(
            QStringLiteral("^([A-Za-z0-9.-]{1,253}|\\[[0-9A-Fa-f:.]{2,45}\\])(:[0-9]{1,5})?$"));
        QString host = QString::fromStdString(req.get_header_value("Host"));
        // A missing Host reads as empty text, fails the match too, and gets the configured host
        // and port.
        if (!hostShape.match(host).hasMatch())
            host = QStringLiteral("%1:%2").arg(settings.listenHost).arg(settings.listenPort);
        base = (settings.tlsCertificate.isEmpty() ? QStringLiteral("http://") : QStringLiteral("https://")) + host;
    }
    // Removes repeated slashes as well, so a base ending in "//" loses both.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

} // namespace

namespace CatalogueRoutes {

void install(httplib::Server& server, ServerContext& context)
{
    server.Get(RequestPaths::kCatalogue, [&context](const httplib::Request& req, httplib::Response& res) {
        QByteArray json;
        if (context.subjects->catalogue(packageBase(req, context.settings), json) != SubjectStore::Done) {
            RouteReply::text(res, 503, QByteArray(), "text/plain");
            return;
        }
        RouteReply::text(res, 200, json, "application/json; charset=utf-8");
    });
    server.Get(RequestPaths::kRepair, [&context](const httplib::Request& req, httplib::Response& res) {
        QString link;
        const auto found = context.subjects->repairLink(RouteReply::query(req, RequestFields::kRepairEdition),
                                                        RouteReply::query(req, RequestFields::kRepairCode),
                                                        packageBase(req, context.settings), link);
        // Results other than Ok and NotFound become 503.
        if (found == SubjectService::Ok)
            RouteReply::json(res, 200, CatalogueFormat::writeRepairLink(link));
        else
            RouteReply::text(res, found == SubjectService::NotFound ? 404 : 503, QByteArray(), "text/plain");
    });
}

} // namespace CatalogueRoutes

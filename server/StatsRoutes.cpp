/*
 * Registers the GET route for install reports, copying the query values unchecked into a report
 * that StatsService::submit judges together with the sender's address. The service's result alone
 * decides both the status and the body.
 */
#include "StatsRoutes.h"

#include "RequestFields.h"
#include "RequestPaths.h"
#include "RouteReply.h"
#include "ServerContext.h"

#include <httplib.h>

namespace StatsRoutes {

void install(httplib::Server& server, ServerContext& context)
{
    // The handler keeps a reference to `context`, which must outlive the server's last request.
    server.Get(RequestPaths::kInstallStats, [&context](const httplib::Request& req, httplib::Response& res) {
        StatsService::Report report;
        report.key = RouteReply::query(req, RequestFields::kKey);
        report.source = RouteReply::query(req, RequestFields::kSource);
        report.machine = RouteReply::query(req, RequestFields::kMachineId);
        report.type = RouteReply::query(req, RequestFields::kInstallType);
        report.goods = RouteReply::query(req, RequestFields::kEditionCode);
        report.isn = RouteReply::query(req, RequestFields::kEditionId);
        report.dlsId = RouteReply::query(req, RequestFields::kLogoType);
        const auto result = context.stats->submit(report, RouteReply::address(req));
        // Off and Refused also answer 200, so only the body "1" tells them from Accepted.
        const int status = result == StatsService::Limited ? 429 : result == StatsService::Unavailable ? 503 : 200;
        RouteReply::text(res, status, result == StatsService::Accepted ? QByteArray("0") : QByteArray("1"),
                         "text/plain");
    });
}

} // namespace StatsRoutes

#include "StatsRoutes.h"

#include "RouteReply.h"
#include "ServerContext.h"

#include <httplib.h>

namespace StatsRoutes {

void install(httplib::Server& server, ServerContext& context)
{
    server.Get("/client/clientInstallStats.php", [&context](const httplib::Request& req, httplib::Response& res) {
        StatsService::Report report;
        report.key = RouteReply::query(req, "key");
        report.source = RouteReply::query(req, "source");
        report.machine = RouteReply::query(req, "ID");
        report.type = RouteReply::query(req, "type");
        report.goods = RouteReply::query(req, "sysTypeGoods");
        report.isn = RouteReply::query(req, "sysTypeISN");
        report.dlsId = RouteReply::query(req, "dlsId");
        const auto result = context.stats->submit(report, RouteReply::address(req));
        const int status = result == StatsService::Limited ? 429 : result == StatsService::Unavailable ? 503 : 200;
        RouteReply::text(res, status, result == StatsService::Accepted ? QByteArray("0") : QByteArray("1"),
                         "text/plain");
    });
}

} // namespace StatsRoutes

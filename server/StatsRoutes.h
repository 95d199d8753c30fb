#pragma once

namespace httplib {
class Server;
}
class ServerContext;

// GET /client/clientInstallStats.php: the program's install report. The
// body "0" means kept; "1" anything else (the program sends it again at
// its next start).
namespace StatsRoutes {

void install(httplib::Server& server, ServerContext& context);

} // namespace StatsRoutes

#pragma once

namespace httplib {
class Server;
}
class ServerContext;

// GET /client/verProgram.php and /client/verDll.php: the newest released
// version as text. Also the release files themselves at the paths the
// updater asks for, each with its Content-Length.
namespace VersionRoutes {

void install(httplib::Server& server, ServerContext& context);

} // namespace VersionRoutes

#pragma once

namespace httplib {
class Server;
}
class ServerContext;

// GET /client/verProgram.php and /client/verDll.php: the newest released
// version as text. The release files are the package route's.
namespace VersionRoutes {

void install(httplib::Server& server, ServerContext& context);

} // namespace VersionRoutes

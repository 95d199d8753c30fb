#pragma once

namespace httplib {
class Server;
}
class ServerContext;

// GET (and HEAD) of the package folder's .zip and .sig files: subject
// packages and the repair's packages at its top, the update packages with
// their signatures at the paths the updater asks for ("/client/dll/...",
// "/client/program/..."), with Content-Length and byte ranges.
namespace PackageRoutes {

void install(httplib::Server& server, ServerContext& context);

} // namespace PackageRoutes

#pragma once

namespace httplib {
class Server;
}
class ServerContext;

// GET (and HEAD) of the package folder's .zip and .sig files: subject
// packages, the repair's packages and the update packages with their
// signatures, with Content-Length and byte ranges.
namespace PackageRoutes {

void install(httplib::Server& server, ServerContext& context);

} // namespace PackageRoutes

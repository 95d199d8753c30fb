#pragma once

namespace httplib {
class Server;
}
class ServerContext;

// POST /client/login.php: phone number and password for a session token.
namespace AccountRoutes {

void install(httplib::Server& server, ServerContext& context);

} // namespace AccountRoutes

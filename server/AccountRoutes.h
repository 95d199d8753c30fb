#pragma once

namespace httplib {
class Server;
}
class ServerContext;

// POST /client/login.php: phone number, password and, from a computer that
// logged in before, its mark, for a session token.
namespace AccountRoutes {

void install(httplib::Server& server, ServerContext& context);

} // namespace AccountRoutes

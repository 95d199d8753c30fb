#pragma once

#include <string>

namespace httplib {
class Server;
}
class ServerContext;

// POST /client/login.php: phone number, password and, from a computer that
// logged in before, its mark, for a session token.
namespace AccountRoutes {

void install(httplib::Server& server, ServerContext& context);
// Whether a login's form body shows the mark of a computer that logged in
// to its number before: such a login waits ahead of the others for a
// password check. Asks no store.
bool fromKnownComputer(const ServerContext& context, const std::string& body);

} // namespace AccountRoutes

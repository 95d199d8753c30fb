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
// The phone number of a login whose form body shows the mark of a
// computer that logged in to that number before, empty for any other:
// such a login waits ahead of the others for a password check, taking
// turns by its number too. Asks no store.
std::string knownComputerAccount(const ServerContext& context, const std::string& body);

} // namespace AccountRoutes

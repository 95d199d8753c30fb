#pragma once

namespace httplib {
class Server;
}
class ServerContext;

// GET /getRec.php and POST /recInput.php: the synchronisation of records,
// for the account of the request's token.
namespace RecordRoutes {

void install(httplib::Server& server, ServerContext& context);

} // namespace RecordRoutes

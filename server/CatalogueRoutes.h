#pragma once

namespace httplib {
class Server;
}
class ServerContext;

// GET /courseMenu/cataData.php (the subject catalogue) and /mobi/verDb.php
// (where the repair finds a bank's package), from what was published.
namespace CatalogueRoutes {

void install(httplib::Server& server, ServerContext& context);

} // namespace CatalogueRoutes

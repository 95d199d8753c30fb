#pragma once

namespace httplib {
class Server;
}
class ServerContext;

// GET /other/feedback.php and /other/conError.php: no account needed.
namespace FeedbackRoutes {

void install(httplib::Server& server, ServerContext& context);

} // namespace FeedbackRoutes

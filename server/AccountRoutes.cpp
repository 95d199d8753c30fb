#include "AccountRoutes.h"

#include "LoginReply.h"
#include "RouteReply.h"
#include "ServerContext.h"

#include <httplib.h>

namespace AccountRoutes {

void install(httplib::Server& server, ServerContext& context)
{
    server.Post("/client/login.php", [&context](const httplib::Request& req, httplib::Response& res,
                                                const httplib::ContentReader& reader) {
        std::string body;
        if (!RouteReply::readBody(reader, res, context.settings.maxBodyBytes, body))
            return;
        const QHash<QString, QString> form = RouteReply::formFields(body);
        body.assign(body.size(), '\0');
        QString token;
        QString message;
        const AccountService::Result r = context.accounts->login(form.value(QStringLiteral("mobi")),
                                                                 form.value(QStringLiteral("password")),
                                                                 RouteReply::address(req), token, message);
        const int status = r == AccountService::Ok        ? LoginReply::LoggedIn
                           : r == AccountService::Limited ? LoginReply::Limited
                                                          : LoginReply::Refused;
        const int http = r == AccountService::Limited ? 429 : r == AccountService::Unavailable ? 503 : 200;
        res.set_header("Cache-Control", "no-store");
        RouteReply::json(res, http, LoginReply::write(status, token, message));
    });
}

} // namespace AccountRoutes

#include "AccountRoutes.h"

#include "BodyLimits.h"
#include "ClientStream.h"
#include "LoginReply.h"
#include "RequestFields.h"
#include "RequestPaths.h"
#include "RouteReply.h"
#include "ServerContext.h"

#include <httplib.h>

namespace AccountRoutes {

void install(httplib::Server& server, ServerContext& context)
{
    server.Post(RequestPaths::kLogin, [&context](const httplib::Request& req, httplib::Response& res,
                                                const httplib::ContentReader& reader) {
        // The body holds the password: it never grows by copying itself (the
        // gate refuses a login's body past its bound), and it is wiped where
        // it was read. A form is sent plain: one in parts or compressed is
        // refused unread, since the library would keep copies of its own.
        if (!RouteReply::plainBody(req)) {
            RouteReply::refuseRest(res, 415);
            return;
        }
        std::string body;
        body.reserve(size_t(BodyLimits::kLogin));
        if (!RouteReply::readBody(reader, res, context.settings.maxBodyBytes, body, true)) {
            RouteReply::wipe(body);
            return;
        }
        const QHash<QString, QString> form = RouteReply::formFields(body);
        RouteReply::wipe(body);
        AccountService::Attempt attempt;
        attempt.phone = form.value(QLatin1String(RequestFields::kMobile));
        attempt.password = form.value(QLatin1String(RequestFields::kPassword));
        attempt.device = form.value(QLatin1String(RequestFields::kDevice));
        attempt.session = RouteReply::bearer(req);
        attempt.address = RouteReply::address(req);
        AccountService::Granted granted;
        // One that waited past its lane's bound, or found no room in it, is
        // told to come back unchecked, and counted on its address.
        const AccountService::Result r = ClientStream::overdue() ? context.accounts->busy(attempt, granted)
                                                                 : context.accounts->login(attempt, granted);
        const int status = r == AccountService::Ok        ? LoginReply::LoggedIn
                           : r == AccountService::Limited ? LoginReply::Limited
                           : r == AccountService::Guarded ? LoginReply::Guarded
                                                          : LoginReply::Refused;
        const bool limited = r == AccountService::Limited || r == AccountService::Guarded;
        const int http = limited ? 429 : r == AccountService::Unavailable ? 503 : 200;
        res.set_header("Cache-Control", "no-store");
        if (http != 200) {
            // Told to come back later: its connection is not kept for the
            // next attempt, so logins sent back to back as each is refused
            // leave the table's places to others.
            res.set_header("Connection", "close");
            ClientStream::closeAfterReply();
        }
        RouteReply::json(res, http, LoginReply::write(status, granted.token, granted.message, granted.device));
        // The attempt's password is the form's, shared.
        RouteReply::wipe(attempt.password);
    });
}

std::string knownComputerAccount(const ServerContext& context, const std::string& body)
{
    const QHash<QString, QString> form = RouteReply::formFields(body);
    const QString phone = form.value(QLatin1String(RequestFields::kMobile));
    const bool given = context.accounts->markGivenTo(phone, form.value(QLatin1String(RequestFields::kDevice)));
    RouteReply::wipe(form.value(QLatin1String(RequestFields::kPassword)));
    return given ? phone.toStdString() : std::string();
}

} // namespace AccountRoutes

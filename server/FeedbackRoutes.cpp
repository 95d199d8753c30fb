#include "FeedbackRoutes.h"

#include "FeedbackReply.h"
#include "RouteReply.h"
#include "ServerContext.h"

#include <QJsonDocument>

#include <httplib.h>

namespace {

void answer(httplib::Response& res, FeedbackService::Result result, const QString& message)
{
    const int http = result == FeedbackService::Limited ? 429 : result == FeedbackService::Unavailable ? 503 : 200;
    RouteReply::json(res, http, FeedbackReply::write(result == FeedbackService::Ok ? 0 : 1, message));
}

} // namespace

namespace FeedbackRoutes {

void install(httplib::Server& server, ServerContext& context)
{
    server.Get("/other/feedback.php", [&context](const httplib::Request& req, httplib::Response& res) {
        QString message;
        const QJsonObject detail{{QStringLiteral("userTel"), RouteReply::query(req, "userTel")},
                                 {QStringLiteral("addTime"), RouteReply::query(req, "addTime")}};
        const auto r = context.feedback->submit(QStringLiteral("feedback"), RouteReply::query(req, "key"),
                                                RouteReply::query(req, "con"),
                                                QString::fromUtf8(QJsonDocument(detail).toJson(QJsonDocument::Compact)),
                                                RouteReply::address(req), message);
        answer(res, r, message);
    });
    server.Get("/other/conError.php", [&context](const httplib::Request& req, httplib::Response& res) {
        QString message;
        QJsonObject detail;
        for (const char* key : {"title", "sysTypeGoods", "sysTypeISN", "conType", "queId", "queText", "userTel"})
            detail.insert(QLatin1String(key), RouteReply::query(req, key));
        const auto r = context.feedback->submit(QStringLiteral("error"), RouteReply::query(req, "key"),
                                                RouteReply::query(req, "con"),
                                                QString::fromUtf8(QJsonDocument(detail).toJson(QJsonDocument::Compact)),
                                                RouteReply::address(req), message);
        answer(res, r, message);
    });
}

} // namespace FeedbackRoutes

/*
 * Answers two GET paths, feedback and question error reports, through the same
 * FeedbackService::submit. Both handlers take key and content from the query, pack the other
 * fields into one compact JSON text as the detail, and pass the client's address for the limit.
 * The result and message then go to answer, which writes the reply. The handlers hold the context
 * by reference, so it must outlive the server.
 */
#include "FeedbackRoutes.h"

#include "FeedbackReply.h"
#include "RequestFields.h"
#include "RequestPaths.h"
#include "RouteReply.h"
#include "ServerContext.h"

#include <QJsonDocument>

#include <httplib.h>

namespace {

void answer(httplib::Response& res, FeedbackService::Result result, const QString& message)
{
    // Refused stays at 200 like Ok: a wrong key or empty content shows only as code 1 in the body,
    // not in the HTTP status.
    const int http = result == FeedbackService::Limited ? 429 : result == FeedbackService::Unavailable ? 503 : 200;
    RouteReply::json(res, http, FeedbackReply::write(result == FeedbackService::Ok ? 0 : 1, message));
}

} // namespace

namespace FeedbackRoutes {

void install(httplib::Server& server, ServerContext& context)
{
    using namespace RequestFields;
    server.Get(RequestPaths::kFeedback, [&context](const httplib::Request& req, httplib::Response& res) {
        QString message;
        const QJsonObject detail{{QLatin1String(kUserTel), RouteReply::query(req, kUserTel)},
                                 {QLatin1String(kAddTime), RouteReply::query(req, kAddTime)}};
        const auto r = context.feedback->submit(QStringLiteral("feedback"), RouteReply::query(req, kKey),
                                                RouteReply::query(req, kContent),
                                                QString::fromUtf8(QJsonDocument(detail).toJson(QJsonDocument::Compact)),
                                                RouteReply::address(req), message);
        answer(res, r, message);
    });
    server.Get(RequestPaths::kErrorReport, [&context](const httplib::Request& req, httplib::Response& res) {
        QString message;
        QJsonObject detail;
        // The list alone decides which fields are kept, so a name added there is stored without a
        // change here.
        for (const QString& key : errorReportDetail())
            detail.insert(key, RouteReply::query(req, key.toLatin1().constData()));
        const auto r = context.feedback->submit(QStringLiteral("error"), RouteReply::query(req, kKey),
                                                RouteReply::query(req, kContent),
                                                QString::fromUtf8(QJsonDocument(detail).toJson(QJsonDocument::Compact)),
                                                RouteReply::address(req), message);
        answer(res, r, message);
    });
}

} // namespace FeedbackRoutes

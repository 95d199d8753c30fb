#include "RecordRoutes.h"

#include "ClientStream.h"
#include "MemoryRelease.h"
#include "RequestPaths.h"
#include "RouteReply.h"
#include "ServerContext.h"
#include "SyncRequest.h"
#include "UploadReply.h"

#include <httplib.h>

#include <memory>

namespace {

// The account whose records the request may touch, or false with the reply
// already set.
bool accountOf(ServerContext& context, const httplib::Request& req, httplib::Response& res, const QString& mobile,
               const QString& machine, qint64& account)
{
    const QString token = RouteReply::bearer(req);
    if (token.isEmpty() && context.settings.allowUnauthenticated) {
        const AccountService::Result r = context.accounts->plainAccount(mobile, machine, account);
        if (r == AccountService::Ok)
            return true;
        RouteReply::json(res, r == AccountService::Unavailable ? 503 : 400, UploadReply::refused(QStringLiteral("缺少用户")));
        return false;
    }
    QString phone;
    const AccountService::Result r = token.isEmpty() ? AccountService::Refused
                                                     : context.accounts->authenticate(token, account, phone);
    if (r == AccountService::Unavailable) {
        RouteReply::json(res, 503, UploadReply::refused(QStringLiteral("服务器暂时不可用，请稍后再试")));
        return false;
    }
    if (r != AccountService::Ok) {
        res.set_header("WWW-Authenticate", "Bearer");
        RouteReply::json(res, 401, UploadReply::refused(QStringLiteral("请先登录")));
        return false;
    }
    if (mobile != phone) {
        RouteReply::json(res, 403, UploadReply::refused(QStringLiteral("登录的账号与请求的用户不符")));
        return false;
    }
    return true;
}

// The code the records of the request's `subject` are kept under: a bank
// handed out under its import code keeps them with its subject's. False
// with the reply set when the catalogue cannot be read.
bool keptUnder(ServerContext& context, const QString& subject, QString& kept, httplib::Response& res)
{
    if (context.subjects->recordSubject(subject, kept) == SubjectService::Ok)
        return true;
    RouteReply::json(res, 503, UploadReply::refused(QStringLiteral("服务器暂时不可用，请稍后再试")));
    return false;
}

} // namespace

// A download up to this size is read whole before its reply begins, and
// needs no large download's slot: a student's everyday synchronisation.
const int kSmallDownloadBytes = 1 << 20;

namespace RecordRoutes {

void install(httplib::Server& server, ServerContext& context)
{
    server.Get(RequestPaths::kRecordDownload, [&context](const httplib::Request& req, httplib::Response& res) {
        const QString subject = RouteReply::query(req, SyncRequest::kSubject);
        qint64 account = 0;
        if (!accountOf(context, req, res, RouteReply::query(req, SyncRequest::kMobile),
                       RouteReply::query(req, SyncRequest::kMachine), account))
            return;
        if (subject.isEmpty()) {
            RouteReply::json(res, 400, UploadReply::refused(QStringLiteral("缺少科目")));
            return;
        }
        QString kept;
        if (!keptUnder(context, subject, kept, res))
            return;
        // A download larger than a student's everyday one also needs one of
        // the large downloads' slots; over their bound it is told at once to
        // come back, so that the workers are never all writing them. That
        // slot goes back once the reply is written: the spool sends the rest
        // at the client's pace. The account's slot stays with the reply
        // until it has gone, whatever its size: one account's downloads
        // never read would otherwise each hold a connection and a spool.
        std::unique_ptr<RecordDownload> download;
        const RecordService::Result read = context.records->download(
            account, kept, RouteReply::query(req, SyncRequest::kMachine), RouteReply::query(req, SyncRequest::kSysTime),
            download, RecordDownload::kPageSize, kSmallDownloadBytes, subject);
        if (read == RecordService::Invalid) {
            RouteReply::json(res, 400, UploadReply::refused(QStringLiteral("数据格式错误")));
            return;
        }
        if (read == RecordService::Busy || read == RecordService::Crowded) {
            res.set_header("Retry-After", "10");
            RouteReply::json(res, 503, UploadReply::refused(read == RecordService::Busy
                                                                ? QStringLiteral("此账号的记录正在下载，请稍后再试")
                                                                : QStringLiteral("服务器繁忙，请稍后再试")));
            return;
        }
        // The first pages before the reply's head: a store that cannot be
        // read is still told as such. One page is answered whole.
        QByteArray first;
        if (read != RecordService::Ok || download->next(first) == RecordDownload::Failed) {
            RouteReply::json(res, 503, UploadReply::refused(QStringLiteral("服务器暂时不可用，请稍后再试")));
            return;
        }
        ClientStream::holdWithReply(download->accountSlot());
        QByteArray piece;
        if (download->next(piece) == RecordDownload::Finished) {
            RouteReply::text(res, 200, first, "text/xml; charset=utf-8");
            return;
        }
        // A larger account goes out a page at a time as the worker writes
        // it, and the gate sends each as it comes. A store lost halfway
        // cuts the connection, which the client sees as a failed download;
        // a client gone halfway fails the next write, and the pages stop.
        // The provider may be copied: what it has yet to send lives apart.
        struct Stream
        {
            std::unique_ptr<RecordDownload> pages;
            QByteArray pending;
        };
        auto stream = std::make_shared<Stream>();
        stream->pages = std::move(download);
        stream->pending = first + piece;
        first.clear();
        piece.clear();
        res.status = 200;
        res.set_chunked_content_provider(
            "text/xml; charset=utf-8", [stream](size_t, httplib::DataSink& sink) {
                QByteArray next;
                next.swap(stream->pending);
                if (next.isEmpty()) {
                    switch (stream->pages->next(next)) {
                    case RecordDownload::Piece:
                        break;
                    case RecordDownload::Finished:
                        sink.done();
                        return true;
                    case RecordDownload::Failed:
                        ClientStream::cutReply();
                        return false;
                    }
                }
                return sink.write(next.constData(), size_t(next.size()));
            });
    });

    server.Post(RequestPaths::kRecordUpload, [&context](const httplib::Request& req, httplib::Response& res,
                                            const httplib::ContentReader& reader) {
        // What the upload took goes back to the system once it is
        // answered: made first, it goes last.
        MemoryRelease::AfterLargeRequest release;
        std::string body;
        if (!RouteReply::readBody(reader, res, context.settings.maxBodyBytes, body))
            return;
        release.note(body.size());
        // The document stays in the body's own bytes, decoded there.
        QByteArray document;
        const QHash<QString, QString> form = RouteReply::formFields(body, SyncRequest::kData, document);
        const QString subject = form.value(QLatin1String(SyncRequest::kSubject));
        const QString machine = form.value(QLatin1String(SyncRequest::kMachine));
        qint64 account = 0;
        if (!accountOf(context, req, res, form.value(QLatin1String(SyncRequest::kMobile)), machine, account))
            return;
        if (subject.isEmpty()) {
            RouteReply::json(res, 200, UploadReply::refused(QStringLiteral("缺少科目")));
            return;
        }
        QString kept;
        if (!keptUnder(context, subject, kept, res))
            return;
        QString serverTime;
        QString message;
        switch (context.records->upload(account, kept, machine, document, serverTime, message)) {
        case RecordService::Ok:
            RouteReply::json(res, 200, UploadReply::accepted(serverTime));
            break;
        case RecordService::Invalid:
            // The program shows the message of a refusal that arrives with 200.
            RouteReply::json(res, 200, UploadReply::refused(message));
            break;
        case RecordService::Unavailable:
        case RecordService::Busy:
        case RecordService::Crowded:
            RouteReply::json(res, 503, UploadReply::refused(message));
            break;
        }
    });
}

} // namespace RecordRoutes

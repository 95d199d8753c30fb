// The record host (synchronised answers, notes and favourites) and the
// feedback and error-report services of the stand-in.
#include "ServicesStandIn.h"

#include "BankSchema.h"
#include "FeedbackReply.h"
#include "ReadAndWriteAddDataXML.h"
#include "RequestFields.h"
#include "RequestKey.h"
#include "RequestPaths.h"
#include "SyncRequest.h"
#include "SyncTableData.h"
#include "UploadReply.h"

#include <QDateTime>
#include <QLocale>
#include <QTextStream>

namespace {

// Fixed width, largest unit first, so comparing two of these texts as strings compares their
// times. Both record routes depend on that.
const char kServerTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

HttpStandIn::Reply refusedUpload(const QString& why)
{
    return HttpStandIn::Reply::json(UploadReply::refused(why));
}

HttpStandIn::Reply feedbackAnswer(int status, const QString& msg)
{
    return HttpStandIn::Reply::json(FeedbackReply::write(status, msg));
}

// Whose records: the phone number when there is one, else the machine.
QString recordOwner(const QString& keMu, const QString& phone, const QString& machine)
{
    // The prefix keeps a phone number and a machine id with the same text apart. Subject LCYS with
    // phone 555 gives "LCYS", a newline, "phone:555". Rows stored under the machine id alone are
    // not found once a request names a phone.
    const QString user = phone.isEmpty() ? QStringLiteral("machine:") + machine : QStringLiteral("phone:") + phone;
    // Empty when neither is given; both routes then turn the request away.
    return machine.isEmpty() && phone.isEmpty() ? QString() : keMu + QLatin1Char('\n') + user;
}

// Qt::endl flushes, so a line appears at once even when the output goes to a pipe.
void log(const QString& text)
{
    QTextStream(stdout) << "kestrova-standin: " << text << Qt::endl;
}

} // namespace

// Download and upload share m_records and must build the owner key alike, or a user would not get
// back what was sent. The rows live only as long as this object.
void ServicesStandIn::addRecordRoutes()
{
    // Download: every row stored for this user and subject after `sysTime`
    // ("0": all of them), in the order they came.
    m_server.route("GET", QLatin1String(RequestPaths::kRecordDownload), [this](const HttpStandIn::Request& request) {
        const QString keMu = request.queryValue(QLatin1String(SyncRequest::kSubject));
        const QString owner = recordOwner(keMu, request.queryValue(QLatin1String(SyncRequest::kMobile)),
                                          request.queryValue(QLatin1String(SyncRequest::kMachine)));
        if (keMu.isEmpty() || owner.isEmpty())
            return HttpStandIn::Reply::empty(400);
        const QString since = request.queryValue(QLatin1String(SyncRequest::kSysTime));
        auto* entry = new SyncTableData;
        entry->tableName = BankSchema::tQueLog;
        // value() gives an empty list for an unknown owner without adding one to the map, so a new
        // user gets a document with no rows.
        for (const StoredRecord& record : m_records.value(owner)) {
            // Strictly later: a client that sends back the time of its last upload does not get
            // that upload again. With 10:00:05 as sysTime, rows stamped 10:00:05 are left out and
            // those of 10:00:06 are sent.
            if (since == QLatin1String("0") || record.serverTime > since)
                entry->rows << record.row;
        }
        ReadAndWriteAddDataXML document;
        document.buildSyncXml(QStringLiteral("getRec"), {entry});
        log(QStringLiteral("%1 record(s) of %2 sent").arg(entry->rows.size()).arg(keMu));
        // Deleted only here because the log line above still counts its rows.
        delete entry;
        HttpStandIn::Reply reply = HttpStandIn::Reply::ok(document.getXmlData().toUtf8());
        reply.contentType = "text/xml; charset=utf-8";
        return reply;
    });

    // Upload: the rows are kept under a server time later than any given
    // before, which the client sends back as its next `sysTime`.
    m_server.route("POST", QLatin1String(RequestPaths::kRecordUpload), [this](const HttpStandIn::Request& request) {
        const QString keMu = request.formValue(QLatin1String(SyncRequest::kSubject));
        const QString owner = recordOwner(keMu, request.formValue(QLatin1String(SyncRequest::kMobile)),
                                          request.formValue(QLatin1String(SyncRequest::kMachine)));
        // Checked before parsing, so an upload without a subject or user stores nothing and uses
        // up no server time.
        if (keMu.isEmpty() || owner.isEmpty())
            return refusedUpload(QStringLiteral("缺少科目或用户"));
        ReadAndWriteAddDataXML document;
        QList<SyncTableData*> entries;
        // Only a negative result refuses the upload; a document without rows is accepted and still
        // gets a time.
        if (document.parseSyncXml(request.formValue(QLatin1String(SyncRequest::kData)), entries) < 0)
            return refusedUpload(QStringLiteral("数据格式错误"));

        // The C locale keeps the digits plain whatever the system's language, which the string
        // comparison needs.
        const QLocale c = QLocale::c();
        QString now = c.toString(QDateTime::currentDateTime(), QLatin1String(kServerTimeFormat));
        // Times have whole seconds, so a second upload at 10:00:05 is stamped 10:00:06 and a third
        // 10:00:07. This also holds when the clock is set back. The last time is shared by all
        // users.
        if (now <= m_lastServerTime)
            now = c.toString(c.toDateTime(m_lastServerTime, QLatin1String(kServerTimeFormat)).addSecs(1),
                             QLatin1String(kServerTimeFormat));
        m_lastServerTime = now;
        // Creates the owner's list on the first upload.
        QList<StoredRecord>& kept = m_records[owner];
        int count = 0;
        for (const SyncTableData* entry : qAsConst(entries)) {
            if (entry->tableName != BankSchema::tQueLog)
                continue;
            for (const SyncRow& row : entry->rows) {
                StoredRecord record{now, row};
                // The serial from the client is replaced by the server's own, which runs on across
                // users and uploads.
                record.row.serial = QString::number(++m_recordSerial);
                kept << record;
                ++count;
            }
        }
        // The rows were copied into the store, so the parsed entries can go.
        qDeleteAll(entries);
        log(QStringLiteral("%1 record(s) of %2 kept at %3").arg(count).arg(keMu, now));
        // The client gets the same time the rows were stored under, which makes the strict
        // comparison in the download work.
        return HttpStandIn::Reply::json(UploadReply::accepted(now));
    });
}

void ServicesStandIn::addFeedbackRoutes()
{
    // Both services want the key the program derives from its AppKey.
    const QString appKey = programSetting(QStringLiteral("Server/AppKey"));
    // Derived once, at registration; a later change of AppKey counts only after a new start.
    const QString key = RequestKey::of(appKey);

    // Holds the key by value, because the routes run long after this function has returned. The
    // key is checked before the content, and status 1 marks either refusal.
    auto answer = [key](const HttpStandIn::Request& request, const QString& what) {
        if (request.queryValue(QLatin1String(RequestFields::kKey)) != key)
            return feedbackAnswer(1, QStringLiteral("校验失败"));
        if (request.queryValue(QLatin1String(RequestFields::kContent)).trimmed().isEmpty())
            return feedbackAnswer(1, QStringLiteral("内容不能为空"));
        // Logs at most 80 characters of the content, to keep the line short.
        log(QStringLiteral("%1 received: %2").arg(what, request.queryValue(QLatin1String(RequestFields::kContent)).left(80)));
        return feedbackAnswer(0, QStringLiteral("提交成功"));
    };
    m_server.route("GET", QLatin1String(RequestPaths::kFeedback),
                   [answer](const HttpStandIn::Request& request) { return answer(request, QStringLiteral("feedback")); });
    // The question id appears only in the log line; an error report without one is accepted too.
    m_server.route("GET", QLatin1String(RequestPaths::kErrorReport), [answer](const HttpStandIn::Request& request) {
        return answer(request, QStringLiteral("error report on question ") + request.queryValue(QLatin1String(RequestFields::kQuestionId)));
    });
}

#include "RecordService.h"

#include "ReadAndWriteAddDataXML.h"
#include "SyncDocumentCheck.h"
#include "SyncTableData.h"

#include <QDateTime>
#include <QDebug>

namespace {

const char kJournal[] = "tQueLog";

// What the store keeps of a subject code and a machine id: longer ones
// come from no program, and one store would refuse them while the other
// kept them.
bool fits(const QString& subject, const QString& machine)
{
    return subject.size() <= 64 && machine.size() <= 128;
}

} // namespace

RecordService::RecordService(RecordStore& records) : m_records(records) {}

RecordService::Result RecordService::download(qint64 account, const QString& subject, const QString& machine,
                                              const QString& since, std::unique_ptr<RecordDownload>& out, int pageSize)
{
    if (!fits(subject, machine))
        return Invalid;
    const QString from = since == QLatin1String("0") ? QString(QLatin1String("")) : since;
    // Before the records: all that the horizon counts as stored, the read
    // that follows sees.
    QString horizon;
    if (m_records.readHorizon(account, subject, horizon) != RecordStore::Done)
        return Unavailable;
    // The pages end where the store stood now: a record stored or changed
    // later is stored after the horizon, so the next download has it.
    QString upTo;
    if (m_records.lastStored(account, subject, upTo) != RecordStore::Done)
        return Unavailable;
    if (m_records.setReadMark(account, subject, machine, horizon) != RecordStore::Done)
        return Unavailable;
    // A machine has its own records, unless it starts afresh.
    out.reset(new RecordDownload(m_records, account, subject, from, upTo, from.isEmpty() ? QString() : machine, pageSize));
    return Ok;
}

RecordService::Result RecordService::upload(qint64 account, const QString& subject, const QString& machine,
                                            const QString& document, QString& serverTime, QString& message)
{
    if (!fits(subject, machine)) {
        message = QStringLiteral("数据格式错误");
        return Invalid;
    }
    const QString fault = SyncDocumentCheck::fault(document);
    ReadAndWriteAddDataXML xml;
    xml.setTimerSpec(Qt::UTC);
    QList<SyncTableData*> entries;
    if (!fault.isEmpty() || xml.parseSyncXml(document, entries) < 0) {
        qInfo().noquote() << "upload refused:" << (fault.isEmpty() ? QStringLiteral("unreadable") : fault);
        message = QStringLiteral("数据格式错误");
        return Invalid;
    }
    QList<StoredRecord> records;
    bool unknownTable = false;
    for (const SyncTableData* entry : qAsConst(entries)) {
        if (entry->tableName != QLatin1String(kJournal)) {
            unknownTable = true;
            break;
        }
        for (const SyncRow& row : entry->rows)
            records << StoredRecord::fromSyncRow(row, machine);
    }
    qDeleteAll(entries);
    if (unknownTable) {
        qInfo() << "upload refused: unknown table";
        message = QStringLiteral("数据格式错误");
        return Invalid;
    }
    QString storedAt;
    qint64 ticket = 0;
    RecordStore::Outcome stored = m_records.beginUpload(account, subject, storedAt, ticket);
    if (stored == RecordStore::Done) {
        stored = m_records.storeRecords(account, subject, records, storedAt);
        m_records.endUpload(ticket);
    }
    if (stored != RecordStore::Done) {
        message = QStringLiteral("服务器暂时无法保存数据，请稍后再试");
        return Unavailable;
    }
    // The client downloads first: from where that download read, the next
    // one finds what others stored in between. Without a mark (a client
    // that uploads only), this upload's own time.
    QString mark;
    const RecordStore::Outcome marked = m_records.readMark(account, subject, machine, mark);
    serverTime = marked == RecordStore::Done && !mark.isEmpty() && mark < storedAt ? mark : storedAt;
    return Ok;
}

#include "RecordService.h"

#include "SyncDocumentCheck.h"
#include "SyncDocumentReader.h"
#include "SyncRow.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>

#include <functional>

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

RecordService::RecordService(RecordStore& records, qint64 rowLimit, int downloadsPerAccount, int largeDownloadsAtOnce)
    : m_records(records), m_rowLimit(rowLimit), m_downloads(downloadsPerAccount, largeDownloadsAtOnce)
{
}

RecordService::Result RecordService::download(qint64 account, const QString& subject, const QString& machine,
                                              const QString& since, std::unique_ptr<RecordDownload>& out, int pageSize,
                                              int largeAfter, const QString& named)
{
    if (!fits(subject, machine))
        return Invalid;
    std::shared_ptr<void> slot = m_downloads.take(account);
    if (!slot)
        return Busy;
    QString from = since == QLatin1String("0") ? QString(QLatin1String("")) : since;
    if (!from.isEmpty() && !named.isEmpty() && named != subject) {
        // A time read under the code itself, before its records were kept
        // under the subject's, or by a machine that has read nothing of the
        // subject's: the subject's earlier records were never sent.
        QString read, before;
        const RecordStore::Outcome underSubject = m_records.readMark(account, subject, machine, read);
        const RecordStore::Outcome underCode = m_records.readMark(account, named, machine, before);
        for (const RecordStore::Outcome marked : {underSubject, underCode}) {
            if (marked != RecordStore::Done && marked != RecordStore::NotFound)
                return Unavailable;
        }
        if (underSubject == RecordStore::NotFound || (underCode == RecordStore::Done && from <= before))
            from = QLatin1String("");
    }
    const bool fresh = from.isEmpty();
    // Before the records: all that the horizon counts as stored, the read
    // that follows sees. The pages end where the store stood then: a
    // record stored or changed later is stored after the horizon, so the
    // next download has it.
    QString horizon;
    QString upTo;
    if (m_records.readBounds(account, subject, horizon, upTo) != RecordStore::Done)
        return Unavailable;
    // A machine has its own records, unless it starts afresh.
    out.reset(new RecordDownload(m_records, account, subject, from, upTo, fresh ? QString() : machine, pageSize));
    out->holdSlot(std::move(slot));
    if (largeAfter > 0) {
        // Read before the mark: a large download turned away has moved
        // nothing of what the machine has seen.
        const RecordDownload::Step ahead = out->readAhead(largeAfter);
        if (ahead == RecordDownload::Failed)
            return Unavailable;
        if (ahead == RecordDownload::Piece) {
            std::shared_ptr<void> large = m_downloads.takeLarge();
            if (!large) {
                out.reset();
                return Crowded;
            }
            out->holdSlot(std::move(large));
        }
    }
    // The pages end where the store stood when the horizon was read: what
    // is stored later comes with the next download.
    if (m_records.setReadMark(account, subject, machine, horizon) != RecordStore::Done)
        return Unavailable;
    return Ok;
}

RecordService::Result RecordService::upload(qint64 account, const QString& subject, const QString& machine,
                                            const QByteArray& document, QString& serverTime, QString& message)
{
    if (!fits(subject, machine)) {
        message = QStringLiteral("数据格式错误");
        return Invalid;
    }
    // The document's own bytes, never copied: checked in one pass, which
    // keeps the rows of a document of one batch, the everyday upload; a
    // larger one is read again for its rows.
    QBuffer device;
    device.setData(QByteArray::fromRawData(document.constData(), document.size()));
    device.open(QIODevice::ReadOnly);
    SyncDocumentCheck::Summary summary;
    SyncDocumentCheck::Rows small;
    small.most = kBatchRows;
    small.timerSpec = Qt::UTC;
    const QString fault = SyncDocumentCheck::fault(&device, &summary, &small);
    if (!fault.isEmpty()) {
        qInfo().noquote() << "upload refused:" << fault;
        message = QStringLiteral("数据格式错误");
        return Invalid;
    }
    for (const QString& table : qAsConst(summary.tables)) {
        if (table != QLatin1String(kJournal)) {
            qInfo() << "upload refused: unknown table";
            message = QStringLiteral("数据格式错误");
            return Invalid;
        }
    }
    // Rows read from the document, `batch` at a time, each batch handed to
    // `take`; Unavailable when it cannot be read (checked already: the
    // same bytes read the same).
    const auto readRows = [&](int batch, const std::function<bool(const QList<StoredRecord>&)>& take) {
        SyncDocumentReader reader(&device);
        reader.setTimerSpec(Qt::UTC);
        QList<StoredRecord> records;
        const int read = reader.read(batch, [&](int, const QString&, const QList<SyncRow>& rows) {
            records.clear();
            records.reserve(rows.size());
            for (const SyncRow& row : rows)
                records << StoredRecord::fromSyncRow(row, machine);
            return take(records);
        });
        return read >= 0;
    };
    // A document of one batch has its rows before the store's turn to
    // write: SQLite's one writer then only writes. A larger one is read a
    // batch at a time as it is written, so that what it costs beyond its
    // own bytes does not grow with it.
    QList<StoredRecord> whole;
    const bool oneBatch = small.kept;
    whole.reserve(small.rows.size());
    for (const SyncRow& row : qAsConst(small.rows))
        whole << StoredRecord::fromSyncRow(row, machine);
    small.rows.clear();
    QString storedAt;
    qint64 ticket = 0;
    RecordStore::RowLimit limit;
    limit.limit = m_rowLimit;
    limit.incoming = summary.rows;
    RecordStore::MarkRead markRead;
    markRead.machine = machine;
    RecordStore::Outcome stored = m_records.beginUpload(account, subject, storedAt, ticket,
                                                        limit.limit > 0 ? &limit.atStart : nullptr, &markRead);
    if (stored == RecordStore::Done) {
        stored = m_records.storeUpload(account, subject, storedAt, [&](const RecordStore::Write& write) {
            if (oneBatch)
                return whole.isEmpty() ? RecordStore::Done : write(whole);
            RecordStore::Outcome written = RecordStore::Done;
            const bool read = readRows(kBatchRows, [&](const QList<StoredRecord>& records) {
                written = write(records);
                return written == RecordStore::Done;
            });
            return read ? written : RecordStore::Unavailable;
        }, limit, &ticket);
        m_records.endUpload(ticket);
    }
    if (stored != RecordStore::Done) {
        message = QStringLiteral("服务器暂时无法保存数据，请稍后再试");
        return Unavailable;
    }
    if (limit.full) {
        qInfo().noquote() << QStringLiteral("upload refused: account %1 keeps %2 rows, %3 more would pass its limit of %4")
                                 .arg(account).arg(limit.stored).arg(limit.incoming).arg(limit.limit);
        // Two lines of the synchronisation dialog's status.
        message = QStringLiteral("您的做题记录已达上限（%1 条），本次未能上传，已上传的记录都还在。请联系学校的管理员。")
                      .arg(limit.limit);
        return Invalid;
    }
    // The client downloads first: from where that download read, the next
    // one finds what others stored in between. Without a mark (a client
    // that uploads only), this upload's own time.
    QString mark = markRead.mark;
    const RecordStore::Outcome marked =
        markRead.read ? RecordStore::Done : m_records.readMark(account, subject, machine, mark);
    serverTime = marked == RecordStore::Done && !mark.isEmpty() && mark < storedAt ? mark : storedAt;
    return Ok;
}

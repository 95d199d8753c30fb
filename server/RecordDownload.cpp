#include "RecordDownload.h"

#include "ReadAndWriteAddDataXML.h"
#include "SqliteData.h"

namespace {

// The journal table a download carries, as uploads name it.
const char kDownloadedTable[] = "tQueLog";

} // namespace

RecordDownload::RecordDownload(Storage& storage, qint64 account, const QString& subject, const QString& since,
                               const QString& upTo, const QString& skipMachine, int pageSize)
    : m_storage(storage), m_account(account), m_subject(subject), m_since(since), m_upTo(upTo),
      m_skipMachine(skipMachine), m_pageSize(qMax(1, pageSize)), m_pager(QLatin1String(kDownloadedTable))
{
}

RecordDownload::Step RecordDownload::next(QByteArray& piece)
{
    piece.clear();
    if (m_finished)
        return Finished;
    QList<StoredRecord> records;
    // Nothing stored when it was made: nothing to read.
    if (!m_upTo.isEmpty()
        && m_storage.recordPage(m_account, m_subject, m_since, m_upTo, m_skipMachine, m_last, m_pageSize, records)
        != Storage::Done)
        return Failed;
    QList<SqliteData*> rows;
    rows.reserve(records.size());
    for (const StoredRecord& r : qAsConst(records)) {
        auto* row = new SqliteData;
        row->text[0] = QString::number(r.serial);
        row->text[1] = r.queId;
        row->text[2] = r.type;
        row->text[3] = r.userStatus;
        row->text[4] = r.userAnswer;
        row->text[5] = r.userNote;
        row->text[6] = r.userFav;
        row->dateTime = ReadAndWriteAddDataXML::timerFromText(r.userTimer, Qt::UTC);
        rows << row;
    }
    piece = m_pager.page(rows);
    qDeleteAll(rows);
    if (!records.isEmpty())
        m_last = records.constLast();
    // A short page is the last one.
    if (records.size() < m_pageSize) {
        piece += m_pager.end();
        m_finished = true;
    }
    return Piece;
}

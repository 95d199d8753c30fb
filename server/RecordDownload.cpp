/*
 * Turns stored records into one XML document, a page per piece. readAhead() queues pages and
 * next() empties that queue before it reads further, so pieces keep the document's order. The last
 * record read tells the store where the following page starts.
 */
#include "RecordDownload.h"

#include "SyncRow.h"

namespace {

// The journal table a download carries, as uploads name it.
const char kDownloadedTable[] = "tQueLog";

} // namespace

RecordDownload::RecordDownload(RecordStore& records, qint64 account, const QString& subject, const QString& since,
                               const QString& upTo, const QString& skipMachine, int pageSize)
    : m_records(records), m_account(account), m_subject(subject), m_since(since), m_upTo(upTo),
      m_skipMachine(skipMachine), m_pageSize(qMax(1, pageSize)), m_pager(QLatin1String(kDownloadedTable))
{
}

// Finished means that all is read, not that it was handed out. With a bound of 1048576 and pages
// of 400000 bytes, it stops after the third, at 1200000.
RecordDownload::Step RecordDownload::readAhead(int bytes)
{
    long long read = 0;
    while (!m_finished && read <= bytes) {
        QByteArray piece;
        if (page(piece) == Failed)
            return Failed;
        read += piece.size();
        m_ahead.push_back(std::move(piece));
    }
    return m_finished ? Finished : Piece;
}

RecordDownload::Step RecordDownload::next(QByteArray& piece)
{
    piece.clear();
    if (!m_ahead.empty()) {
        piece.swap(m_ahead.front());
        m_ahead.pop_front();
        return Piece;
    }
    return page(piece);
}

RecordDownload::Step RecordDownload::page(QByteArray& piece)
{
    piece.clear();
    if (m_finished)
        return Finished;
    QList<StoredRecord> records;
    // Nothing stored when it was made: nothing to read.
    if (!m_upTo.isEmpty()
        && m_records.recordPage(m_account, m_subject, m_since, m_upTo, m_skipMachine, m_last, m_pageSize, records)
        != RecordStore::Done)
        return Failed;
    QList<SyncRow> rows;
    rows.reserve(records.size());
    for (const StoredRecord& r : qAsConst(records))
        rows << r.toSyncRow();
    piece = m_pager.page(rows);
    if (!records.isEmpty())
        m_last = records.constLast();
    // A short page is the last one.
    if (records.size() < m_pageSize) {
        // 2000 records in pages of 1000 take a third, empty read to get here. An empty `m_upTo`
        // gets here at once.
        piece += m_pager.end();
        m_finished = true;
    }
    return Piece;
}

#include "DataSynchronizationThread.h"

#include "BankSchema.h"
#include "DiskFull.h"
#include "ReadAndWriteAddDataXML.h"
#include "SqliteClass.h"
#include "StoreLock.h"
#include "StoreTransaction.h"
#include "SyncDocumentReader.h"
#include "SyncRecordApplier.h"
#include "SyncRequest.h"
#include "SyncTableData.h"

#include <QBuffer>
#include <QDebug>
#include <QUrl>

namespace {

const char kNothingToSync[] = "没有数据要同步";
const char kCollected[] = "获取同步数据完毕正在同步";
// Rows read from the document per batch: what the job holds at a time.
const int kBatchRows = 500;

bool isKnownType(const QString& type)
{
    return type == BankSchema::kLogAnswer || type == BankSchema::kLogNote || type == BankSchema::kLogFavourite;
}

// The document's share of the form body: the other fields are short.
const qint64 kDocumentBytes = SyncRequest::kUploadBytes - 4096;

// The serial of the last row sent of each entry.
QList<qlonglong> serials(const QList<SyncTableData*>& entries)
{
    QList<qlonglong> out;
    for (const SyncTableData* entry : entries)
        out << entry->id;
    return out;
}

// Keeps the first `keep` rows collected, in entry order; each entry's
// serial is then its last row kept, or what it was before.
void keepFirstRows(QList<SyncTableData*>& entries, const QList<qlonglong>& sentBefore, int keep)
{
    for (int i = 0; i < entries.size(); ++i) {
        SyncTableData* entry = entries.at(i);
        if (entry->rows.size() > keep)
            entry->rows.erase(entry->rows.begin() + keep, entry->rows.end());
        keep -= entry->rows.size();
        entry->count = entry->rows.size();
        entry->id = entry->rows.isEmpty() ? int(sentBefore.at(i)) : entry->rows.constLast().serial.toInt();
    }
}

} // namespace

DataSynchronizationThread::DataSynchronizationThread(SqliteClass& store, QObject* parent)
    : QThread(parent),
      m_store(store)
{
}

DataSynchronizationThread::~DataSynchronizationThread()
{
    stop();
    delete m_xml;
}

void DataSynchronizationThread::stop()
{
    m_stop.storeRelease(1);
    wait();
    m_stop.storeRelease(0);
}

void DataSynchronizationThread::setTableList(const QList<SyncTableData*>& entries)
{
    m_entries = entries;
}

void DataSynchronizationThread::setMode(int mode)
{
    m_mode = mode;
}

void DataSynchronizationThread::setData(const QString& data)
{
    m_data = data.toUtf8();
    m_device = nullptr;
}

void DataSynchronizationThread::setDataDevice(QIODevice* device)
{
    m_data.clear();
    m_device = device;
}

void DataSynchronizationThread::setServerTime(const QDateTime& time)
{
    m_serverTime = time;
}

void DataSynchronizationThread::setBankOpening(qint64 opening)
{
    m_opening = opening;
}

QString DataSynchronizationThread::bankReopenedText()
{
    return QStringLiteral("数据同步已停止：同步过程中题库已重新打开，请重新同步。");
}

bool DataSynchronizationThread::bankReopened()
{
    return m_opening >= 0 && (m_store.changeStamp() >> 40) != m_opening;
}

QString DataSynchronizationThread::getText() const
{
    return m_text;
}

int DataSynchronizationThread::failedRows() const
{
    return m_failedRows;
}

int DataSynchronizationThread::downloadedRows() const
{
    return m_downloadedRows;
}

bool DataSynchronizationThread::stoppedShort() const
{
    return m_stoppedShort;
}

bool DataSynchronizationThread::scheduleMissed() const
{
    return m_scheduleMissed;
}

void DataSynchronizationThread::run()
{
    if (!m_xml)
        m_xml = new ReadAndWriteAddDataXML(nullptr);
    if (m_mode == 1) {
        const int result = collectLocalRecords(m_entries);
        emit sendThreadOver(result, 1, m_xml->getXmlData());
    } else if (m_mode == 0) {
        applyDownload();
    }
}

void DataSynchronizationThread::applyDownload()
{
    m_failedRows = 0;
    m_downloadedRows = 0;
    m_stoppedShort = false;
    m_scheduleMissed = false;
    QBuffer buffer(&m_data);
    QIODevice* device = m_device;
    if (!device) {
        buffer.open(QIODevice::ReadOnly);
        device = &buffer;
    }
    // Read through once to know it is whole and how many rows each table
    // has; then again, applying a batch at a time.
    SyncDocumentReader reader(device);
    QList<QPair<QString, int>> tables;
    int result = reader.survey(tables);
    if (result < 0) {
        m_text = reader.errorText();
        qDebug() << "[Error:]" << m_text;
        emit sendThreadOver(result, 0, QString());
        return;
    }
    for (const QPair<QString, int>& table : qAsConst(tables)) {
        if (table.first == BankSchema::tQueLog)
            m_downloadedRows += table.second;
    }
    SyncRecordApplier applier(m_store, m_serverTime);
    int current = -1;
    int done = 0;
    // Rows of the batches committed so far.
    int kept = 0;
    const int read = reader.read(kBatchRows, [&](int table, const QString& name, const QList<SyncRow>& rows) {
        if (name != BankSchema::tQueLog)
            return true;
        if (table != current) {
            current = table;
            done = 0;
        }
        const int total = tables.value(table).second;
        // About a thousand reports however long the table: each one is an
        // event the window has to take.
        const int step = qMax(1, total / 1000);
        // One transaction per batch: a commit per row costs a disk flush
        // each (20,000 rows took minutes).
        StoreTransaction transaction(m_store);
        // Another bank now: the rest of this one's records are not its.
        if (bankReopened()) {
            m_text = bankReopenedText();
            result = -1;
            m_stoppedShort = true;
            m_failedRows = m_downloadedRows - kept;
            return false;
        }
        const int failedBefore = m_failedRows;
        for (const SyncRow& row : rows) {
            if (m_stop.loadAcquire())
                return false;
            ++done;
            if (!isKnownType(row.type)) {
                // A kind of row this program does not keep: the rest still applies.
                qDebug() << "skipped a synchronised row of type" << row.type;
            } else if (applier.apply(row) == SyncRecordApplier::Failed) {
                ++m_failedRows;
                result = -1;
                m_text = applier.errorText();
                qDebug() << "[Error:]" << m_text;
                // On a full disk every later row fails the same way, and a
                // batch the engine has rolled back is lost whole: the rows
                // after it would each stand alone. The run stops here.
                if (DiskFull::in(m_text) || (transaction.isActive() && !transaction.isOpen())) {
                    m_stoppedShort = true;
                    m_failedRows = m_downloadedRows - kept;
                    return false;
                }
            }
            if (done % step == 0 || done == total)
                emit sendPressValueAndText(done, total, QStringLiteral("正在同步数据...%1/%2").arg(done).arg(total));
        }
        if (transaction.isActive() && !transaction.commit()) {
            // Nothing of the batch was kept, and a commit that fails (a
            // full disk) fails the next batch as well.
            m_text = transaction.errorText();
            qDebug() << "[Error:]" << m_text;
            result = -1;
            m_stoppedShort = true;
            m_failedRows = m_downloadedRows - kept;
            return false;
        }
        kept += rows.size() - (m_failedRows - failedBefore);
        return true;
    });
    m_data.clear();
    if (m_stoppedShort) {
        // The answers of the lost batch are in no question: the schedule
        // takes the run's answers when it next runs whole.
        emit sendThreadOver(-1, 0, QString());
        return;
    }
    if (read == 1)
        return;   // the owner is going away: nobody waits for a report
    if (read < 0) {
        // The document changed under the job.
        result = -1;
        m_text = reader.errorText();
    }
    // The schedule follows the answers that came; one that cannot be
    // written is told by the review book, the records stay, and the run is
    // not whole: the stored time stays, so the next one brings them again.
    if (!applier.finish()) {
        result = -1;
        m_scheduleMissed = true;
        m_text = applier.errorText();
    }
    emit sendThreadOver(result, 0, QString());
}

int DataSynchronizationThread::collectLocalRecords(QList<SyncTableData*>& entries)
{
    emit sendPressValueAndText(10, 100, QStringLiteral("正在获取需要同步的数据"));
    // The rows after the last one sent, one document's worth: the rows of
    // the last document stay in the entries until it is accepted.
    for (SyncTableData* entry : qAsConst(entries)) {
        entry->rows.clear();
        entry->count = 0;
    }
    const QList<qlonglong> sentBefore = serials(entries);
    QString error;
    StoreLock lock(m_store.mutex());
    if (bankReopened()) {
        m_text = bankReopenedText();
        return -1;
    }
    if (m_store.selectSyncLogs(entries, &error, SyncRequest::kUploadRows) < 0) {
        emit sendPressValueAndText(100, 100, error);
        m_text = error;
        return -1;
    }
    if (entries.isEmpty()) {
        m_text = QString::fromUtf8(kNothingToSync);
        emit sendPressValueAndText(100, 100, m_text);
        qDebug() << m_text;
        return -1;
    }
    bool any = false;
    for (const SyncTableData* entry : qAsConst(entries))
        any = any || !entry->rows.isEmpty();
    if (!m_xml)
        m_xml = new ReadAndWriteAddDataXML(nullptr);
    // Within the body a server takes: fewer rows while the document is
    // longer (long notes), however few, down to a single row.
    for (;;) {
        if (m_xml->buildSyncXml(QStringLiteral("DataSynchronizationDialog.xml"), entries) < 0) {
            m_text = m_xml->getErrorText();
            return -1;
        }
        const qint64 bytes = QUrl::toPercentEncoding(m_xml->getXmlData()).size();
        int rows = 0;
        for (const SyncTableData* entry : qAsConst(entries))
            rows += entry->rows.size();
        if (bytes <= kDocumentBytes || rows <= 1)
            break;
        const int keep = qMax(1, qMin(rows - 1, int(rows * (double(kDocumentBytes) / bytes) * 0.9)));
        keepFirstRows(entries, sentBefore, keep);
    }
    m_text = QString::fromUtf8(kCollected);
    emit sendPressValueAndText(30, 100, m_text);
    qDebug() << m_text;
    // A document without rows still goes when it is the run's only one:
    // the server's answer moves the stored time on.
    return any ? 0 : 1;
}

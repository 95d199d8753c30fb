#include "DataSynchronizationThread.h"

#include "BankSchema.h"
#include "ReadAndWriteAddDataXML.h"
#include "SqliteClass.h"
#include "StoreTransaction.h"
#include "SyncDocumentReader.h"
#include "SyncRecordApplier.h"
#include "SyncTableData.h"

#include <QBuffer>
#include <QDebug>

namespace {

const char kNothingToSync[] = "没有数据要同步";
const char kCollected[] = "获取同步数据完毕正在同步";
// Rows read from the document per batch: what the job holds at a time.
const int kBatchRows = 500;

bool isKnownType(const QString& type)
{
    return type == BankSchema::kLogAnswer || type == BankSchema::kLogNote || type == BankSchema::kLogFavourite;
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

QString DataSynchronizationThread::getText() const
{
    return m_text;
}

int DataSynchronizationThread::failedRows() const
{
    return m_failedRows;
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
    SyncRecordApplier applier(m_store, m_serverTime);
    int current = -1;
    int done = 0;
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
            }
            if (done % step == 0 || done == total)
                emit sendPressValueAndText(done, total, QStringLiteral("正在同步数据...%1/%2").arg(done).arg(total));
        }
        if (transaction.isActive() && !transaction.commit()) {
            // Nothing of the batch was kept.
            m_failedRows = failedBefore + rows.size();
            result = -1;
            m_text = transaction.errorText();
            qDebug() << "[Error:]" << m_text;
        }
        return true;
    });
    m_data.clear();
    if (read == 1)
        return;   // the owner is going away: nobody waits for a report
    if (read < 0) {
        // The document changed under the job.
        result = -1;
        m_text = reader.errorText();
    }
    // The schedule follows the answers that came; one that cannot be
    // written is logged and told by the review book, the records stay.
    applier.finish();
    emit sendThreadOver(result, 0, QString());
}

int DataSynchronizationThread::collectLocalRecords(QList<SyncTableData*>& entries)
{
    emit sendPressValueAndText(10, 100, QStringLiteral("正在获取需要同步的数据"));
    QString error;
    if (m_store.selectSyncLogs(entries, &error) < 0) {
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
    if (!m_xml)
        m_xml = new ReadAndWriteAddDataXML(nullptr);
    if (m_xml->buildSyncXml(QStringLiteral("DataSynchronizationDialog.xml"), entries) < 0) {
        m_text = m_xml->getErrorText();
        return -1;
    }
    m_text = QString::fromUtf8(kCollected);
    emit sendPressValueAndText(30, 100, m_text);
    qDebug() << m_text;
    return 0;
}

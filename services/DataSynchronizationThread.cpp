#include "DataSynchronizationThread.h"

#include "BankSchema.h"
#include "ReadAndWriteAddDataXML.h"
#include "SqliteClass.h"
#include "SyncTableData.h"

#include <QDebug>

namespace {

const char kNothingToSync[] = "没有数据要同步";
const char kCollected[] = "获取同步数据完毕正在同步";

bool isKnownType(const QString& type)
{
    return type == BankSchema::kLogAnswer || type == BankSchema::kLogNote || type == BankSchema::kLogFavourite;
}

} // namespace

DataSynchronizationThread::DataSynchronizationThread(QObject* parent)
    : QThread(parent)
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
    m_data = data;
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
    QList<SyncTableData*> downloaded;
    int result = m_xml->parseSyncXml(m_data, downloaded);
    if (result < 0) {
        m_text = m_xml->getErrorText();
        qDebug() << "[Error:]" << m_text;
    } else {
        SqliteClass* store = SqliteClass::getInstance();
        for (SyncTableData* entry : qAsConst(downloaded)) {
            if (entry->tableName != BankSchema::tQueLog)
                continue;
            const int total = entry->rows.size();
            int done = 0;
            for (SqliteData* row : qAsConst(entry->rows)) {
                if (m_stop.loadAcquire()) {
                    qDeleteAll(downloaded);
                    return;   // the owner is going away: nobody waits for a report
                }
                ++done;
                if (!isKnownType(row->text[2])) {
                    // A kind of row this program does not keep: the rest still applies.
                    qDebug() << "skipped a synchronised row of type" << row->text[2];
                } else if (store->updateSyncRecord(BankSchema::tQue, row) < 0) {
                    ++m_failedRows;
                    result = -1;
                    m_text = store->getErrorText();
                    qDebug() << m_text;
                }
                emit sendPressValueAndText(done, total, QStringLiteral("正在同步数据...%1/%2").arg(done).arg(total));
            }
        }
    }
    qDeleteAll(downloaded);
    emit sendThreadOver(result, 0, QString());
}

int DataSynchronizationThread::collectLocalRecords(QList<SyncTableData*>& entries)
{
    emit sendPressValueAndText(10, 100, QStringLiteral("正在获取需要同步的数据"));
    SqliteClass* store = SqliteClass::getInstance();
    if (store->selectSyncLogs(entries) < 0) {
        const QString error = store->getErrorText();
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

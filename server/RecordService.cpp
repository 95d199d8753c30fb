#include "RecordService.h"

#include "ReadAndWriteAddDataXML.h"
#include "SyncDocumentCheck.h"
#include "SyncTableData.h"

#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>

namespace {

const char kJournal[] = "tQueLog";
const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss.zzz";

} // namespace

RecordService::RecordService(Storage& storage) : m_storage(storage) {}

QString RecordService::nextServerTime()
{
    QMutexLocker lock(&m_timeMutex);
    QDateTime now = QDateTime::currentDateTimeUtc();
    QString text = now.toString(QLatin1String(kTimeFormat));
    if (text <= m_lastTime)
        text = QDateTime::fromString(m_lastTime, QLatin1String(kTimeFormat))
                   .addMSecs(1)
                   .toString(QLatin1String(kTimeFormat));
    m_lastTime = text;
    return text;
}

RecordService::Result RecordService::download(qint64 account, const QString& subject, const QString& since,
                                              QString& document)
{
    QList<StoredRecord> records;
    const QString from = since == QLatin1String("0") ? QString(QLatin1String("")) : since;
    if (m_storage.records(account, subject, from, records) != Storage::Done)
        return Unavailable;
    auto* entry = new SyncTableData;
    entry->tableName = QLatin1String(kJournal);
    for (const StoredRecord& r : qAsConst(records)) {
        auto* row = new SqliteData;
        row->text[0] = QString::number(r.serial);
        row->text[1] = r.queId;
        row->text[2] = r.type;
        row->text[3] = r.userStatus;
        row->text[4] = r.userAnswer;
        row->text[5] = r.userNote;
        row->text[6] = r.userFav;
        row->dateTime = QDateTime::fromString(r.userTimer, QLatin1String(ReadAndWriteAddDataXML::kTimeFormat));
        entry->rows << row;
    }
    ReadAndWriteAddDataXML xml;
    xml.buildSyncXml(QStringLiteral("getRec"), {entry});
    delete entry;
    document = xml.getXmlData();
    return Ok;
}

RecordService::Result RecordService::upload(qint64 account, const QString& subject, const QString& machine,
                                            const QString& document, QString& serverTime, QString& message)
{
    const QString fault = SyncDocumentCheck::fault(document);
    ReadAndWriteAddDataXML xml;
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
        for (const SqliteData* row : entry->rows) {
            StoredRecord r;
            r.machine = machine;
            r.serial = row->text[0].toLongLong();
            r.queId = row->text[1];
            r.type = row->text[2];
            r.userStatus = row->text[3];
            r.userAnswer = row->text[4];
            r.userNote = row->text[5];
            r.userFav = row->text[6];
            r.userTimer = row->dateTime.isValid()
                              ? row->dateTime.toString(QLatin1String(ReadAndWriteAddDataXML::kTimeFormat))
                              : QString(QLatin1String(""));
            records << r;
        }
    }
    qDeleteAll(entries);
    if (unknownTable) {
        qInfo() << "upload refused: unknown table";
        message = QStringLiteral("数据格式错误");
        return Invalid;
    }
    serverTime = nextServerTime();
    if (m_storage.storeRecords(account, subject, records, serverTime) != Storage::Done) {
        message = QStringLiteral("服务器暂时无法保存数据，请稍后再试");
        return Unavailable;
    }
    return Ok;
}

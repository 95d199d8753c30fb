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

// A stored time moved by `ms`, read as the UTC it is (as local time, a
// change to summer time would move it by an hour).
QString shifted(const QString& time, int ms)
{
    const QDateTime t(QDate::fromString(time.left(10), Qt::ISODate),
                      QTime::fromString(time.mid(11), QLatin1String("hh:mm:ss.zzz")), Qt::UTC);
    return t.addMSecs(ms).toString(QLatin1String(kTimeFormat));
}

} // namespace

RecordService::RecordService(Storage& storage) : m_storage(storage) {}

QString RecordService::nextTimeLocked()
{
    QString text = QDateTime::currentDateTimeUtc().toString(QLatin1String(kTimeFormat));
    if (text <= m_lastTime)
        text = shifted(m_lastTime, 1);
    m_lastTime = text;
    return text;
}

QString RecordService::beginUpload()
{
    QMutexLocker lock(&m_timeMutex);
    const QString time = nextTimeLocked();
    m_inFlight.insert(time, true);
    return time;
}

void RecordService::endUpload(const QString& time)
{
    QMutexLocker lock(&m_timeMutex);
    m_inFlight.remove(time);
}

QString RecordService::readHorizon()
{
    QMutexLocker lock(&m_timeMutex);
    // Taken like an upload's time, so that every later upload stores after it.
    const QString now = nextTimeLocked();
    if (m_inFlight.isEmpty())
        return now;
    // An upload still writing stores at its own, earlier time: the horizon
    // stays before it, or its rows would never be read.
    return shifted(m_inFlight.firstKey(), -1);
}

RecordService::Result RecordService::download(qint64 account, const QString& subject, const QString& machine,
                                              const QString& since, QString& document)
{
    QList<StoredRecord> records;
    const QString from = since == QLatin1String("0") ? QString(QLatin1String("")) : since;
    const QString horizon = readHorizon();
    // A machine has its own records, unless it starts afresh.
    if (m_storage.records(account, subject, from, from.isEmpty() ? QString() : machine, records) != Storage::Done)
        return Unavailable;
    if (m_storage.setReadMark(account, subject, machine, horizon) != Storage::Done)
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
        row->dateTime = ReadAndWriteAddDataXML::timerFromText(r.userTimer, Qt::UTC);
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
    const QString storedAt = beginUpload();
    const Storage::Outcome stored = m_storage.storeRecords(account, subject, records, storedAt);
    endUpload(storedAt);
    if (stored != Storage::Done) {
        message = QStringLiteral("服务器暂时无法保存数据，请稍后再试");
        return Unavailable;
    }
    // The client downloads first: from where that download read, the next
    // one finds what others stored in between. Without a mark (a client
    // that uploads only), this upload's own time.
    QString mark;
    const Storage::Outcome marked = m_storage.readMark(account, subject, machine, mark);
    serverTime = marked == Storage::Done && !mark.isEmpty() && mark < storedAt ? mark : storedAt;
    return Ok;
}

// The journal as synchronisation sees it (collecting local rows; downloaded
// ones are applied by SyncRecordApplier) and the offline outbox of feedback and error reports
// kept in the same table.
#include "SqliteClass.h"
#include "StoreLock.h"

#include "BankSchema.h"
#include "OfflineOutboxSender.h"
#include "OutboxRow.h"
#include "StoreClock.h"
#include "StoreStatement.h"
#include "SyncTableData.h"

#include <QDebug>

namespace {

// Table names come from synchronisation data; only these two are ever
// put into a statement.
bool isSyncTable(const QString& name)
{
    return name == BankSchema::tQue || name == BankSchema::tQueLog;
}

// The call's own reason for its caller, and the log.
int syncFailed(QString* error, const QString& text)
{
    qDebug() << "[Error:]" << text;
    if (error)
        *error = text;
    return -1;
}

} // namespace

int SqliteClass::selectSyncLogs(QList<SyncTableData*>& entries, QString* error, int maxRows)
{
    for (SyncTableData* entry : qAsConst(entries)) {
        if (!isSyncTable(entry->tableName))
            return syncFailed(error, QStringLiteral("selectSyncLogs:没有此数据表[%1]").arg(entry->tableName));
        // Only the rows the record server takes, in the order written, so
        // that the raised serial is the highest one collected.
        StoreStatement st(*this, QStringLiteral("select a.lsh,a.queId,a.type,a.userStatus,a.userAnswer,a.userTime,b.userNote,"
                                         "b.userFav  from %1 a INNER JOIN tQue b on a.queId=b.queId where a.lsh>? "
                                         "and a.type in ('001','004','005') order by a.lsh limit ?")
                              .arg(entry->tableName),
                          {qlonglong(entry->id), maxRows > 0 ? qlonglong(maxRows) : qlonglong(-1)});
        if (!st.exec())
            return syncFailed(error, st.errorText());
        bool any = false;
        while (st.next()) {
            SyncRow row;
            row.serial = st.text(0);
            row.questionId = st.text(1);
            row.type = st.text(2);
            row.status = st.text(3);
            row.answer = st.text(4);
            row.time = StoreClock::parseAnswerTimeToSecond(st.text(5));
            row.note = st.text(6);
            row.favourite = st.text(7);
            entry->rows << row;
            any = true;
        }
        if (any) {
            entry->id = entry->rows.constLast().serial.toInt();
            entry->count = entry->rows.size();
        } else {
            entry->rows.clear();
        }
    }
    return 0;
}

int SqliteClass::insertOfflineFeedback(const QString& feedback, const QString& type, const QString& time,
                                       QString* error)
{
    StoreStatement st(*this, QStringLiteral("insert into tQueLog ( type, userNote, userTime) values(?, ?, ?)"),
                      {StoreStatement::nonNull(type), StoreStatement::nonNull(feedback), StoreStatement::nonNull(time)});
    return st.exec() ? 0 : syncFailed(error, st.errorText());
}

int SqliteClass::insertOfflineErrorReport(const QString& report, const QString& type, int kind, int queId,
                                          const QString& queText, QString* error)
{
    StoreStatement st(*this, QStringLiteral("insert into tQueLog (type, userNote, queId,userAnswer,userFav) "
                                     "values(?, ?, ?, ?, ?)"),
                      {StoreStatement::nonNull(type), StoreStatement::nonNull(report), queId, StoreStatement::nonNull(queText), QString::number(kind)});
    return st.exec() ? 0 : syncFailed(error, st.errorText());
}

int SqliteClass::sendOfflineRecords(QString* error)
{
    OfflineOutboxSender* sender = nullptr;
    {
        StoreLock locker(&m_mutex);
        sender = m_outboxSender;
    }
    if (!sender) {
        if (error)
            *error = QStringLiteral("sendOfflineRecords:没有可用的网络客户端");
        return -1;
    }
    sender->sendOutbox();
    return 0;
}

void SqliteClass::setOutboxSender(OfflineOutboxSender* sender)
{
    StoreLock locker(&m_mutex);
    if (m_outboxSender == sender)
        return;
    delete m_outboxSender;
    m_outboxSender = sender;
}

int SqliteClass::selectOfflineRecords(QList<OutboxRow>& list, QString* error)
{
    StoreStatement st(*this, QStringLiteral("select lsh,queId,type,userAnswer,userNote,userFav,userTime from tQueLog "
                                     "where type in ('002','003') order by lsh"));
    if (!st.exec())
        return syncFailed(error, st.errorText());
    while (st.next()) {
        OutboxRow row;
        row.serial = st.value(0).toLongLong();
        row.questionId = st.text(1).toInt();
        row.type = st.text(2);
        row.questionText = st.text(3);
        row.message = st.text(4);
        row.errorKind = st.text(5).toInt();
        row.time = st.text(6);
        list << row;
    }
    return 0;
}

int SqliteClass::deleteOfflineRecord(const OutboxRow& record, QString* error)
{
    // The row is named by serial and checked by content, so a bank opened
    // in the meantime never loses a row of its own.
    StoreStatement st(*this, QStringLiteral("delete from tQueLog where lsh = ? and type = ? and type in ('002','003') "
                                     "and userNote is ?"),
                      {record.serial, StoreStatement::nonNull(record.type), record.message});
    return st.exec() ? 0 : syncFailed(error, st.errorText());
}

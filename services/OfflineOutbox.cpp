/*
 * Works through the rows kept in the journal, sending each as a web request. start() loads the
 * rows, and sendNext() starts one request and returns; the client's answer then comes back through
 * a slot that settles the row and calls sendNext() again. finish() ends the run and reports the
 * counts. m_busy spans the run, m_sending a single request.
 */
#include "OfflineOutbox.h"

#include "BankSchema.h"
#include "LoginBaseClass.h"
#include "SqliteClass.h"

#include <QDebug>
#include <QMetaObject>

OfflineOutbox::OfflineOutbox(SqliteClass& store, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_client(new LoginBaseClass(store, this))
{
    connect(m_client, &LoginBaseClass::sendUserFinish, this, &OfflineOutbox::receiveUserFinish);
    connect(m_client, &LoginBaseClass::sendoffline, this, &OfflineOutbox::receiveOFFLine);
}

OfflineOutbox::~OfflineOutbox() = default;

void OfflineOutbox::install(SqliteClass& store)
{
    store.setOutboxSender(new OfflineOutbox(store));
}

bool OfflineOutbox::isBusy() const
{
    return m_busy;
}

void OfflineOutbox::sendOutbox()
{
    // Requests belong to the thread this object lives on.
    QMetaObject::invokeMethod(this, &OfflineOutbox::start, Qt::AutoConnection);
}

void OfflineOutbox::start()
{
    // A call during a run is dropped, not queued; rows added since then wait for another call.
    if (m_busy)
        return;
    QList<OutboxRow> rows;
    QString why;
    // A failed read ends here without sendOutboxDone, whereas an empty journal reports (0, 0).
    if (m_store.selectOfflineRecords(rows, &why) < 0) {
        qDebug() << "[Error:]" << why;
        return;
    }
    m_rows = rows;
    m_busy = true;
    m_accepted = 0;
    m_kept = 0;
    sendNext();
}

void OfflineOutbox::sendNext()
{
    while (!m_rows.isEmpty()) {
        m_current = m_rows.takeFirst();
        // Set before the request starts, since both answer slots ignore whatever arrives while it
        // is false.
        m_sending = true;
        const OutboxRow& row = m_current;
        // Stays -1 for a row of another type, which is then counted as kept and passed over.
        int started = -1;
        if (row.type == BankSchema::kLogFeedback)
            started = m_client->submitFeedBack(row.message, row.time);
        else if (row.type == BankSchema::kLogErrorReport)
            started = m_client->reportQuestionError(row.message, row.errorKind, row.questionId, row.questionText);
        if (started == 0)
            return;   // the reply goes on
        // The web client has logged why.
        qDebug() << "[Error:]" << "outbox row not sent" << row.serial;
        ++m_kept;
        m_sending = false;
    }
    finish();
}

void OfflineOutbox::receiveUserFinish(int status, QString msg, QString third)
{
    Q_UNUSED(third)
    if (!m_sending)
        return;
    if (status == 0) {
        QString why;
        // The service has the row, but one that cannot be deleted stays in the journal and counts
        // as kept.
        if (m_store.deleteOfflineRecord(m_current, &why) < 0) {
            qDebug() << "[Error:]" << why;
            ++m_kept;
        } else {
            ++m_accepted;
        }
    } else {
        qDebug() << "outbox row refused:" << m_current.serial << msg;
        ++m_kept;
    }
    m_sending = false;
    sendNext();
}

void OfflineOutbox::receiveOFFLine()
{
    if (!m_sending)
        return;
    // Still offline: this row and the rest wait for the next run.
    m_kept += 1 + m_rows.size();
    m_sending = false;
    // If the third of five rows fails after two were accepted, two are still listed here, and the
    // run reports (2, 3).
    m_rows.clear();
    finish();
}

void OfflineOutbox::finish()
{
    // Cleared before the signal, so a slot can start a new run.
    m_busy = false;
    emit sendOutboxDone(m_accepted, m_kept);
}

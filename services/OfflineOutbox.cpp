#include "OfflineOutbox.h"

#include "BankSchema.h"
#include "LoginBaseClass.h"
#include "SqliteClass.h"
#include "SqliteData.h"

#include <QDebug>
#include <QMetaObject>

OfflineOutbox::OfflineOutbox(QObject* parent)
    : QObject(parent),
      m_client(new LoginBaseClass(this))
{
    connect(m_client, &LoginBaseClass::sendUserFinish, this, &OfflineOutbox::receiveUserFinish);
    connect(m_client, &LoginBaseClass::sendoffline, this, &OfflineOutbox::receiveOFFLine);
}

OfflineOutbox::~OfflineOutbox()
{
    delete m_current;
    qDeleteAll(m_rows);
}

void OfflineOutbox::install()
{
    SqliteClass::getInstance()->setOutboxSender(new OfflineOutbox);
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
    if (m_busy)
        return;
    SqliteClass* store = SqliteClass::getInstance();
    QList<SqliteData*> rows;
    if (store->selectOfflineRecords(rows) < 0) {
        qDebug() << store->getErrorText();
        qDeleteAll(rows);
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
    SqliteClass* store = SqliteClass::getInstance();
    while (!m_rows.isEmpty()) {
        m_current = m_rows.takeFirst();
        const QString* t = m_current->text;
        int started = -1;
        if (t[2] == BankSchema::kLogFeedback)
            started = m_client->submitFeedBack(t[5], t[7]);
        else if (t[2] == BankSchema::kLogErrorReport)
            started = m_client->reportQuestionError(t[5], t[6].toInt(), t[1].toInt(), t[4]);
        if (started == 0)
            return;   // the reply goes on
        qDebug() << "[Error:]" << "outbox row not sent" << t[0] << store->lastError();
        ++m_kept;
        delete m_current;
        m_current = nullptr;
    }
    finish();
}

void OfflineOutbox::receiveUserFinish(int status, QString msg, QString third)
{
    Q_UNUSED(third)
    if (!m_current)
        return;
    SqliteClass* store = SqliteClass::getInstance();
    if (status == 0) {
        if (store->deleteOfflineRecord(m_current) < 0) {
            qDebug() << store->getErrorText();
            ++m_kept;
        } else {
            ++m_accepted;
        }
    } else {
        qDebug() << "outbox row refused:" << m_current->text[0] << msg;
        ++m_kept;
    }
    delete m_current;
    m_current = nullptr;
    sendNext();
}

void OfflineOutbox::receiveOFFLine()
{
    if (!m_current)
        return;
    // Still offline: this row and the rest wait for the next run.
    m_kept += 1 + m_rows.size();
    delete m_current;
    m_current = nullptr;
    qDeleteAll(m_rows);
    m_rows.clear();
    finish();
}

void OfflineOutbox::finish()
{
    m_busy = false;
    emit sendOutboxDone(m_accepted, m_kept);
}

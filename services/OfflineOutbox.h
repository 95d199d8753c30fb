#pragma once

#include <QList>
#include <QObject>

#include "OfflineOutboxSender.h"
#include "OutboxRow.h"

class LoginBaseClass;
class SqliteClass;

// Sends the feedback ("002") and error reports ("003") that were kept in the
// journal while the web service could not be reached: one request at a
// time through one web client, in the order kept. A row leaves the journal
// only when the service accepted it; a refused row stays and the next one
// goes; a network failure ends the run and every row not yet accepted stays
// for the next run.
class OfflineOutbox : public QObject, public OfflineOutboxSender
{
    Q_OBJECT

public:
    // Reads and deletes the rows of `store`.
    explicit OfflineOutbox(SqliteClass& store, QObject* parent = nullptr);
    ~OfflineOutbox() override;

    // Plugs a new outbox into `store`, which owns it from then on.
    static void install(SqliteClass& store);

    void sendOutbox() override;
    bool isBusy() const;

signals:
    // The run is over: rows accepted, and rows still kept from this run.
    void sendOutboxDone(int accepted, int kept);

private slots:
    void receiveUserFinish(int status, QString msg, QString third);
    void receiveOFFLine();

private:
    void start();
    void sendNext();
    void finish();

    SqliteClass& m_store;
    LoginBaseClass* m_client;
    QList<OutboxRow> m_rows;
    OutboxRow m_current;
    // A request for m_current is under way.
    bool m_sending = false;
    bool m_busy = false;
    int m_accepted = 0;
    int m_kept = 0;
};

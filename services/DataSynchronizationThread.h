#pragma once

#include <QAtomicInt>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QThread>

class QIODevice;
class ReadAndWriteAddDataXML;
class SqliteClass;
class SyncTableData;

// The database side of a record synchronisation, off the GUI thread. Each
// start runs one job: mode 0 applies a downloaded document to the question
// table, mode 1 collects the journal rows after the last one sent, at most
// one bounded document's worth (SyncRequest::kUploadRows and kUploadBytes),
// and builds the upload document: 0, 1 when it has no rows, -1 on a
// failure. The caller keeps the entries alive and untouched until
// sendThreadOver has arrived.
class DataSynchronizationThread : public QThread
{
    Q_OBJECT

public:
    // Reads and writes the journal of `store`.
    explicit DataSynchronizationThread(SqliteClass& store, QObject* parent = nullptr);
    // Stops a running job (between two rows) and waits for it.
    ~DataSynchronizationThread() override;

    void setTableList(const QList<SyncTableData*>& entries);
    void setMode(int mode);
    void setData(const QString& data);
    // The downloaded document, read from its start as the apply job goes
    // (never whole in memory); the caller keeps it until sendThreadOver.
    void setDataDevice(QIODevice* device);
    // When the server made the download's reply (null: it did not say): no
    // downloaded row counts as later.
    void setServerTime(const QDateTime& time);
    QString getText() const;
    // The opening of the bank the run started on (SqliteClass::changeStamp()
    // >> 40): a job that finds the bank opened again since (another
    // subject, a repair, a restore) writes nothing into it and reads
    // nothing of it, and says so. -1: not checked.
    void setBankOpening(qint64 opening);
    static QString bankReopenedText();

    // Asks a running job to stop after the current row and waits for it.
    void stop();

    // After an apply job: rows that could not be written (a failed
    // statement, and every row after a stop); rows of an unknown type are
    // skipped, not counted.
    int failedRows() const;
    // The document's rows of the journal table.
    int downloadedRows() const;
    // The job stopped before the document's end: the disk is full, or the
    // engine rolled a batch back (getText() says why).
    bool stoppedShort() const;
    // The rows were applied, but the review schedule did not take the
    // answers that came (getText() says why).
    bool scheduleMissed() const;

    int collectLocalRecords(QList<SyncTableData*>& entries);

signals:
    void sendPressValueAndText(int value, int maximum, QString text);
    void sendThreadOver(int result, int mode, QString text);

protected:
    void run() override;

private:
    void applyDownload();
    bool bankReopened();

    SqliteClass& m_store;
    ReadAndWriteAddDataXML* m_xml = nullptr;
    QList<SyncTableData*> m_entries;
    int m_mode = -1;
    QByteArray m_data;
    QIODevice* m_device = nullptr;
    QDateTime m_serverTime;
    QString m_text;
    int m_failedRows = 0;
    int m_downloadedRows = 0;
    bool m_stoppedShort = false;
    bool m_scheduleMissed = false;
    QAtomicInt m_stop;
    qint64 m_opening = -1;
};

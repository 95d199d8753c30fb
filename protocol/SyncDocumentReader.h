#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QIODevice;
struct SyncRow;

// Reads a synchronisation document from a device as it goes, never holding
// more than one batch of rows: a download may carry every record of an
// account, hundreds of megabytes. It reads what ReadAndWriteAddDataXML::
// parseSyncXml reads (the same tables, rows, fields and defaults) and fails
// with the same texts.
class SyncDocumentReader
{
public:
    // Takes a batch of rows of the table at `table` (0 for the first
    // "Table") named `name`; false stops the reading.
    using Take = std::function<bool(int table, const QString& name, const QList<SyncRow>& rows)>;

    explicit SyncDocumentReader(QIODevice* device);

    // How userTimer texts become date-times (see ReadAndWriteAddDataXML).
    void setTimerSpec(Qt::TimeSpec spec);

    // Reads the whole document and gives each table's name and row count,
    // in document order: 0, or -1 when it is not a synchronisation document
    // (nothing is kept then). Reads from the device's start.
    int survey(QList<QPair<QString, int>>& tables);
    // Reads it again and hands the rows on in batches of at most `batch`:
    // 0, -1 as above, or 1 when `take` stopped it.
    int read(int batch, const Take& take);

    QString errorText() const;

private:
    int pass(int batch, const Take* take, QList<QPair<QString, int>>* tables);

    QIODevice* m_device;
    Qt::TimeSpec m_timerSpec = Qt::LocalTime;
    QString m_errorText;
};

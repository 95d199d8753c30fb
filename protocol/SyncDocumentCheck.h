#pragma once

#include "SyncRow.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// A stricter reading of a synchronisation document, for a side that keeps
// what it receives: only the document's own elements and attributes, no
// DOCTYPE, at most one attribute per element, and row serials and question
// ids that are plain decimal numbers. The reader itself skips what it does
// not know.
namespace SyncDocumentCheck {

// What a document that may be read carries.
struct Summary
{
    QStringList tables;   // each "Table"'s name, in document order
    qint64 rows = 0;      // rows of all tables
};

// The rows of a document of at most `most` rows, read as the check goes,
// as SyncDocumentReader hands them (every table's, in document order): a
// small document is then read once, not twice. `kept` is false, and
// `rows` empty, for a larger one or one that may not be read.
struct Rows
{
    int most = 0;
    Qt::TimeSpec timerSpec = Qt::LocalTime;   // as SyncDocumentReader::setTimerSpec
    QList<SyncRow> rows;
    bool kept = false;
};

// Empty when the UTF-8 document on `device` may be read; otherwise why not.
// Reads it once from its start, a block at a time, keeping no more of it
// than the element at hand (and `rows`, given); an XML declaration is
// passed over, as SyncDocumentReader passes it.
QString fault(QIODevice* device, Summary* summary = nullptr, Rows* rows = nullptr);
// The same for a document in memory.
QString fault(const QByteArray& utf8, Summary* summary = nullptr);

} // namespace SyncDocumentCheck

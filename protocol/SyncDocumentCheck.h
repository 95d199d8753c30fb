#pragma once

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

// Empty when the UTF-8 document on `device` may be read; otherwise why not.
// Reads it once from its start, a block at a time, keeping no more of it
// than the element at hand; an XML declaration is passed over, as
// SyncDocumentReader passes it.
QString fault(QIODevice* device, Summary* summary = nullptr);
// The same for a document in memory.
QString fault(const QByteArray& utf8, Summary* summary = nullptr);

} // namespace SyncDocumentCheck

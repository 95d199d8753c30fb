#pragma once

#include <QString>

// A stricter reading of a synchronisation document, for a side that keeps
// what it receives: only the document's own elements and attributes, no
// DOCTYPE, at most one attribute per element, and row serials and question
// ids that are plain decimal numbers. The reader itself skips what it does
// not know.
namespace SyncDocumentCheck {

// Empty when the document may be read; otherwise why not.
QString fault(const QString& text);

} // namespace SyncDocumentCheck

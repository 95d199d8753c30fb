#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct SyncRow;

// The synchronisation document of one table, written a page of rows at a
// time so that a long one never stands whole in memory: the pages, then
// end(), give the UTF-8 text of ReadAndWriteAddDataXML::buildSyncXml of
// all the rows at once, byte for byte.
class SyncXmlPager
{
public:
    explicit SyncXmlPager(const QString& tableName);

    // The rows as they stand inside their table; the first page that has
    // rows also carries the document's head.
    QByteArray page(const QList<SyncRow>& rows);
    // What follows the last page; after no rows at all, the whole document
    // of the empty table.
    QByteArray end();

private:
    QString m_tableName;
    QByteArray m_tail;
    bool m_started = false;
};

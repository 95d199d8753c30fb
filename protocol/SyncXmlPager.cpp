#include "SyncXmlPager.h"

#include "ReadAndWriteAddDataXML.h"
#include "SyncTableData.h"

#include <QDomDocument>

namespace {

// The whole document of `rows` through the one writer of the format.
QString documentOf(const QString& tableName, const QList<SyncRow>& rows)
{
    SyncTableData entry;
    entry.tableName = tableName;
    entry.rows = rows;
    QDomDocument document;
    ReadAndWriteAddDataXML().writeSyncXml(document, {&entry});
    return document.toString(1);
}

} // namespace

SyncXmlPager::SyncXmlPager(const QString& tableName) : m_tableName(tableName) {}

QByteArray SyncXmlPager::page(const QList<SyncRow>& rows)
{
    if (rows.isEmpty())
        return QByteArray();
    // Texts and attributes are escaped: the first row's tag and the table's
    // closing tag are found nowhere else.
    const QString whole = documentOf(m_tableName, rows);
    const int first = whole.lastIndexOf(QLatin1Char('\n'), whole.indexOf(QLatin1String("<TableDataList"))) + 1;
    const int last = whole.lastIndexOf(QLatin1Char('\n'), whole.lastIndexOf(QLatin1String("</Table>"))) + 1;
    QByteArray out;
    if (!m_started) {
        out = whole.left(first).toUtf8();
        m_tail = whole.mid(last).toUtf8();
        m_started = true;
    }
    out += whole.midRef(first, last - first).toUtf8();
    return out;
}

QByteArray SyncXmlPager::end()
{
    if (!m_started)
        return documentOf(m_tableName, {}).toUtf8();
    return m_tail;
}

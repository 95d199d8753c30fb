/*
 * Streams a synchronisation document from a seekable device through one parsing routine, pass(),
 * that serves both public calls. survey() runs it without a receiver and only counts the rows of
 * each table; read() runs it with one, gathering rows and handing them over in batches. Each run
 * goes back to the device's start, so either call can be repeated or made alone. A failed run
 * returns -1 and leaves its reason in m_errorText, which a later success does not clear.
 */
#include "SyncDocumentReader.h"

#include "ReadAndWriteAddDataXML.h"
#include "SyncRow.h"

#include <QDebug>
#include <QIODevice>
#include <QLoggingCategory>
#include <QXmlStreamReader>

namespace {

// The document reader's category: a server can turn these lines off.
Q_LOGGING_CATEGORY(lcSyncDocumentStream, "kestrova.sync.document")

// A batch also ends at this many characters: rows may carry long notes.
const int kBatchCharacters = 4 * 1024 * 1024;

// Counts UTF-16 units, not bytes; the row's time is left out.
int characters(const SyncRow& row)
{
    return row.serial.size() + row.questionId.size() + row.type.size() + row.status.size() + row.answer.size()
           + row.note.size() + row.favourite.size();
}

} // namespace

SyncDocumentReader::SyncDocumentReader(QIODevice* device) : m_device(device) {}

void SyncDocumentReader::setTimerSpec(Qt::TimeSpec spec)
{
    m_timerSpec = spec;
}

QString SyncDocumentReader::errorText() const
{
    return m_errorText;
}

int SyncDocumentReader::survey(QList<QPair<QString, int>>& tables)
{
    // Gathered aside, so a document that fails halfway leaves the caller's list untouched.
    QList<QPair<QString, int>> found;
    const int result = pass(0, nullptr, &found);
    if (result != 0)
        return result;
    tables = found;
    // Its size and record count, never its text: it carries answers and notes.
    int records = 0;
    for (const auto& table : qAsConst(found))
        records += table.second;
    qCDebug(lcSyncDocumentStream).noquote()
        << QStringLiteral("sync document received: %1 bytes, %2 records").arg(m_device->size()).arg(records);
    return 0;
}

int SyncDocumentReader::read(int batch, const Take& take)
{
    return pass(qMax(1, batch), &take, nullptr);
}

int SyncDocumentReader::pass(int batch, const Take* take, QList<QPair<QString, int>>* tables)
{
    // An empty device ends here, and so does a sequential one, which cannot seek.
    if (!m_device || !m_device->isOpen() || !m_device->seek(0) || m_device->atEnd()) {
        m_errorText = QStringLiteral("xml file name is empty");
        return -1;
    }
    // The text is UTF-8 whatever its declaration says, as the program has
    // always read it: the declaration is passed over, so the reader takes
    // the default.
    const QByteArray head = m_device->peek(512);
    // Offsets are in bytes. After a byte order mark, <?xml version="1.0"?> has its "?>" at 22, so
    // parsing starts at 24. A declaration that does not close within the 512 bytes peeked at is
    // left to the parser.
    int start = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (head.mid(start, 6) == "<?xml " && head.indexOf("?>", start) > 0)
        start = head.indexOf("?>", start) + 2;
    m_device->seek(start);
    QXmlStreamReader xml(m_device);
    xml.setNamespaceProcessing(false);
    QList<SyncRow> rows;
    int rowCharacters = 0;
    bool stopped = false;
    // Called only when `take` is given. An empty batch is not passed on, so a table without rows
    // never reaches the receiver.
    const auto hand = [&](int table, const QString& name) {
        if (!rows.isEmpty() && !stopped && !(*take)(table, name, rows))
            stopped = true;
        rows.clear();
        rowCharacters = 0;
    };

    // Up to the document element; entities of a DOCTYPE are never expanded.
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
        if (xml.tokenType() == QXmlStreamReader::DTD) {
            m_errorText = QStringLiteral("Parse error: a document with a DOCTYPE is not read");
            return -1;
        }
    }
    // A wrong root element is reported only after the rest has been parsed, so a syntax error
    // takes precedence.
    const bool isRoot = xml.tokenType() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("root");
    int table = -1;
    while (isRoot && !stopped && xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Table")) {
            xml.skipCurrentElement();
            continue;
        }
        // Elements with other names take no number, but an empty "Table" does.
        ++table;
        const QString name = xml.attributes().value(QLatin1String("Table_Name")).toString();
        int count = 0;
        while (!stopped && xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("TableDataList")) {
                xml.skipCurrentElement();
                continue;
            }
            SyncRow row;
            row.serial = xml.attributes().value(QLatin1String("id")).toString();
            while (xml.readNextStartElement()) {
                const QString tag = xml.name().toString();
                ReadAndWriteAddDataXML::setRowField(row, tag, xml.readElementText(QXmlStreamReader::IncludeChildElements),
                                                    m_timerSpec);
            }
            ++count;
            // A row cut short by an error is not handed on. Batches handed over before it are
            // already with the receiver, which must allow for a -1 after them.
            if (!take || xml.hasError())
                continue;
            rows << row;
            rowCharacters += characters(row);
            // With a batch of 500, a table of 1200 short rows goes out as 500, 500 and, after the
            // loop, 200. The row that crosses the character limit is still included.
            if (rows.size() >= batch || rowCharacters >= kBatchCharacters)
                hand(table, name);
        }
        if (take && !xml.hasError())
            hand(table, name);
        if (tables)
            *tables << qMakePair(name, count);
    }
    // The remainder is not parsed, so 1 does not say that the document is well-formed.
    if (stopped)
        return 1;
    // The rest of the document must be well-formed too.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError()) {
        m_errorText = QStringLiteral("Parse error at line %1, column %2: %3")
                          .arg(xml.lineNumber())
                          .arg(xml.columnNumber())
                          .arg(xml.errorString());
        return -1;
    }
    if (!isRoot) {
        m_errorText = QStringLiteral("Not a root file");
        return -1;
    }
    return 0;
}

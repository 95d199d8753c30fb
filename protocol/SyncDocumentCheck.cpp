#include "SyncDocumentCheck.h"

#include "ReadAndWriteAddDataXML.h"

#include <QBuffer>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// The reader compares each attribute of an element with every one before
// it: many attributes on one element cost the square of their number. No
// element of the document carries more than one, so the bytes are scanned
// on their way to the reader, and a tag with more ends the reading before
// the reader parses that tag.
class TagScan : public QIODevice
{
public:
    explicit TagScan(QIODevice* source) : m_source(source) {}

    bool manyAttributes() const { return m_many; }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return m_many ? 0 : m_source->bytesAvailable() + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        if (m_many)
            return -1;
        const qint64 got = m_source->read(data, size);
        if (got <= 0)
            return got;
        for (qint64 i = 0; i < got; ++i) {
            if (scan(data[i])) {
                m_many = true;
                return -1;
            }
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // True at the second attribute of one tag.
    bool scan(char c)
    {
        if (m_afterOpen) {
            m_afterOpen = false;
            // A name starts with a letter or '_' (a byte of a multi-byte
            // character counts as one).
            const uchar u = uchar(c);
            m_inTag = u >= 0x80 || u == '_' || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
            m_attributes = 0;
            m_quote = 0;
            if (m_inTag)
                return false;
        }
        if (!m_inTag) {
            m_afterOpen = c == '<';
            return false;
        }
        if (m_quote) {
            if (c == m_quote)
                m_quote = 0;
        } else if (c == '"' || c == '\'') {
            m_quote = c;
        } else if (c == '=') {
            return ++m_attributes > 1;
        } else if (c == '>') {
            m_inTag = false;
        }
        return false;
    }

    QIODevice* m_source;
    bool m_afterOpen = false;
    bool m_inTag = false;
    char m_quote = 0;
    int m_attributes = 0;
    bool m_many = false;
};

// A row serial or question id as the program writes it: decimal digits,
// perhaps a minus, no plus, blanks or leading zeros, within a 64-bit
// number. Anything else one store kept and the other refused, or read as
// another id.
bool plainNumber(const QStringRef& text)
{
    const int from = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const int digits = text.size() - from;
    if (digits < 1 || digits > 19 || (text.at(from) == QLatin1Char('0') && (digits > 1 || from == 1)))
        return false;
    for (int i = from; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    }
    bool fits = false;
    text.toLongLong(&fits);
    return fits;
}

bool plainNumber(const QString& text)
{
    return plainNumber(QStringRef(&text));
}

// Where the document proper starts: after a byte-order mark and an XML
// declaration, whose encoding the program never meant (it writes UTF-8).
qint64 documentStart(QIODevice* device)
{
    const QByteArray head = device->peek(512);
    qint64 start = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (head.mid(int(start), 6) == "<?xml " && head.indexOf("?>", int(start)) > 0)
        start = head.indexOf("?>", int(start)) + 2;
    return start;
}

} // namespace

namespace SyncDocumentCheck {

namespace {

QString checked(QIODevice* device, Summary* summary, Rows* rows)
{
    static const QSet<QString> fields{QStringLiteral("queId"),      QStringLiteral("type"),      QStringLiteral("userStatus"),
                                      QStringLiteral("userAnswer"), QStringLiteral("userTimer"), QStringLiteral("userNote"),
                                      QStringLiteral("userFav")};
    Summary found;
    if (rows) {
        rows->rows.clear();
        rows->kept = false;
    }
    // Rows are kept while the document has no more than `most`.
    bool keeping = rows && rows->most > 0;
    SyncRow row;
    QString field;        // the field whose text is being gathered; empty between fields
    QString fieldText;
    const auto keep = [&](const QString& name, const QString& text) {
        if (keeping)
            ReadAndWriteAddDataXML::setRowField(row, name, text, rows->timerSpec);
    };
    if (!device || !device->isOpen() || !device->seek(0))
        return QStringLiteral("empty document");
    device->seek(documentStart(device));
    TagScan scan(device);
    scan.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&scan);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    bool rooted = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return QStringLiteral("a DOCTYPE");
        case QXmlStreamReader::EntityReference:
            return QStringLiteral("an entity reference");
        case QXmlStreamReader::StartElement: {
            const QStringRef name = reader.name();
            const QXmlStreamAttributes attributes = reader.attributes();
            ++depth;
            if (depth == 1) {
                if (name != QLatin1String("root") || rooted || !attributes.isEmpty())
                    return QStringLiteral("not a synchronisation document");
                rooted = true;
            } else if (depth == 2) {
                if (name != QLatin1String("Table") || attributes.size() != 1 ||
                    attributes.first().name() != QLatin1String("Table_Name"))
                    return QStringLiteral("unknown table element %1").arg(name);
                found.tables << attributes.first().value().toString();
            } else if (depth == 3) {
                if (name != QLatin1String("TableDataList") || attributes.size() != 1 ||
                    attributes.first().name() != QLatin1String("id"))
                    return QStringLiteral("unknown row element %1").arg(name);
                if (!plainNumber(attributes.first().value()))
                    return QStringLiteral("a row id that is not a number");
                ++found.rows;
                if (keeping && found.rows > rows->most) {
                    keeping = false;
                    rows->rows.clear();
                }
                if (keeping) {
                    row = SyncRow();
                    row.serial = attributes.first().value().toString();
                }
            } else if (depth == 4) {
                if (!fields.contains(name.toString()) || !attributes.isEmpty())
                    return QStringLiteral("unknown field %1").arg(name);
                if (name == QLatin1String("type")) {
                    // A question type is a short code ("001"); the server
                    // keeps 16 characters.
                    const QString type = reader.readElementText();
                    --depth;
                    if (type.size() > 16)
                        return QStringLiteral("a type longer than 16 characters");
                    keep(name.toString(), type);
                } else if (name == QLatin1String("queId")) {
                    const QString id = reader.readElementText();
                    --depth;
                    if (!plainNumber(id))
                        return QStringLiteral("a question id that is not a number");
                    // The program sends its banks' question ids, never
                    // below zero.
                    if (id.startsWith(QLatin1Char('-')))
                        return QStringLiteral("a negative question id");
                    keep(name.toString(), id);
                } else if (keeping) {
                    field = name.toString();
                    fieldText.clear();
                }
            } else {
                return QStringLiteral("an element inside a field");
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (depth == 4 && !field.isEmpty()) {
                keep(field, fieldText);
                field.clear();
            } else if (depth == 3 && keeping) {
                rows->rows << row;
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth < 4 && !reader.isWhitespace())
                return QStringLiteral("text outside a field");
            // CDATA too; comments and instructions between are passed
            // over, as the reader's element text passes them.
            if (depth == 4 && !field.isEmpty())
                fieldText += reader.text();
            break;
        default:
            break;
        }
    }
    if (scan.manyAttributes())
        return QStringLiteral("an element with more than one attribute");
    if (reader.hasError())
        return QStringLiteral("malformed at line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
    if (!rooted)
        return QStringLiteral("empty document");
    if (summary)
        *summary = found;
    if (keeping)
        rows->kept = true;
    return QString();
}

} // namespace

QString fault(QIODevice* device, Summary* summary, Rows* rows)
{
    const QString why = checked(device, summary, rows);
    if (!why.isEmpty() && rows) {
        rows->rows.clear();
        rows->kept = false;
    }
    return why;
}

QString fault(const QByteArray& utf8, Summary* summary)
{
    QByteArray text = utf8;
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    return fault(&buffer, summary);
}

} // namespace SyncDocumentCheck

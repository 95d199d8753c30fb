/*
 * Converts journal rows to and from the synchronisation XML, and the AddData list to and from an
 * XML file, by way of QDomDocument trees. buildSyncXml keeps its text in m_xmlData, where
 * getXmlData fetches it, so the build has to come first. parseSyncXml turns a DOCTYPE away before
 * any tree exists, checks the root and passes each field to setRowField. A later success does not
 * clear m_errorText, so only the returned 0 or -1 tells whether a call succeeded.
 */
#include "ReadAndWriteAddDataXML.h"

#include <cstdio>

#include "SyncTableData.h"

#include <QDebug>
#include <QDomDocument>
#include <QLocale>
#include <QLoggingCategory>
#include <QFile>
#include <QTextStream>
#include <QXmlStreamReader>

// The milliseconds follow a colon, not a dot, as in "2024-03-05 14:07:09:012". The shape in
// timerFromText and the format string in timerText spell out the same layout, so the three have to
// change together.
const char* const ReadAndWriteAddDataXML::kTimeFormat = "yyyy-MM-dd hh:mm:ss:zzz";

namespace {

const char kEmptyName[] = "xml file name is empty";
const char kNotRoot[] = "Not a root file";
const char kOpenError[] = "open xml file error";

// Answers and notes travel without these four characters.
QString cleaned(QString text)
{
    // Dropped, not escaped, so the reader cannot bring them back: "a<b" is sent as "ab".
    text.remove(QLatin1Char('<'));
    text.remove(QLatin1Char('>'));
    text.remove(QLatin1Char('&'));
    text.remove(QLatin1Char('$'));
    return text;
}

// Its own category, so that a server, which moves many documents, can turn
// these lines off while the program keeps them in its log.
Q_LOGGING_CATEGORY(lcSyncDocument, "kestrova.sync.document")

// The document carries the user's answers and notes: both directions log
// its size and record count only, never its text.
void logDocument(const char* direction, const QString& text, int records)
{
    // The macro evaluates what is streamed into it only while the category's debug output is on,
    // so a disabled category also saves the formatting.
    qCDebug(lcSyncDocument).noquote() << QStringLiteral("sync document %1: %2 characters, %3 records")
                              .arg(QLatin1String(direction))
                              .arg(text.size())
                              .arg(records);
}

// Counts from index `from`, so that a parse that appends to a filled list reports its own rows
// only: with 2 entries before and 3 added, indices 2 to 4 are summed.
int recordCount(const QList<SyncTableData*>& entries, int from = 0)
{
    int count = 0;
    for (int i = from; i < entries.size(); ++i)
        count += entries.at(i)->rows.size();
    return count;
}

// Entities declared in a DOCTYPE would expand into the fields: a document
// with one is not read at all.
bool hasDoctype(const QString& text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return true;
        // A DOCTYPE can only stand before the root element, so the first start tag settles the
        // question and the rest of the text is not scanned.
        case QXmlStreamReader::StartElement:
            return false;
        case QXmlStreamReader::Invalid:
            // A declaration this reader gives up on is still a DOCTYPE.
            return text.contains(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive);
        default:
            break;
        }
    }
    return false;
}

// Has to run before the root is appended, as an XML declaration counts only at the very start of a
// document. writeAddDataFile's save also takes its encoding from this node.
void appendInstruction(QDomDocument& document)
{
    document.appendChild(
        document.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
}

} // namespace

// The AddData element and attribute names are members so that writeAddDataXml and readAddDataItems
// share one spelling; changing one here makes existing files lose that value when read.
ReadAndWriteAddDataXML::ReadAndWriteAddDataXML(QObject* parent)
    : QObject(parent),
      m_addDataTag(QStringLiteral("AddData")),
      m_isUrl(QStringLiteral("IsUrl")),
      m_id(QStringLiteral("Id")),
      m_urlPath(QStringLiteral("UrlPath")),
      m_addIconPath(QStringLiteral("AddIconPath")),
      m_addName(QStringLiteral("AddName")),
      m_addLoadPath(QStringLiteral("AddLoadPath")),
      m_addType(QStringLiteral("AddType"))
{
}

int ReadAndWriteAddDataXML::buildSyncXml(const QString& fileName, const QList<SyncTableData*>& entries)
{
    // Checked before anything is built, so a -1 leaves the text of the previous build in
    // m_xmlData.
    if (fileName.isEmpty()) {
        m_errorText = QLatin1String(kEmptyName);
        return -1;
    }
    QDomDocument document;
    // Without entries the tree stays empty, and so does the kept text: no declaration and no root.
    // parseSyncXml answers such a text with -1.
    if (!entries.isEmpty())
        writeSyncXml(document, entries);
    m_xmlData = document.toString(1);
    // Logged when it is sent, not here: a document may be made again smaller,
    // or not sent at all.
    return 0;
}

void ReadAndWriteAddDataXML::writeSyncXml(QDomDocument& document, const QList<SyncTableData*>& entries)
{
    appendInstruction(document);
    QDomElement root = document.createElement(QStringLiteral("root"));
    document.appendChild(root);
    // An entry without rows still gets its Table element, so its name reaches the other side.
    for (const SyncTableData* entry : entries) {
        QDomElement table = document.createElement(QStringLiteral("Table"));
        table.setAttribute(QStringLiteral("Table_Name"), entry->tableName);
        root.appendChild(table);
        for (const SyncRow& row : entry->rows) {
            QDomElement list = document.createElement(QStringLiteral("TableDataList"));
            list.setAttribute(QStringLiteral("id"), row.serial);
            appendTextElement(document, list, QStringLiteral("queId"), row.questionId);
            appendTextElement(document, list, QStringLiteral("type"), row.type);
            appendTextElement(document, list, QStringLiteral("userStatus"), row.status);
            // Only the answer and the note lose characters; in the other fields QDom escapes
            // markup when the tree becomes text.
            appendTextElement(document, list, QStringLiteral("userAnswer"), cleaned(row.answer));
            // An invalid time travels as an empty element, which timerFromText turns back into an
            // invalid time.
            appendTextElement(document, list, QStringLiteral("userTimer"),
                              row.time.isValid() ? timerText(row.time) : QString());
            appendTextElement(document, list, QStringLiteral("userNote"), cleaned(row.note));
            appendTextElement(document, list, QStringLiteral("userFav"), row.favourite);
            table.appendChild(list);
        }
    }
}

void ReadAndWriteAddDataXML::appendTextElement(QDomDocument& document, QDomElement& parent, const QString& tag,
                                               const QString& text)
{
    // Nodes are made by the document they will belong to. QDomElement is a handle to a shared
    // node, so appending through `parent` changes the caller's tree and not a copy.
    QDomElement element = document.createElement(tag);
    element.appendChild(document.createTextNode(text));
    parent.appendChild(element);
}

QString ReadAndWriteAddDataXML::getXmlData() const
{
    return m_xmlData;
}

int ReadAndWriteAddDataXML::parseSyncXml(const QString& text, QList<SyncTableData*>& entries)
{
    if (text.isEmpty()) {
        m_errorText = QLatin1String(kEmptyName);
        return -1;
    }
    // Has to come before setContent, which is where declared entities would be expanded.
    if (hasDoctype(text)) {
        logDocument("received", text, 0);
        m_errorText = QStringLiteral("Parse error: a document with a DOCTYPE is not read");
        return -1;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // The `false` turns namespace processing off, so tag names are compared as written, with any
    // prefix included.
    if (!document.setContent(text, false, &message, &line, &column)) {
        logDocument("received", text, 0);
        m_errorText = QStringLiteral("Parse error at line %1, column %2: %3").arg(line).arg(column).arg(message);
        return -1;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("root")) {
        logDocument("received", text, 0);
        m_errorText = QLatin1String(kNotRoot);
        return -1;
    }
    const int before = entries.size();
    // The list is touched only here, after the last check that can fail; that is what keeps it
    // unchanged on -1.
    readSyncTables(root, entries);
    logDocument("received", text, recordCount(entries, before));
    return 0;
}

void ReadAndWriteAddDataXML::readSyncTables(const QDomElement& root, QList<SyncTableData*>& entries)
{
    for (QDomElement table = root.firstChildElement(QStringLiteral("Table")); !table.isNull();
         table = table.nextSiblingElement(QStringLiteral("Table"))) {
        // The raw pointer goes into the caller's list, and nothing in this class deletes it
        // afterwards.
        auto* entry = new SyncTableData;
        entry->tableName = table.attribute(QStringLiteral("Table_Name"));
        // Elements with other names are stepped over. A table without rows still yields an entry
        // with an empty row list.
        for (QDomElement list = table.firstChildElement(QStringLiteral("TableDataList")); !list.isNull();
             list = list.nextSiblingElement(QStringLiteral("TableDataList"))) {
            // A new row for each element, so a field missing from one row keeps its default and
            // does not inherit the previous row's value.
            SyncRow row;
            row.serial = list.attribute(QStringLiteral("id"));
            // Fields may come in any order; if a tag occurs twice in a row, the later one
            // overwrites the earlier.
            for (QDomElement field = list.firstChildElement(); !field.isNull(); field = field.nextSiblingElement()) {
                setRowField(row, field.tagName(), field.text(), m_timerSpec);
            }
            entry->rows << row;
        }
        entries << entry;
    }
}

void ReadAndWriteAddDataXML::setRowField(SyncRow& row, const QString& tag, const QString& value, Qt::TimeSpec spec)
{
    // An empty userStatus or userFav is stored as "0", while an absent one leaves the row's value
    // as it was. Tags are compared case-sensitively.
    if (tag == QLatin1String("queId"))
        row.questionId = value;
    else if (tag == QLatin1String("type"))
        row.type = value;
    else if (tag == QLatin1String("userStatus"))
        row.status = value.isEmpty() ? QStringLiteral("0") : value;
    else if (tag == QLatin1String("userAnswer"))
        row.answer = value;
    else if (tag == QLatin1String("userTimer"))
        row.time = timerFromText(value, spec);
    else if (tag == QLatin1String("userNote"))
        row.note = value;
    else if (tag == QLatin1String("userFav"))
        row.favourite = value.isEmpty() ? QStringLiteral("0") : value;
}

void ReadAndWriteAddDataXML::setTimerSpec(Qt::TimeSpec spec)
{
    // Takes effect for documents parsed from now on; rows already read keep the times they have.
    m_timerSpec = spec;
}

QDateTime ReadAndWriteAddDataXML::timerFromText(const QString& text, Qt::TimeSpec spec)
{
    // Local time goes through QLocale's parser; every other spec takes the digit-by-digit path
    // below.
    if (spec == Qt::LocalTime)
        return QLocale::c().toDateTime(text, QLatin1String(kTimeFormat));
    // The one shape kTimeFormat accepts, digit by digit.
    static const char shape[] = "dddd-dd-dd dd:dd:dd:ddd";
    // sizeof counts the closing zero byte, so the length asked for is 24 - 1 = 23.
    if (text.size() != int(sizeof shape) - 1)
        return QDateTime();
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A 'd' in the shape demands an ASCII digit, and any other character must match itself.
        // QChar::isDigit would also let in the digits of other scripts.
        if (shape[i] == 'd' ? !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) : c != QLatin1Char(shape[i]))
            return QDateTime();
    }
    // The shape check has fixed every offset: "2024-03-05 14:07:09:012" gives 2024, 3 and 5 from
    // positions 0, 5 and 8, then 14, 7, 9 and 12 from 11, 14, 17 and 20. toInt sees digits only.
    const auto number = [&text](int from, int length) { return text.midRef(from, length).toInt(); };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
    // The shape alone lets "2023-02-30" or an hour of 25 through; the calendar and the clock are
    // checked here.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, spec);
}

QString ReadAndWriteAddDataXML::timerText(const QDateTime& time)
{
    const QDate date = time.date();
    // Between these years each part has a fixed width, so the text is 23 characters long and fits
    // the buffer below with its closing zero. Other years are left to QLocale, and so is an
    // invalid time, whose date has the year 0.
    if (date.year() < 1000 || date.year() > 9999)
        return QLocale::c().toString(time, QLatin1String(kTimeFormat));
    const QTime clock = time.time();
    char text[32];
    const int size = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d:%03d", date.year(), date.month(),
                                   date.day(), clock.hour(), clock.minute(), clock.second(), clock.msec());
    return QString::fromLatin1(text, size);
}

QString ReadAndWriteAddDataXML::getErrorText() const
{
    return m_errorText;
}

QString ReadAndWriteAddDataXML::getSpareText() const
{
    return m_spareText;
}

void ReadAndWriteAddDataXML::setSpareText(const QString& text)
{
    m_spareText = text;
}

int ReadAndWriteAddDataXML::writeAddDataFile(const QString& fileName, const QList<AddDataItem>& items)
{
    if (fileName.isEmpty()) {
        m_errorText = QLatin1String(kEmptyName);
        return -1;
    }
    // A failed removal is only logged, since the open below truncates whatever is still there.
    if (QFile::exists(fileName) && !QFile::remove(fileName))
        qDebug() << QStringLiteral("delete [%1] xml fail ").arg(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Text)) {
        m_errorText = QLatin1String(kOpenError);
        return -1;
    }
    QDomDocument document;
    writeAddDataXml(document, items);
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    // The encoding is taken from the declaration that appendInstruction put into the tree, UTF-8,
    // which agrees with the stream's codec.
    document.save(stream, 4, QDomNode::EncodingFromDocument);
    // The stream buffers its output; without the flush, a write that fails would not show in
    // file.error() yet.
    stream.flush();
    return file.error() == QFile::NoError ? 0 : -1;
}

int ReadAndWriteAddDataXML::readAddDataFile(const QString& fileName, QList<AddDataItem>& items)
{
    if (fileName.isEmpty()) {
        m_errorText = QLatin1String(kEmptyName);
        return -1;
    }
    QFile file(fileName);
    if (!file.exists()) {
        m_errorText = QLatin1String(kNotRoot);
        return -1;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_errorText = QLatin1String(kOpenError);
        return -1;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(&file, false, &message, &line, &column)) {
        m_errorText = QStringLiteral("Parse error at line %1, column %2: %3").arg(line).arg(column).arg(message);
        return -1;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("root")) {
        m_errorText = QLatin1String(kNotRoot);
        return -1;
    }
    // Items are added behind those the list already holds, and only after the root was accepted,
    // so a -1 leaves the list alone.
    readAddDataItems(root, items);
    return 0;
}

void ReadAndWriteAddDataXML::writeAddDataXml(QDomDocument& document, const QList<AddDataItem>& items)
{
    appendInstruction(document);
    QDomElement root = document.createElement(QStringLiteral("root"));
    document.appendChild(root);
    for (const AddDataItem& item : items) {
        QDomElement element = document.createElement(m_addDataTag);
        element.setAttribute(m_isUrl, item.isUrl ? QStringLiteral("1") : QStringLiteral("0"));
        element.setAttribute(m_id, QString::number(item.id));
        element.setAttribute(m_urlPath, item.urlPath);
        element.setAttribute(m_addIconPath, item.addIconPath);
        element.setAttribute(m_addName, item.addName);
        element.setAttribute(m_addLoadPath, item.addLoadPath);
        element.setAttribute(m_addType, QString::number(item.addType));
        root.appendChild(element);
    }
}

void ReadAndWriteAddDataXML::readAddDataItems(const QDomElement& root, QList<AddDataItem>& items)
{
    for (QDomElement element = root.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        qDebug() << "tagName:" << element.tagName();
        // Foreign elements are passed over and do not fail the file.
        if (element.tagName() != m_addDataTag)
            continue;
        AddDataItem item;
        // Only "1" counts as true; a missing attribute or the word "true" reads as false. The two
        // numbers below become 0 when missing or not numeric.
        item.isUrl = element.attribute(m_isUrl) == QLatin1String("1");
        item.id = element.attribute(m_id).toInt();
        item.addType = element.attribute(m_addType).toInt();
        item.urlPath = element.attribute(m_urlPath);
        item.addIconPath = element.attribute(m_addIconPath);
        item.addName = element.attribute(m_addName);
        item.addLoadPath = element.attribute(m_addLoadPath);
        items << item;
    }
}

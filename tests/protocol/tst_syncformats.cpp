/*
 * Checks the texts that carry synced rows and compares each way of handling them with another or
 * with a literal text. The XML document is built whole and in pages, parsed whole, read from a
 * stream and run through a check that keeps the rows. Rows are made by row() and entry() and
 * turned back into plain text by describe(), so one comparison covers all fields at once. The
 * stream tests take over the data rows of the parse tests, so a case added there runs through both
 * readers. The rest covers the add-data file, the JSON list of sync times, the reply to an upload
 * and the timer text. Entries are raw pointers, and the tests delete them.
 */
#include "ReadAndWriteAddDataXML.h"
#include "ReadJsonAndWriteJson.h"
#include "SyncDocumentCheck.h"
#include "SyncDocumentReader.h"
#include "SyncRow.h"
#include "SyncTableData.h"
#include "SyncXmlPager.h"
#include "TempProgramFolder.h"
#include "UploadReply.h"

#include <QBuffer>
#include <QtTest>

namespace {

// The texts in document order: serial, queId, type, status, answer, note, favourite.
SyncRow row(const QStringList& texts, const QDateTime& time = QDateTime())
{
    SyncRow r;
    // The order here is also the column order of describe(), so {"7", "12", "001", "3"} means
    // serial 7, question 12, type 001, status 3. The two lists have to change together, or the
    // expected texts no longer line up.
    QString* fields[] = {&r.serial, &r.questionId, &r.type, &r.status, &r.answer, &r.note, &r.favourite};
    // Ends with the shorter of the two, the given texts or the seven fields. A short list leaves
    // the later fields as SyncRow constructs them.
    for (int i = 0; i < texts.size() && i < 7; ++i)
        *fields[i] = texts.at(i);
    // The default argument is an invalid QDateTime. describe() prints it as <invalid>, and the
    // built document holds an empty userTimer for it.
    r.time = time;
    return r;
}

// The caller owns the new entry. id and sysTime stay as constructed, which the expected texts show
// as "id=0 time=".
SyncTableData* entry(const QString& name, QList<SyncRow> rows = {})
{
    auto* e = new SyncTableData;
    e->tableName = name;
    e->rows = rows;
    return e;
}

// One line per entry and row: "table" / "  [0]|[1]|...|[6]|time".
QString describe(const QList<SyncTableData*>& entries)
{
    QStringList out;
    for (const SyncTableData* e : entries) {
        // An entry without a name or a sysTime still prints its line, so a nameless table shows up
        // as " id=0 time=".
        out << QStringLiteral("%1 id=%2 time=%3").arg(e->tableName).arg(e->id).arg(e->sysTime);
        for (const SyncRow& r : e->rows) {
            QStringList t;
            // Qt treats a null string and an empty one as equal, so a plain comparison would hide
            // which of them a reader left behind. Null is therefore spelled out: a missing element
            // gives <null>, an empty note gives nothing between the bars.
            for (const QString& text : {r.serial, r.questionId, r.type, r.status, r.answer, r.note, r.favourite})
                t << (text.isNull() ? QStringLiteral("<null>") : text);
            // An invalid time would format as an empty text, so it gets a marker of its own. Valid
            // times print with milliseconds, so a lost 045 is noticed.
            t << (r.time.isValid() ? r.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"))
                                   : QStringLiteral("<invalid>"));
            out << QStringLiteral("  ") + t.join(QLatin1Char('|'));
        }
    }
    // No line break follows the last line, and an empty list gives an empty text. readTimes()
    // relies on the latter for its cases without entries.
    return out.join(QLatin1Char('\n'));
}

// The 45 milliseconds have to appear as 045, which shows whether the zero padding is kept. No time
// spec is given, so this is local time.
const QDateTime kTime(QDate(2024, 3, 5), QTime(7, 8, 9, 45));

} // namespace

// Qt Test runs the private slots as tests and first calls the slot of the same name with _data
// added, if there is one, to fill the rows. A test declared outside this section would not run.
class TstSyncFormats : public QObject
{
    Q_OBJECT

private slots:
    void buildDocument_data();
    void buildDocument();
    void buildNeedsName();
    void pagesMakeTheWholeDocument_data();
    void pagesMakeTheWholeDocument();
    void parseDocument_data();
    void parseDocument();
    void parseFailures_data();
    void parseFailures();
    void roundTrip();
    void streamReadsTheSame_data();
    void streamReadsTheSame();
    void streamFailsTheSame_data();
    void streamFailsTheSame();
    void streamInBatches();
    void checkKeepsWhatTheReaderReads_data();
    void checkKeepsWhatTheReaderReads();
    void addDataFile();

    void readTimes_data();
    void readTimes();
    void writeTimes();
    void submitReply_data();
    void submitReply();
    void serverTimers_data();
    void serverTimers();
    void timerTexts_data();
    void timerTexts();

};

// shape picks the input that buildDocument() makes: 0 is an empty list, 1 a table without rows, 2
// a table with two rows. The expected text is the whole document, so the element order, the indent
// of one space a level and the last line break are fixed too.
void TstSyncFormats::buildDocument_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("expected");

    // With no entries the build still succeeds, but the text is empty: no declaration and no root.
    QTest::newRow("empty list") << 0 << QString();
    QTest::newRow("table without rows") << 1
        << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n <Table Table_Name=\"tQueLog\"/>\n</root>\n");
    // Answer and note are stripped, ids are escaped. The answer a<b>&$c loses <, >, & and $ and
    // becomes abc, while the question id a<b>& keeps its characters as a&lt;b>&amp;. The %1 in the
    // note has to come through untouched, which a builder that filled texts in with arg() could
    // break. Empty fields are written as an opening and a closing tag, not as one self-closed tag.
    QTest::newRow("rows, cleaned answer and note, escaped ids, empty time") << 2
        << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<root>\n"
                          " <Table Table_Name=\"tQueLog\">\n"
                          "  <TableDataList id=\"7\">\n"
                          "   <queId>12</queId>\n"
                          "   <type>001</type>\n"
                          "   <userStatus>3</userStatus>\n"
                          "   <userAnswer>abc</userAnswer>\n"
                          "   <userTimer>2024-03-05 07:08:09:045</userTimer>\n"
                          "   <userNote>笔记%1</userNote>\n"
                          "   <userFav>1</userFav>\n"
                          "  </TableDataList>\n"
                          "  <TableDataList id=\"8&quot;\">\n"
                          "   <queId>a&lt;b>&amp;</queId>\n"
                          "   <type>004</type>\n"
                          "   <userStatus></userStatus>\n"
                          "   <userAnswer></userAnswer>\n"
                          "   <userTimer></userTimer>\n"
                          "   <userNote></userNote>\n"
                          "   <userFav></userFav>\n"
                          "  </TableDataList>\n"
                          " </Table>\n"
                          "</root>\n");
}

void TstSyncFormats::buildDocument()
{
    QFETCH(int, shape);
    QFETCH(QString, expected);

    QList<SyncTableData*> entries;
    if (shape == 1)
        entries << entry(QStringLiteral("tQueLog"));
    // The second row ends with an empty text for each of its last four fields and has no time, so
    // it covers the empty form of five elements.
    if (shape == 2)
        entries << entry(QStringLiteral("tQueLog"),
                         {row({"7", "12", "001", "3", "a<b>&$c", "笔记%1", "1"}, kTime),
                          row({"8\"", "a<b>&", "004", "", "", "", ""})});
    ReadAndWriteAddDataXML xml;
    // The file name must not be empty, but it leaves no trace in the text compared below.
    QCOMPARE(xml.buildSyncXml(QStringLiteral("DataSynchronizationDialog.xml"), entries), 0);
    QCOMPARE(xml.getXmlData(), expected);
    qDeleteAll(entries);
}

// Each number is how many of the four prepared rows one call of page() gets, so a case may not add
// up to more than four.
void TstSyncFormats::pagesMakeTheWholeDocument_data()
{
    // How many of the rows each page takes.
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("no rows") << QList<int>{};
    // Two calls without rows must still end in a single self-closed table, just like the document
    // built in one go.
    QTest::newRow("empty pages only") << QList<int>{0, 0};
    QTest::newRow("one page") << QList<int>{4};
    QTest::newRow("a row a page") << QList<int>{1, 1, 1, 1};
    // An empty page after three rows must neither close the table nor add anything, because a row
    // still follows.
    QTest::newRow("uneven, an empty page between") << QList<int>{3, 0, 1};
}

// The bytes of the pages, put end to end and finished by end(), must equal the text buildSyncXml()
// makes from the same rows. Indentation and line breaks at the page borders count as well.
void TstSyncFormats::pagesMakeTheWholeDocument()
{
    QFETCH(QList<int>, pages);
    int total = 0;
    for (int n : pages)
        total += n;
    // The texts hold what looks like the document's own tags, a line break and outer spaces. A
    // pager that searched its output for </Table> to find where to cut would trip over the
    // question id of the third row.
    const QList<SyncRow> all{
        row({"7", "12", "001", "3", "a<b>&$c", "笔记%1\n第二行", "1"}, kTime), row({"8\"", "a<b>&", "004", "", "", "", ""}),
        row({"9", "</Table>", "001", "1", "A", "<TableDataList id=\"1\">", "0"}, kTime),
        row({"10", "13", "002", "2", "B", "  空格  ", "0"}, kTime)};
    // The whole document gets just the rows the pages add up to, so {0, 0} is compared with a
    // table without rows.
    const QList<SyncRow> rows = all.mid(0, total);

    QByteArray paged;
    SyncXmlPager pager(QStringLiteral("tQueLog"));
    int at = 0;
    for (int n : pages) {
        // at counts the rows already handed over. With {3, 0, 1} the calls get rows 0 to 2, then
        // none, then row 3.
        paged += pager.page(rows.mid(at, n));
        at += n;
    }
    // Needed even when page() was never called: in the case "no rows" the entire document comes
    // from here.
    paged += pager.end();

    SyncTableData* whole = entry(QStringLiteral("tQueLog"), rows);
    ReadAndWriteAddDataXML xml;
    QCOMPARE(xml.buildSyncXml(QStringLiteral("getRec"), {whole}), 0);
    // The pager gives UTF-8 bytes and the builder a string, so the bytes are decoded before they
    // are compared.
    QCOMPARE(QString::fromUtf8(paged), xml.getXmlData());
    delete whole;
}

// A refused build must not disturb the result of the one before it. The first build supplies a
// text that could be lost.
void TstSyncFormats::buildNeedsName()
{
    QList<SyncTableData*> entries{entry(QStringLiteral("tQueLog"))};
    ReadAndWriteAddDataXML xml;
    QVERIFY(xml.buildSyncXml(QStringLiteral("x.xml"), entries) == 0);
    const QString before = xml.getXmlData();
    // The null name is refused with -1 although the entries are fine, and getXmlData() still
    // returns the earlier document.
    QCOMPARE(xml.buildSyncXml(QString(), entries), -1);
    QCOMPARE(xml.getErrorText(), QStringLiteral("xml file name is empty"));
    QCOMPARE(xml.getXmlData(), before);
    qDeleteAll(entries);
}

// The expected texts describe only what the document adds. Both tests that use these rows put the
// line of the "kept" entry in front.
void TstSyncFormats::parseDocument_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The second row has no id, so its serial is null. Its userStatus and userFav are present but
    // empty and read as 0. Its time lacks the milliseconds and becomes invalid, and the unknown
    // element is passed over.
    QTest::newRow("full row and empty defaults")
        << QStringLiteral("<root><Table Table_Name=\"tQueLog\">"
                          "<TableDataList id=\"3\"><queId>5</queId><type>001</type><userStatus>2</userStatus>"
                          "<userAnswer>A&amp;B</userAnswer><userTimer>2024-03-05 07:08:09:045</userTimer>"
                          "<userNote>n</userNote><userFav>1</userFav></TableDataList>"
                          "<TableDataList><userStatus/><userFav></userFav><userTimer>2024-03-05 07:08:09</userTimer>"
                          "<other>x</other></TableDataList>"
                          "</Table></root>")
        << QStringLiteral("tQueLog id=0 time=\n"
                          "  3|5|001|2|A&B|n|1|2024-03-05 07:08:09:045\n"
                          "  <null>|<null>|<null>|0|<null>|<null>|0|<invalid>");
    // The 0 for an empty status or favourite applies only to an element that is there; a missing
    // one stays null. Of the two types, 001 and then 005, the last one stays.
    QTest::newRow("missing elements stay empty, later value wins")
        << QStringLiteral("<root><Table Table_Name=\"t\"><TableDataList id=\"1\"><type>001</type><type>005</type>"
                          "</TableDataList></Table></root>")
        << QStringLiteral("t id=0 time=\n  1|<null>|005|<null>|<null>|<null>|<null>|<invalid>");
    // A row directly under the root and a table inside another element are skipped. A table
    // without a name still counts, so the expected text starts with an empty name.
    QTest::newRow("misplaced elements ignored")
        << QStringLiteral("<root><TableDataList id=\"9\"/><x><Table Table_Name=\"inner\"/></x>"
                          "<Table><TableDataList id=\"2\"/></Table></root>")
        << QStringLiteral("\n  2|<null>|<null>|<null>|<null>|<null>|<null>|<invalid>")
               .prepend(QStringLiteral(" id=0 time="));
    // The encoding named in the declaration has no say: this text is already decoded, and the
    // stream test sends the same declaration over UTF-8 bytes.
    QTest::newRow("two tables in order")
        << QStringLiteral("<?xml version=\"1.0\" encoding=\"gbk\"?><root><Table Table_Name=\"a\"/><Table Table_Name=\"b\"/></root>")
        << QStringLiteral("a id=0 time=\nb id=0 time=");
}

void TstSyncFormats::parseDocument()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    ReadAndWriteAddDataXML xml;
    // The list starts with an entry of its own, which shows that parsing appends and leaves
    // earlier entries alone.
    QList<SyncTableData*> entries{entry(QStringLiteral("kept"))};
    QCOMPARE(xml.parseSyncXml(text, entries), 0);
    QVERIFY(xml.getErrorText().isEmpty());
    QCOMPARE(describe(entries), QStringLiteral("kept id=0 time=\n") + expected);
    qDeleteAll(entries);
}

// error is only the start of the expected message, because the parser's own wording may follow it.
void TstSyncFormats::parseFailures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    // An empty document gives the same message as an empty file name does in buildNeedsName().
    QTest::newRow("empty") << QString() << "xml file name is empty";
    // Element names are compared with their case, so Root is not root.
    QTest::newRow("root in other case") << QStringLiteral("<Root><Table/></Root>") << "Not a root file";
    QTest::newRow("html page") << QStringLiteral("<html><body>500</body></html>") << "Not a root file";
    QTest::newRow("ends inside an element") << QStringLiteral("<root>\n<Table Table_Name=\"t\">") << "Parse error at line 2";
    // Text that is not XML fails at its first character, before there is a root to judge, so the
    // message is a parse error and not "Not a root file".
    QTest::newRow("not xml") << QStringLiteral("{\"status\":\"Y\"}") << "Parse error at line 1, column 1: ";
    // Declared entities would expand into the fields.
    QTest::newRow("DOCTYPE with an entity")
        << QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE root [<!ENTITY n \"expanded\">]><root><Table Table_Name=\"tQueLog\">"
                          "<TableDataList id=\"1\"><queId>1</queId><type>004</type><userNote>&n;</userNote>"
                          "</TableDataList></Table></root>")
        << "Parse error: a document with a DOCTYPE";
    // The DOCTYPE must be found behind a comment too, and also when it names an outside file
    // instead of declaring entities itself.
    QTest::newRow("DOCTYPE after a comment") << QStringLiteral("<!-- c --><!DOCTYPE root SYSTEM \"x.dtd\"><root/>")
                                             << "Parse error: a document with a DOCTYPE";
}

void TstSyncFormats::parseFailures()
{
    QFETCH(QString, text);
    QFETCH(QString, error);

    ReadAndWriteAddDataXML xml;
    QList<SyncTableData*> entries{entry(QStringLiteral("kept"))};
    QCOMPARE(xml.parseSyncXml(text, entries), -1);
    QVERIFY2(xml.getErrorText().startsWith(error), qPrintable(xml.getErrorText()));
    // The list must be as it was before the call, even where a table had already been opened when
    // the text broke off.
    QCOMPARE(entries.size(), 1);
    qDeleteAll(entries);
}

void TstSyncFormats::streamReadsTheSame_data()
{
    // Comes before the row below, since it also adds the columns that the row fills.
    parseDocument_data();
    // The bytes begin with a byte order mark and are UTF-8 despite the gbk declaration. The note
    // joins the texts and drops the inner tags: a, then b from the inner element, then <c> from
    // the CDATA section, then the two Chinese characters. Comments before and after the root do no
    // harm.
    QTest::newRow("comments, markup in a field, after the root")
        << QStringLiteral("\uFEFF<?xml version=\"1.0\" encoding=\"gbk\"?>\n<!-- c --><root><Table Table_Name=\"t\">"
                          "<TableDataList id=\"7\"><userNote>a<b>b</b><![CDATA[<c>]]>\u7B14\u8BB0</userNote></TableDataList>"
                          "</Table></root>\n<!-- end -->")
        << QStringLiteral("t id=0 time=\n  7|<null>|<null>|<null>|<null>|ab<c>\u7B14\u8BB0|<null>|<invalid>");
}

// Reads `text` (UTF-8) the streaming way into entries, as parseSyncXml does.
int streamed(const QString& text, QList<SyncTableData*>& entries, QString& error)
{
    QByteArray bytes = text.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    SyncDocumentReader reader(&buffer);
    QList<QPair<QString, int>> tables;
    // The first pass gives the name and the row count of each table, the second hands out the
    // rows. Nothing here rewinds the buffer between them: read() starts again at the beginning, so
    // the device must allow a second reading.
    int result = reader.survey(tables);
    const int before = entries.size();
    if (result == 0) {
        // The entries come from the survey, so a table without rows gets its place in the list
        // whether or not read() calls back for it.
        for (const auto& table : qAsConst(tables))
            entries << entry(table.first);
        // Batches of two make even short documents cross a batch border. The table number counts
        // from 0 within the document; with one entry already in the list, table 0 is entry 1.
        result = reader.read(2, [&](int table, const QString& name, const QList<SyncRow>& rows) {
            SyncTableData* e = entries.at(before + table);
            // Returning false stops the reading, and read() then gives 1 instead of 0, so a wrong
            // name or a batch that is too large fails the calling test.
            if (e->tableName != name || rows.size() > 2)
                return false;
            e->rows << rows;
            return true;
        });
        // The survey's counts must agree with the rows delivered. 2 is this helper's own result,
        // apart from the 0, 1 and -1 the tests expect of the reader.
        for (int i = 0; i < tables.size(); ++i) {
            if (entries.at(before + i)->rows.size() != tables.at(i).second)
                result = 2;
        }
    }
    error = reader.errorText();
    return result;
}

void TstSyncFormats::streamReadsTheSame()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QList<SyncTableData*> entries{entry(QStringLiteral("kept"))};
    QString error;
    QCOMPARE(streamed(text, entries, error), 0);
    QCOMPARE(describe(entries), QStringLiteral("kept id=0 time=\n") + expected);
    qDeleteAll(entries);
}

void TstSyncFormats::streamFailsTheSame_data()
{
    // Brings the columns and the failures of parseSyncXml(), whose messages the stream reader has
    // to match.
    parseFailures_data();
    QTest::newRow("garbage after the root") << QStringLiteral("<root/><root/>") << "Parse error at line 1";
}

void TstSyncFormats::streamFailsTheSame()
{
    QFETCH(QString, text);
    QFETCH(QString, error);

    QList<SyncTableData*> entries;
    QString said;
    QCOMPARE(streamed(text, entries, said), -1);
    QVERIFY2(said.startsWith(error), qPrintable(said));
    // streamed() adds entries as soon as the survey succeeds. An empty list therefore shows that
    // the first pass already found the fault, before any row was handed out.
    QVERIFY(entries.isEmpty());
}

void TstSyncFormats::streamInBatches()
{
    // 1201 rows of one table, then one of another.
    QString text = QStringLiteral("<root><Table Table_Name=\"a\">");
    // One arg() fills both %1, so id and queId are the same number and the order can be checked by
    // queId.
    for (int i = 1; i <= 1201; ++i)
        text += QStringLiteral("<TableDataList id=\"%1\"><queId>%1</queId></TableDataList>").arg(i);
    text += QStringLiteral("</Table><Table Table_Name=\"b\"><TableDataList id=\"x\"/></Table></root>");
    QByteArray bytes = text.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    SyncDocumentReader reader(&buffer);
    QList<QPair<QString, int>> tables;
    QCOMPARE(reader.survey(tables), 0);
    // The survey must report the full count of each table, however many batches the reading takes
    // later.
    QCOMPARE(tables, (QList<QPair<QString, int>>{{QStringLiteral("a"), 1201}, {QStringLiteral("b"), 1}}));
    QStringList batches;
    int last = 0;
    bool inOrder = true;
    const auto take = [&](int table, const QString& name, const QList<SyncRow>& rows) {
        batches << QStringLiteral("%1%2:%3").arg(name).arg(table).arg(rows.size());
        // last goes up only for rows of table a, because the name is tested first. The row of
        // table b has no queId and would otherwise break the count.
        for (const SyncRow& r : rows)
            inOrder = inOrder && (name != QLatin1String("a") || r.questionId.toInt() == ++last);
        return true;
    };
    QCOMPARE(reader.read(500, take), 0);
    // 1201 rows make batches of 500, 500 and 201. Table b starts a batch of its own instead of
    // filling up the 299 free places.
    QCOMPARE(batches, (QStringList{"a0:500", "a0:500", "a0:201", "b1:1"}));
    QVERIFY(inOrder);
    // Stopped by its taker: nothing more is read.
    batches.clear();
    // The same reader reads the document once more from its start. A taker that returns false
    // gives the result 1 after a single batch of 500.
    QCOMPARE(reader.read(500, [&](int, const QString& name, const QList<SyncRow>& rows) {
                 batches << name + QString::number(rows.size());
                 return false;
             }),
             1);
    QCOMPARE(batches, QStringList{"a500"});
}

// most is the number of rows the check may keep, and kept tells whether they must be available
// afterwards.
void TstSyncFormats::checkKeepsWhatTheReaderReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("most");
    QTest::addColumn<bool>("kept");

    const QString full = QStringLiteral("<TableDataList id=\"3\"><queId>5</queId><type>001</type><userStatus>2</userStatus>"
                                        "<userAnswer>A&amp;B</userAnswer><userTimer>2024-03-05 07:08:09:045</userTimer>"
                                        "<userNote>n</userNote><userFav>1</userFav></TableDataList>");
    // Empty fields, missing fields, a note of blanks and a negative serial are all accepted. What
    // they turn into is not written here; the reader's result is the measure.
    QTest::newRow("full row, empty and missing fields")
        << QStringLiteral("<root><Table Table_Name=\"tQueLog\">") + full +
               QStringLiteral("<TableDataList id=\"4\"><userStatus/><userFav></userFav><userNote>  </userNote>"
                              "</TableDataList><TableDataList id=\"-5\"/></Table></root>")
        << 10 << true;
    // One row with a limit of one: reaching the limit is still allowed. The note mixes a comment,
    // CDATA, an entity and a character reference, and a later empty answer replaces an earlier
    // one.
    QTest::newRow("declaration, mark, comments, CDATA, entities, later value wins")
        << QStringLiteral("\uFEFF<?xml version=\"1.0\" encoding=\"gbk\"?>\n<!-- c --><root>\n <Table Table_Name=\"t\">"
                          "<TableDataList id=\"7\"><userNote>a<!-- x -->b<![CDATA[<c>]]>&lt;&#x7B14;\u8BB0</userNote>"
                          "<type>001</type><type>005</type><userAnswer>x</userAnswer><userAnswer></userAnswer>"
                          "</TableDataList>\n </Table>\n</root>\n<!-- end -->")
        << 1 << true;
    // The limit counts across tables. One row in each of the two makes 2, which just fits, and
    // both end up in the same list.
    QTest::newRow("two tables, rows of both")
        << QStringLiteral("<root><Table Table_Name=\"a\">") + full + QStringLiteral("</Table><Table Table_Name=\"b\">") +
               full + QStringLiteral("</Table></root>")
        << 2 << true;
    // Three rows against a limit of two: none may be kept, not even the first two.
    QTest::newRow("more rows than kept") << QStringLiteral("<root><Table Table_Name=\"a\">") + full + full + full +
                                                QStringLiteral("</Table></root>")
                                         << 2 << false;
    // The first row is good and the fault comes after it, so rows already collected have to be
    // dropped again. The reader itself takes the serial "x", as streamInBatches() shows, so the
    // check is the stricter of the two.
    QTest::newRow("refused after its rows") << QStringLiteral("<root><Table Table_Name=\"a\">") + full +
                                                   QStringLiteral("<TableDataList id=\"x\"/></Table></root>")
                                            << 10 << false;
    // The closing tag of the root is missing, which shows only at the very end, after a complete
    // row and table.
    QTest::newRow("malformed after its rows") << QStringLiteral("<root><Table Table_Name=\"a\">") + full +
                                                     QStringLiteral("</Table>")
                                              << 10 << false;
}

void TstSyncFormats::checkKeepsWhatTheReaderReads()
{
    QFETCH(QString, text);
    QFETCH(int, most);
    QFETCH(bool, kept);

    QByteArray bytes = text.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    SyncDocumentCheck::Rows rows;
    rows.most = most;
    // The same spec is set on the reader below, so both sides read the timer texts alike.
    rows.timerSpec = Qt::UTC;
    const QString fault = SyncDocumentCheck::fault(&buffer, nullptr, &rows);
    QCOMPARE(rows.kept, kept);
    // For these cases only the absence of rows is compared, not what fault() said.
    if (!kept) {
        QVERIFY(rows.rows.isEmpty());
        return;
    }
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // What the server read in a second pass before.
    SyncDocumentReader reader(&buffer);
    reader.setTimerSpec(Qt::UTC);
    QList<SyncRow> read;
    // The batch size is above the row count of each case here. Rows of different tables are joined
    // into one list, as the check does.
    QCOMPARE(reader.read(1000, [&read](int, const QString&, const QList<SyncRow>& batch) {
                 read << batch;
                 return true;
             }),
             0);
    // Without this, two empty lists would agree and the comparison would prove nothing.
    QVERIFY(!read.isEmpty());
    const QList<SyncTableData*> checked{entry(QString(), rows.rows)}, streamed{entry(QString(), read)};
    const QString described = describe(checked), expected = describe(streamed);
    // Deleted before the comparison, because QCOMPARE leaves the function when it fails.
    qDeleteAll(checked);
    qDeleteAll(streamed);
    QCOMPARE(described, expected);
}

// The way there and back is not lossless, and the expected text pins down how. "B$" returns as "B"
// and "note <b>" as "note b". An empty status or favourite returns as 0, while an empty answer or
// note stays empty.
void TstSyncFormats::roundTrip()
{
    QList<SyncTableData*> sent{entry(QStringLiteral("tQueLog"),
                                     {row({"41", "100", "001", "3", "B$", "note <b>", ""}, kTime),
                                      row({"42", "101", "005", "", "", "", "1"}, kTime.addDays(1))})};
    // id and sysTime are not part of the document, so the parsed entry must come back with id 0
    // and no time.
    sent.first()->id = 42;
    sent.first()->sysTime = QStringLiteral("T");
    ReadAndWriteAddDataXML xml;
    QCOMPARE(xml.buildSyncXml(QStringLiteral("f"), sent), 0);
    QList<SyncTableData*> back;
    // The user's note never reaches the log.
    static QStringList logged;
    // A message handler is a plain function pointer, so the lambda cannot capture anything. That
    // is why the list it fills is static.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { logged << message; });
    QCOMPARE(xml.parseSyncXml(xml.getXmlData(), back), 0);
    qInstallMessageHandler(previous);
    // The search minds the case: "note" finds the row's text but not the element name userNote.
    QVERIFY2(!logged.join(QLatin1Char('\n')).contains(QStringLiteral("note")), qPrintable(logged.join(QLatin1Char('\n'))));
    QCOMPARE(describe(back), QStringLiteral("tQueLog id=0 time=\n"
                                            "  41|100|001|3|B|note b|0|2024-03-05 07:08:09:045\n"
                                            "  42|101|005|0|||1|2024-03-06 07:08:09:045"));
    // Parsing the same text again appends the tables again.
    QCOMPARE(xml.parseSyncXml(xml.getXmlData(), back), 0);
    QCOMPARE(back.size(), 2);
    qDeleteAll(sent);
    qDeleteAll(back);
}

// Writes two items to a file and reads them back. The second is a default item, so its isUrl must
// return as false and not take over the value of the first.
void TstSyncFormats::addDataFile()
{
    TempProgramFolder folder;
    ReadAndWriteAddDataXML xml;
    AddDataItem item;
    item.isUrl = true;
    item.id = 3;
    item.addType = 2;
    // The & has to be escaped in the file and come back as it was; the name below does the same
    // for text outside ASCII.
    item.urlPath = QStringLiteral("http://x/?a=1&b=2");
    item.addName = QStringLiteral("名称");
    const QString file = folder.filePath(QStringLiteral("add.xml"));
    QCOMPARE(xml.writeAddDataFile(file, {item, AddDataItem()}), 0);
    QList<AddDataItem> items;
    QCOMPARE(xml.readAddDataFile(file, items), 0);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).isUrl, true);
    QCOMPARE(items.at(0).id, 3);
    QCOMPARE(items.at(0).addType, 2);
    QCOMPARE(items.at(0).urlPath, item.urlPath);
    QCOMPARE(items.at(0).addName, item.addName);
    QCOMPARE(items.at(1).isUrl, false);

    // A file that does not exist gives the same message as a document with another root.
    QCOMPARE(xml.readAddDataFile(folder.filePath(QStringLiteral("missing.xml")), items), -1);
    QCOMPARE(xml.getErrorText(), QStringLiteral("Not a root file"));
    QCOMPARE(xml.writeAddDataFile(QString(), items), -1);
    QCOMPARE(xml.getErrorText(), QStringLiteral("xml file name is empty"));
}

// parseError tells whether a message must come back. Only text that is not JSON gives one; an
// object where an array belongs is no error and yields no entries.
void TstSyncFormats::readTimes_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("parseError");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty text") << QString() << true << QString();
    QTest::newRow("not json") << QStringLiteral("tQueLog") << true << QString();
    QTest::newRow("object") << QStringLiteral("{\"id\":3}") << false << QString();
    QTest::newRow("empty array") << QStringLiteral("[]") << false << QString();
    // The second object has no id, which reads as 0, and its sysTime is the number 12, which
    // becomes the text "12".
    QTest::newRow("two tables in order")
        << QStringLiteral("[{\"id\":57,\"sysTime\":\"T1\",\"tableName\":\"tQueLog\"},{\"tableName\":\"b\",\"sysTime\":12}]")
        << false << QStringLiteral("tQueLog id=57 time=T1\nb id=0 time=12");
    // The text "57" is accepted as an id, while "x" falls back to 0. The bare 3 is not an object
    // but still takes its place as an entry without values, so three lines are expected.
    QTest::newRow("id as text, not an object")
        << QStringLiteral("[{\"id\":\"57\",\"tableName\":\"tQueLog\"},3,{\"id\":\"x\"}]") << false
        << QStringLiteral("tQueLog id=57 time=\n id=0 time=\n id=0 time=");
}

void TstSyncFormats::readTimes()
{
    QFETCH(QString, json);
    QFETCH(bool, parseError);
    QFETCH(QString, expected);

    // Here the old entry must be gone afterwards, even after a parse error. parseSyncXml() appends
    // instead.
    QList<SyncTableData*> entries{entry(QStringLiteral("old"))};
    const QString error = ReadJsonAndWriteJson::readSyncTimes(json, entries);
    QCOMPARE(!error.isEmpty(), parseError);
    QCOMPARE(describe(entries), expected);
    qDeleteAll(entries);
}

void TstSyncFormats::writeTimes()
{
    // The table name is not set in this test, so the expected tQueLog comes from defaultEntry().
    QList<SyncTableData*> entries{ReadJsonAndWriteJson::defaultEntry()};
    entries.first()->id = 57;
    entries.first()->sysTime = QStringLiteral("2024-06-01 10:00:00");
    QCOMPARE(ReadJsonAndWriteJson::writeSyncTimes(entries),
             QStringLiteral("[\n    {\n        \"id\": 57,\n        \"sysTime\": \"2024-06-01 10:00:00\",\n"
                            "        \"tableName\": \"tQueLog\"\n    }\n]\n"));
    // An empty list is still an array, with its brackets on two lines, and not an empty text.
    QCOMPARE(ReadJsonAndWriteJson::writeSyncTimes({}), QStringLiteral("[\n]\n"));
    qDeleteAll(entries);
}

void TstSyncFormats::submitReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("result");   // for a refusal: the start of the text
    QTest::addColumn<QString>("time");     // the out time, starting as "old"

    // An accepted reply gives an empty result, even though this one carries a msg.
    QTest::newRow("accepted") << "{\"status\":\"Y\",\"sysTime\":\"2024-06-01 10:00:00\",\"msg\":\"x\"}" << true << ""
                              << "2024-06-01 10:00:00";
    // Without a sysTime the caller's time stays untouched, so "old" survives an accepted reply
    // too.
    QTest::newRow("accepted without time") << "{\"status\":\"Y\"}" << true << "" << "old";
    QTest::newRow("numeric time") << "{\"status\":\"Y\",\"sysTime\":1717236000}" << true << "" << "1717236000";
    // Only a capital Y accepts. For a refusal the server's msg becomes the result; without one,
    // the next case expects a fixed text.
    QTest::newRow("lower case y") << "{\"status\":\"y\",\"msg\":\"数据有误\"}" << false << "数据有误" << "old";
    QTest::newRow("N without msg") << "{\"status\":\"N\"}" << false << "服务器拒绝了同步数据" << "old";
    QTest::newRow("array") << "[{\"status\":\"Y\"}]" << false << "服务器回复无法识别" << "old";
    QTest::newRow("null") << "null" << false << "服务器回复无法识别" << "old";
    QTest::newRow("empty") << "" << false << "服务器回复无法识别" << "old";
    // The colon is part of the expected start, so for text that is not JSON some detail follows
    // the fixed message.
    QTest::newRow("error page") << "<html>500</html>" << false << "服务器回复无法识别:" << "old";
}

void TstSyncFormats::submitReply()
{
    QFETCH(QString, reply);
    QFETCH(bool, accepted);
    QFETCH(QString, result);
    QFETCH(QString, time);

    QString out = QStringLiteral("old");
    const QString r = UploadReply::read(reply.toUtf8(), out);
    QCOMPARE(r.isEmpty(), accepted);
    if (!accepted)
        QVERIFY2(r.startsWith(result), qPrintable(r));
    // After a refusal the time must still be "old": it may change only together with an accepted
    // reply.
    QCOMPARE(out, time);
}

void TstSyncFormats::serverTimers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("a time") << QStringLiteral("2024-03-05 07:08:09:045") << true;
    QTest::newRow("leap day") << QStringLiteral("2024-02-29 23:59:59:999") << true;
    // 2024 is a leap year and 2023 is not, so the same day is valid above and refused here.
    QTest::newRow("no such day") << QStringLiteral("2023-02-29 07:08:09:045") << false;
    QTest::newRow("hour 24") << QStringLiteral("2024-03-05 24:00:00:000") << false;
    QTest::newRow("no milliseconds") << QStringLiteral("2024-03-05 07:08:09") << false;
    QTest::newRow("dot before milliseconds") << QStringLiteral("2024-03-05 07:08:09.045") << false;
    QTest::newRow("one-digit month") << QStringLiteral("2024-3-05 07:08:09:045") << false;
    // "+9" is as long as "09", so a check of length and separators alone would let it pass.
    QTest::newRow("a sign for a digit") << QStringLiteral("2024-03-05 07:08:+9:045") << false;
    QTest::newRow("empty") << QString() << false;
}

void TstSyncFormats::serverTimers()
{
    // The server reads every time the program writes and gives the same
    // text back; it is stricter than Qt's parser with odd forms.
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const QDateTime utc = ReadAndWriteAddDataXML::timerFromText(text, Qt::UTC);
    QCOMPARE(utc.isValid(), valid);
    if (valid) {
        QVERIFY(ReadAndWriteAddDataXML::timerFromText(text, Qt::LocalTime).isValid());
        // Being valid is not enough: the time must format back to the very text it came from,
        // which catches digits read into the wrong part.
        QCOMPARE(utc.toString(QLatin1String(ReadAndWriteAddDataXML::kTimeFormat)), text);
    }
}

void TstSyncFormats::timerTexts_data()
{
    QTest::addColumn<QDateTime>("time");
    const QTime noon(12, 0);
    QTest::newRow("a time, UTC") << QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 45), Qt::UTC);
    QTest::newRow("a time, local") << QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 45), Qt::LocalTime);
    QTest::newRow("the day's end") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    QTest::newRow("midnight") << QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    // The years 999, 1000, 9999 and 10000 stand on both sides of the change in digit count, where
    // padding done by hand goes wrong first. The negative year adds a sign.
    QTest::newRow("year 1000") << QDateTime(QDate(1000, 1, 1), noon, Qt::UTC);
    QTest::newRow("year 999") << QDateTime(QDate(999, 1, 1), noon, Qt::UTC);
    QTest::newRow("year 9999") << QDateTime(QDate(9999, 12, 31), noon, Qt::UTC);
    QTest::newRow("year 10000") << QDateTime(QDate(10000, 1, 1), noon, Qt::UTC);
    QTest::newRow("before the era") << QDateTime(QDate(-5, 1, 1), noon, Qt::UTC);
}

void TstSyncFormats::timerTexts()
{
    // Written by hand, the text is Qt's own for every valid time.
    QFETCH(QDateTime, time);
    // The expected text is computed and not written out, so timerText() has to follow Qt in the
    // years that do not fit four digits as well.
    QCOMPARE(ReadAndWriteAddDataXML::timerText(time), time.toString(QLatin1String(ReadAndWriteAddDataXML::kTimeFormat)));
}

// Starts a core application without a GUI, so the test needs no display. The moc include below is
// needed because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TstSyncFormats)
#include "tst_syncformats.moc"

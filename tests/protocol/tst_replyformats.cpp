/*
 * Checks reply formats by round trip and against hand-written bodies. The login, upload, feedback
 * and repair-link tests share one table of awkward texts, which pass through a writer and then its
 * reader. The catalogue is built with its Writer, read back and flattened to compare the order,
 * then read from bodies with odd or missing parts. Numbers are converted both directly and by way
 * of a catalogue.
 */
#include "CatalogueFormat.h"
#include "FeedbackReply.h"
#include "JsonText.h"
#include "LoginReply.h"
#include "UploadReply.h"

#include <QtTest>

// The server's replies as its writers put them and the program's readers
// take them: what one side writes, the other reads back unchanged.
class TstReplyFormats : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test looks up a table by the test's name plus _data, so each of the four tests needs its
    // own slot although they share the rows.
    void loginReply_data() { texts_data(); }
    void loginReply();
    void uploadReply_data() { texts_data(); }
    void uploadReply();
    void feedbackReply_data() { texts_data(); }
    void feedbackReply();
    void repairLink_data() { texts_data(); }
    void repairLink();
    void catalogueGroupsAsWritten();
    void catalogueRead_data();
    void catalogueRead();
    void numberAsText_data();
    void numberAsText();

private:
    // Kept out of the slots so that Qt Test does not run it as a test.
    static void texts_data();
};

// Each writer is fed the same texts: plain, Chinese, quoting and markup
// that a careless writer would let break the document.
void TstReplyFormats::texts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << 0 << QString();
    QTest::newRow("chinese") << 1 << QStringLiteral("手机号或密码不正确");
    QTest::newRow("quotes and backslash") << 2 << QStringLiteral("a\"b'c\\d");
    QTest::newRow("markup and braces") << 1 << QStringLiteral("}{<b>\n\t");
}

void TstReplyFormats::loginReply()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    LoginReply read;
    // The suffix makes the token differ from the message, so swapped fields would be noticed, and
    // keeps it non-empty in the empty row.
    QVERIFY(LoginReply::read(LoginReply::write(status, text + QStringLiteral("-token"), text), read));
    QCOMPARE(read.status, status);
    QCOMPARE(read.token, text + QStringLiteral("-token"));
    QCOMPARE(read.msg, text);
    // A status written as text is refused here, unlike in a feedback reply. The same object is
    // read into again, so its earlier status must be reset to -1.
    QVERIFY(!LoginReply::read(QByteArrayLiteral("{\"status\":\"0\"}"), read));
    QCOMPARE(read.status, -1);
}

void TstReplyFormats::uploadReply()
{
    QFETCH(QString, text);
    QString sysTime = QStringLiteral("old");
    // An empty result means accepted. The time is overwritten only when the reply carries one, so
    // the empty row keeps "old".
    QCOMPARE(UploadReply::read(UploadReply::accepted(text), sysTime), QString());
    QCOMPARE(sysTime, text.isEmpty() ? QStringLiteral("old") : text);
    const QString refusal = UploadReply::read(UploadReply::refused(text), sysTime);
    // A refusal without a reason gets a standard message, because an empty result would read as
    // accepted.
    QCOMPARE(refusal, text.isEmpty() ? QStringLiteral("服务器拒绝了同步数据") : text);
}

void TstReplyFormats::feedbackReply()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    int readStatus = -1;
    QString readMsg;
    QVERIFY(FeedbackReply::parse(FeedbackReply::write(status, text), readStatus, readMsg));
    QCOMPARE(readStatus, status);
    QCOMPARE(readMsg, text);
}

void TstReplyFormats::repairLink()
{
    QFETCH(QString, text);
    QCOMPARE(CatalogueFormat::readRepairLink(CatalogueFormat::writeRepairLink(text)), text);
}

// Subjects added one by one come back grouped by category and region, in
// the order each was first named.
void TstReplyFormats::catalogueGroupsAsWritten()
{
    CatalogueFormat::Writer writer;
    writer.add(QStringLiteral("医师"), QStringLiteral("全国"), {QStringLiteral("临床"), QStringLiteral("http://h/a.zip")});
    writer.add(QStringLiteral("药师"), QStringLiteral("全国"), {QStringLiteral("药学"), QStringLiteral("http://h/b.zip")});
    writer.add(QStringLiteral("医师"), QStringLiteral("北京"), {QStringLiteral("口腔"), QStringLiteral("http://h/c.zip")});
    writer.add(QStringLiteral("医师"), QStringLiteral("全国"), {QStringLiteral("\"引号\""), QStringLiteral("http://h/d.zip")});
    QList<CatalogueFormat::Category> read;
    QVERIFY(CatalogueFormat::read(writer.json(), read));
    QStringList flat;
    for (const auto& c : read)
        for (const auto& r : c.regions)
            for (const auto& s : r.subjects)
                flat << QStringList{c.name, r.name, s.name, s.link}.join(QLatin1Char('|'));
    // The subject with d.zip is added fourth but comes back second, because its category and
    // region were both named by the first one. Its quoted name also checks the escaping.
    QCOMPARE(flat, (QStringList{QStringLiteral("医师|全国|临床|http://h/a.zip"), QStringLiteral("医师|全国|\"引号\"|http://h/d.zip"),
                                QStringLiteral("医师|北京|口腔|http://h/c.zip"), QStringLiteral("药师|全国|药学|http://h/b.zip")}));
}

// Peers write numbers where texts belong, and leave parts out.
void TstReplyFormats::catalogueRead_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("flat");
    QTest::newRow("number as name") << QByteArray(R"([{"name":7,"address":[{"DQname":"x","subject":[{"Subname":1.5,"downlink":"l"}]}]}])")
                                    << true << QStringLiteral("7|x|1.5|l");
    QTest::newRow("no regions") << QByteArray(R"([{"name":"a"}])") << true << QStringLiteral("a");
    // A subject that is no object is kept with empty name and link, hence the two trailing bars in
    // "a|r||".
    QTest::newRow("subject not an object") << QByteArray(R"([{"name":"a","address":[{"DQname":"r","subject":[3]}]}])")
                                           << true << QStringLiteral("a|r||");
    QTest::newRow("object, not array") << QByteArray(R"({"name":"a"})") << false << QString();
    QTest::newRow("cut short") << QByteArray(R"([{"name":"a")") << false << QString();
}

void TstReplyFormats::catalogueRead()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, readable);
    QFETCH(QString, flat);
    QList<CatalogueFormat::Category> read;
    QString error;
    QCOMPARE(CatalogueFormat::read(body, read, &error), readable);
    // An error text is expected exactly when reading fails.
    QCOMPARE(error.isEmpty(), readable);
    QStringList parts;
    for (const auto& c : read) {
        // One row per category: its name, then each region's name followed by the name and link of
        // its subjects. Categories are joined with semicolons.
        QStringList row{c.name};
        for (const auto& r : c.regions) {
            row << r.name;
            for (const auto& s : r.subjects)
                row << s.name << s.link;
        }
        parts << row.join(QLatin1Char('|'));
    }
    QCOMPARE(parts.join(QLatin1Char(';')), flat);
}

// A number where a text belongs reads the same in every reply and in the
// catalogue, whatever its size: no digits lost below 2^63, no undefined
// conversion above it.
void TstReplyFormats::numberAsText_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 7.0 << QStringLiteral("7");
    QTest::newRow("negative") << -42.0 << QStringLiteral("-42");
    QTest::newRow("fraction") << 0.1 << QStringLiteral("0.1");
    QTest::newRow("negative fraction") << -1.5 << QStringLiteral("-1.5");
    QTest::newRow("above 1e17") << 1e17 << QStringLiteral("100000000000000000");
    // -2^63 is still a qint64, so its digits are expected in full.
    QTest::newRow("lowest qint64") << -9223372036854775808.0 << QStringLiteral("-9223372036854775808");
    // One above the largest qint64, so integer formatting no longer applies. The expected digits
    // end in 6000 instead of the exact 5808, which is enough to identify the double.
    QTest::newRow("2^63") << 9223372036854775808.0 << QStringLiteral("9223372036854776000");
    QTest::newRow("huge") << 1e19 << QStringLiteral("1e+19");
    QTest::newRow("huge negative") << -1e300 << QStringLiteral("-1e+300");
    QTest::newRow("tiny") << 5e-324 << QStringLiteral("5e-324");
    // Values that are not finite have no text and give an empty string.
    QTest::newRow("not a number") << qQNaN() << QString();
    QTest::newRow("infinite") << -qInf() << QString();
}

void TstReplyFormats::numberAsText()
{
    QFETCH(double, number);
    QFETCH(QString, text);
    QCOMPARE(JsonText::textOf(QJsonValue(number)), text);
    // Written as a peer writes it (JSON has null for what is not finite).
    const QJsonObject category{{QStringLiteral("name"), number}};
    // The second way goes through JSON bytes, so it also covers the null that replaces a value
    // that is not finite; its name must come back empty.
    QList<CatalogueFormat::Category> read;
    QVERIFY(CatalogueFormat::read(QJsonDocument(QJsonArray{category}).toJson(), read));
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().name, text);
}

// No widgets are used, so a run without a GUI application is enough.
QTEST_GUILESS_MAIN(TstReplyFormats)
#include "tst_replyformats.moc"

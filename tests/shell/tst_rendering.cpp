/*
 * Tests how question text with image placeholders such as [tall.png] becomes HTML, plain text or
 * spoken text, and how a keyword is marked in it. Real PNG files of known heights are written once
 * into a temporary program folder, because the output depends on whether a file exists and how
 * tall it is. One rendering object serves all the tests and remembers the height of an image
 * between calls, so tests that check this height first bring it to a known value.
 */
#include "QuestionTextRendering.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QImage>
#include <QtTest>

#include <memory>

namespace {

// An image taller than 100 pixels starts on a new line, which is why this form has the breaks in
// front; lower or missing images use the short form. Both must match the output character for
// character.
const QString kTall = QStringLiteral("<br><br/><img src=\"./data/images/%1\" />");
const QString kShort = QStringLiteral("<img src=\"./data/images/%1\" />");
const QString kMark = QStringLiteral("<font color=\"#FF0000\">%1</font>");

// The tests look at the height, so the width is the same throughout. Returns false when the folder
// does not exist, as save does not create it.
bool writeImage(const QString& path, int height)
{
    QImage image(20, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image.save(path, "PNG");
}

} // namespace

class TstRendering : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void displayHtml_data();
    void displayHtml();
    void reportAndSizedHtml();
    void removeImageTags_data();
    void removeImageTags();
    void nameImageTags_data();
    void nameImageTags();
    void highlightKeyword_data();
    void highlightKeyword();

private:
    // Built before the temporary folder exists. That works because "./data" is a relative path,
    // which is looked up when the files are needed.
    QuestionTextRendering rendering{QStringLiteral("./data")};
    std::unique_ptr<TempProgramFolder> folder;
};

void TstRendering::initTestCase()
{
    folder.reset(new TempProgramFolder);
    const QString images = folder->filePath(QStringLiteral("data/images"));
    // Creates the images folder together with sub, so it has to come before the images are
    // written.
    QVERIFY(QDir().mkpath(images + QStringLiteral("/sub")));
    QVERIFY(writeImage(images + QStringLiteral("/tall.png"), 120));
    QVERIFY(writeImage(images + QStringLiteral("/exact.png"), 100));
    QVERIFY(writeImage(images + QStringLiteral("/big.png"), 300));
    QVERIFY(writeImage(images + QStringLiteral("/small.png"), 40));
    QVERIFY(writeImage(images + QStringLiteral("/sub/Deep.png"), 150));
    // Lies outside the images folder, yet it exists, so the row that climbs out of the folder
    // cannot pass merely because the file is missing.
    QVERIFY(writeImage(folder->filePath(QStringLiteral("data/secret.png")), 200));
}

void TstRendering::cleanupTestCase()
{
    folder.reset();
}

void TstRendering::displayHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("height");

    // Angle brackets become their full-width forms, so text cannot turn into a tag.
    QTest::newRow("angle brackets") << "a<b>c" << QStringLiteral("a＜b＞c") << 0;
    QTest::newRow("CR LF is one break") << "x\r\ny\nz" << "x<br><br/>y<br><br/>z" << 0;
    QTest::newRow("taller than 100") << "见[tall.png]图" << "见" + kTall.arg("tall.png") + "图" << 120;
    // Exactly 100 still counts as low, so there is no break in front.
    QTest::newRow("exactly 100") << "[exact.png]" << kShort.arg("exact.png") << 100;
    QTest::newRow("twice, both replaced") << "[small.png]和[small.png]"
                                           << kShort.arg("small.png") + "和" + kShort.arg("small.png") << 40;
    // The height is that of the last image, 40, and not the larger 300 before it.
    QTest::newRow("last distinct image sets the height") << "[big.png][small.png]"
                                                          << kTall.arg("big.png") + kShort.arg("small.png") << 40;
    QTest::newRow("missing file: element, no break") << "[none.png]" << kShort.arg("none.png") << 0;
    QTest::newRow("four-letter extension") << "[a.jpeg]" << "[a.jpeg]" << 0;
    // An extension in all small or all capital letters is accepted, a mixture is not.
    QTest::newRow("mixed-case extension") << "[a.Png]" << "[a.Png]" << 0;
    QTest::newRow("parenthesis in the name") << "[a(1).png]" << "[a(1).png]" << 0;
    // The HTML carries the name as it is on disk, so the image also loads where file names are
    // case sensitive.
    QTest::newRow("name in other case") << "[TALL.PNG]" << kTall.arg("tall.png") << 120;
    QTest::newRow("folder and name in other case") << "[SUB/deep.png]" << kTall.arg("sub/Deep.png") << 150;
    QTest::newRow("climbing out stays text") << "[../secret.png]" << "[../secret.png]" << 0;
    // No such file exists, so this gives the short form; the name still has to be escaped, or the
    // quote would end the attribute.
    QTest::newRow("quote and ampersand escaped") << "[a\"b&c.png]" << kShort.arg("a&quot;b&amp;c.png") << 0;
}

void TstRendering::displayHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(int, height);

    // A search with a keyword resets the remembered height to 0, so a value left by the previous
    // row cannot satisfy the checks below.
    rendering.highlightKeyword(QStringLiteral("x"), QStringLiteral("x"));
    QCOMPARE(rendering.imageTagsToHtml(text, 0), html);
    QCOMPARE(rendering.imageHeight(), height);
    QCOMPARE(rendering.imageTagsToInlineHtml(text), html);
    QCOMPARE(rendering.imageHeight(), height);
}

void TstRendering::reportAndSizedHtml()
{
    // Sets the height to 300, so the checks below can tell whether the other two methods change
    // it.
    rendering.imageTagsToHtml(QStringLiteral("[big.png]"), 0);
    const QString text = QStringLiteral("a<b\n[tall.png][small.png]");
    // Report text keeps its angle bracket and line feed; just the placeholders are replaced, in
    // the same forms as for display.
    QCOMPARE(rendering.imageTagsToReportHtml(text, 0), "a<b\n" + kTall.arg("tall.png") + kShort.arg("small.png"));
    QCOMPARE(rendering.imageHeight(), 300);   // left alone
    // With a given size there is no break in front, although the image is 120 high. The given
    // numbers go into the attributes in place of the real ones.
    QCOMPARE(rendering.imageTagsToSizedHtml(QStringLiteral("<[tall.png]\n"), 30, 40),
             QStringLiteral("＜<img src=\"./data/images/tall.png\" width =\"30\" height =\"40\" /><br><br/>"));
    QCOMPARE(rendering.imageHeight(), 300);
}

void TstRendering::removeImageTags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Nothing but the placeholder goes, so the two spaces around it end up side by side.
    QTest::newRow("spaces around kept") << "前 [tall.png] 后" << "前  后";
    // No a.gif or b.BMP was written, so removal goes by the form of the name and does not ask for
    // the file.
    QTest::newRow("every occurrence") << "[a.gif]x[a.gif]y[b.BMP]" << "xy";
    QTest::newRow("no placeholder, untouched") << "a<b>\r\n[a.Jpg]" << "a<b>\r\n[a.Jpg]";
}

void TstRendering::removeImageTags()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(rendering.removeImageTags(text), expected);
}

// What a reader hears of a text whose pictures are not shown: each one
// named in its place, none lost.
void TstRendering::nameImageTags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The name is set off by a space on both sides, so it does not run into the words next to it.
    QTest::newRow("in the middle") << "如下：[xindiantu1.png]最可能" << "如下： 题目图片 1 最可能";
    // Numbers count occurrences, not files: the same a.gif is picture 1 and then picture 2.
    QTest::newRow("each occurrence, in order") << "[a.gif]x[a.gif]y[b.BMP]" << " 题目图片 1 x 题目图片 2 y 题目图片 3 ";
    QTest::newRow("no placeholder, untouched") << "a<b>\r\n[a.Jpg]" << "a<b>\r\n[a.Jpg]";
}

void TstRendering::nameImageTags()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(QuestionTextRendering::nameImageTags(text), expected);
}

void TstRendering::highlightKeyword_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("expected");

    // An empty keyword returns the text as it came, so even the line feed stays.
    QTest::newRow("empty keyword: unchanged") << "a\nb" << QString() << "a\nb";
    QTest::newRow("every occurrence, line feeds too") << "高血压\n又是高血压" << "高血压"
                                                       << kMark.arg("高血压") + "<br><br/>又是" + kMark.arg("高血压");
    QTest::newRow("line feeds without a hit") << "ab\r\ncd" << "x" << "ab<br><br/>cd";
    // The dot matches itself alone; as a pattern it would mark all the characters.
    QTest::newRow("dot is literal") << "a.c abc" << "." << "a" + kMark.arg(".") + "c abc";
    QTest::newRow("case sensitive") << "A a" << "a" << "A " + kMark.arg("a");
    QTest::newRow("tag names untouched") << "x<br><br/>y" << "br" << "x<br><br/>y";
    // The keyword occurs in the tag name and in the path, and marking it there would break the
    // image. Just the text after the tag is marked.
    QTest::newRow("attributes untouched") << "<img src=\"./data/images/img.png\" />img" << "img"
                                          << "<img src=\"./data/images/img.png\" />" + kMark.arg("img");
    // The keyword goes into the HTML escaped, although it is found as a bare ampersand.
    QTest::newRow("keyword escaped") << "a&b" << "&" << "a" + kMark.arg("&amp;") + "b";
    QTest::newRow("markup in the keyword") << "x<b>y</b>" << "<b>" << "x<b>y</b>";
}

void TstRendering::highlightKeyword()
{
    QFETCH(QString, html);
    QFETCH(QString, keyword);
    QFETCH(QString, expected);
    // Sets the height to 120. An empty keyword leaves it there, any other in the table sets it to
    // 0, even without a hit.
    rendering.imageTagsToHtml(QStringLiteral("[tall.png]"), 0);
    QCOMPARE(rendering.highlightKeyword(html, keyword), expected);
    QCOMPARE(rendering.imageHeight(), keyword.isEmpty() ? 120 : 0);
}

// QImage can write and measure files without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TstRendering)
#include "tst_rendering.moc"

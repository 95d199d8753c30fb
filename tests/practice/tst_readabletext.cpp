/*
 * Checks the colour arithmetic behind readable question text and its effect on real labels. The
 * data-driven tests feed colour pairs and tile backgrounds to the contrast and text colour
 * functions. The last test runs one widget through a chain of backgrounds, so each step starts
 * from the style sheets the step before left behind and the order of its calls matters.
 */
#include "CellBk.h"
#include "ReadableText.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

namespace {

// The greys the cells write on the question area's background.
const QList<QColor> kCellGreys = {QColor(91, 91, 91), QColor(120, 120, 120)};

// Reads the colour from the palette, where Qt puts a style sheet's text colour once the label is
// polished; before that the default would come back.
QColor labelColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class TstReadableText : public QObject
{
    Q_OBJECT
private slots:
    void contrastOfKnownPairs_data();
    void contrastOfKnownPairs();
    void everyTileGetsReadableText_data();
    void everyTileGetsReadableText();
    void labelsFollowTheBackground();
};

void TstReadableText::contrastOfKnownPairs_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same") << QColor(48, 48, 48) << QColor(48, 48, 48) << 1.0;
    QTest::newRow("order free") << QColor(Qt::white) << QColor(118, 118, 118) << 4.54;
    // Shows why the greys need replacing: 91 on 48 reaches only 1.94, far below the 4.5 the next
    // test demands.
    QTest::newRow("grey on dark") << QColor(91, 91, 91) << QColor(48, 48, 48) << 1.94;
}

void TstReadableText::contrastOfKnownPairs()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(ReadableText::contrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(ReadableText::contrastRatio(a, b))));
}

void TstReadableText::everyTileGetsReadableText_data()
{
    QTest::addColumn<QString>("tile");
    for (int i = 1; i <= 8; ++i)
        QTest::newRow(qPrintable(CellBk::tileColour(i))) << CellBk::tileColour(i);
    // White splits the two greys: 91 gives about 6.8 and has to stay, while 120 gives about 4.4
    // and has to be replaced.
    QTest::newRow("page default") << QStringLiteral("255,255,255,255");
}

void TstReadableText::everyTileGetsReadableText()
{
    QFETCH(QString, tile);
    const QColor back = ReadableText::parse(tile);
    QVERIFY(back.isValid());
    for (const QColor& grey : kCellGreys) {
        const QColor text = ReadableText::textOn(back, grey);
        QVERIFY2(ReadableText::contrastRatio(back, text) >= 4.5, qPrintable(grey.name()));
        // A grey that is readable already keeps the page's look.
        if (ReadableText::contrastRatio(back, grey) >= 4.5)
            QCOMPARE(text, grey);
    }
}

void TstReadableText::labelsFollowTheBackground()
{
    QWidget cell;
    auto* layout = new QVBoxLayout(&cell);
    auto* stem = new QLabel(QStringLiteral("题干"));
    stem->setStyleSheet(QStringLiteral("font: 12pt \"微软雅黑\";color: rgb(91, 91, 91);"));
    auto* answer = new QLabel(QStringLiteral("正确答案："));
    const QString answerSheet =
        QStringLiteral("color: rgb(137, 138, 136);background-color: rgb(246, 249, 240);");
    answer->setStyleSheet(answerSheet);
    auto* right = new QLabel(QStringLiteral("正确"));
    right->setStyleSheet(QStringLiteral("color: rgb(85, 170, 0);"));
    for (QLabel* label : {stem, answer, right})
        layout->addWidget(label);
    cell.ensurePolished();
    // Taken before the first apply, as this exact text has to come back on a light tile.
    const QString lightSheet = stem->styleSheet();
    const QColor dark = ReadableText::parse(CellBk::tileColour(8));

    ReadableText::apply(&cell, CellBk::tileColour(8));
    stem->ensurePolished();
    QVERIFY(ReadableText::contrastRatio(labelColour(stem), dark) >= 4.5);
    QVERIFY(stem->styleSheet().contains(QLatin1String("font: 12pt")));
    // Lines on their own background and accent colours stay.
    QCOMPARE(answer->styleSheet(), answerSheet);
    QCOMPARE(right->styleSheet(), QStringLiteral("color: rgb(85, 170, 0);"));

    // Back on a light tile the original grey returns.
    ReadableText::apply(&cell, CellBk::tileColour(1));
    QCOMPARE(stem->styleSheet(), lightSheet);
    // Text that does not parse as a colour has to leave the sheet as it is.
    ReadableText::apply(&cell, QStringLiteral("not a colour"));
    QCOMPARE(stem->styleSheet(), lightSheet);

    // A reused cell sets a sheet of its own: that one is kept on a light tile
    // and made readable on the dark one, never the sheet it had before.
    ReadableText::apply(&cell, CellBk::tileColour(8));
    const QString ownSheet = QStringLiteral("font: 14pt \"微软雅黑\";color: rgb(91, 91, 91);");
    stem->setStyleSheet(ownSheet);
    // The sheet set by hand replaces the 12pt one that was adjusted for the dark tile, so going
    // light must not bring the 12pt sheet back.
    ReadableText::apply(&cell, CellBk::tileColour(1));
    QCOMPARE(stem->styleSheet(), ownSheet);
    ReadableText::apply(&cell, CellBk::tileColour(8));
    QVERIFY(stem->styleSheet().contains(QLatin1String("font: 14pt")));
    QVERIFY(ReadableText::contrastRatio(labelColour(stem), dark) >= 4.5);
}

QTEST_MAIN(TstReadableText)
#include "tst_readabletext.moc"

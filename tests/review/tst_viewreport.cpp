/*
 * Drives a ViewReport from outside: the tests find its tools by object name, operate them, and
 * read the outcome from the text document, the button icons, the style sheet, the scroll bar or
 * ConfigFile. Every test makes its own TempProgramFolder before its viewer, since rows that expect
 * default colours would fail on a setting left by another test. Colour dialogs are modal, so their
 * answer is queued before the click that opens them. Rows from a slot ending in _data feed the
 * slot of the same name without that ending.
 */
#include "ConfigFile.h"
#include "FontSetup.h"
#include "TempProgramFolder.h"
#include "ViewReport.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Tests that check colours hand this to setSkinColor() first; no expected value is taken from it.
const QString kSkin = QStringLiteral("80,153,2,255");

// Gives null when the viewer has no QTextEdit of that name, and callers use the result unchecked,
// so a renamed widget has to be renamed here too.
QTextEdit* textOf(ViewReport& viewer)
{
    return viewer.findChild<QTextEdit*>(QStringLiteral("textEdit"));
}

// Both the name and the type must match: T is the widget's own class or a base of it, as with
// QWidget for "widget". Otherwise the result is null.
template <typename T>
T* child(ViewReport& viewer, const char* name)
{
    return viewer.findChild<T*>(QString::fromLatin1(name));
}

// Every character format of the document, in order.
QList<QTextCharFormat> formatsOf(QTextDocument* document)
{
    // An empty paragraph has no fragments and adds nothing to the list, so callers that take
    // first() or last() need a document with text in it.
    QList<QTextCharFormat> formats;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            formats << it.fragment().charFormat();
    }
    return formats;
}

// Samples the middle of the icon, where a colour button shows its colour. QIcon may hand back a
// smaller pixmap than asked for but does not scale up, so the icon needs at least 9 by 9 pixels
// for (8, 8) to exist.
QColor iconColour(QAbstractButton* button)
{
    return button->icon().pixmap(16, 16).toImage().pixelColor(8, 8);
}

// Answers the next colour dialog with `colour`, or cancels it when invalid.
void answerColourDialog(const QColor& colour)
{
    // Must be called before the click: click() does not return while the modal dialog is open, and
    // the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [colour] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        // The timer can fire before the dialog is up, so the answer queues itself again until one
        // is active. Pair each call with exactly one click that opens a dialog, or the answer
        // waits for a later one.
        if (!dialog)
            return answerColourDialog(colour);
        if (colour.isValid()) {
            // Set before accept(), which takes the dialog's current colour as the chosen one.
            dialog->setCurrentColor(colour);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

// Four stretches of text in two paragraphs: small, unsized and large in the first, one unsized in
// the second. The tests count on 4 formats and 2 blocks, so a change here changes those numbers.
const QString kMixedHtml = QStringLiteral("<p><span style=\"font-size:8pt\">小字</span>正文"
                                          "<span style=\"font-size:20pt\">大字</span></p><p>第二段</p>");

} // namespace

class TestViewReport : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, because they compare the viewer's fonts with
    // QFont::substitute(), and the substitutes must be in place before a viewer picks its font.
    void initTestCase() { FontSetup::installSubstitutes(); }

    void newViewerUsesSongTiElevenAndHidesPrintAndHtml()
    {
        TempProgramFolder folder;
        ViewReport viewer(nullptr);
        QCOMPARE(child<QComboBox>(viewer, "fontsizecomboBox")->count(), 92);
        QCOMPARE(child<QComboBox>(viewer, "fontsizecomboBox")->currentText(), QStringLiteral("11"));
        // Compared in lower case, since the font box and the substitution table need not agree on
        // the case of a family name.
        QCOMPARE(child<QFontComboBox>(viewer, "fontComboBox")->currentText().toLower(),
                 QFont::substitute(QStringLiteral("宋体")).toLower());
        // Children of a window that is not shown are never visible, so without this the two checks
        // below would pass whatever the viewer did.
        viewer.show();
        QVERIFY(!child<QPushButton>(viewer, "pushButton_print")->isVisible());
        QVERIFY(!child<QPushButton>(viewer, "pushButton_toHtml")->isVisible());

        // Appended text takes the editor's current format, which shows that the starting font
        // applies to the text and not just to the boxes.
        textOf(viewer)->append(QStringLiteral("先加的文字"));
        const QTextCharFormat format = formatsOf(textOf(viewer)->document()).first();
        QCOMPARE(format.fontPointSize(), 11.0);
        QCOMPARE(format.fontFamily().toLower(), QFont::substitute(QStringLiteral("宋体")).toLower());
    }

    void setHtmlShowsYaHeiTwelveInTheRememberedColour()
    {
        TempProgramFolder folder;
        // Written before the viewer is made, so that it is there whenever the viewer reads its
        // settings.
        ConfigFile::setValue(QStringLiteral("QuestionCell/ViewReportFontColor"), QStringLiteral("0,0,255,255"));
        ViewReport viewer(nullptr);
        viewer.setSkinColor(kSkin);
        viewer.setHtml(kMixedHtml);
        QCOMPARE(child<QComboBox>(viewer, "fontsizecomboBox")->currentText(), QStringLiteral("12"));
        QCOMPARE(child<QFontComboBox>(viewer, "fontComboBox")->currentText().toLower(),
                 QFont::substitute(QStringLiteral("微软雅黑")).toLower());
        // Formatting covers the whole text, yet the cursor has to end at the start with nothing
        // left selected.
        const QTextCursor cursor = textOf(viewer)->textCursor();
        QCOMPARE(cursor.position(), 0);
        QVERIFY(!cursor.hasSelection());
        const QList<QTextCharFormat> formats = formatsOf(textOf(viewer)->document());
        // Checked before the loop, which would pass without testing anything on an empty list.
        QCOMPARE(formats.size(), 4);
        // The 8 pt and 20 pt of the HTML must both have given way to 12 pt, and the stored colour
        // must reach the unsized text as well.
        for (const QTextCharFormat& format : formats) {
            QCOMPARE(format.foreground().color(), QColor(0, 0, 255));
            QCOMPARE(format.fontPointSize(), 12.0);
        }

        // An empty report has to clear the earlier text rather than leave it standing.
        viewer.setHtml(QString());
        QVERIFY(textOf(viewer)->toPlainText().isEmpty());
    }

    void toolsActOnTheWholeDocument_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("sizeIndex");   // -1: none chosen
        // Picks the property to compare in the switch: 0 size, 1 bold, 2 italic, 3 underline.
        QTest::addColumn<int>("check");
        // Index 21 of the size box is expected to stand for 30 pt, so this row depends on the
        // order of the list.
        QTest::newRow("size 30") << QString() << 21 << 0;
        QTest::newRow("bold") << QStringLiteral("textbold") << -1 << 1;
        QTest::newRow("italic") << QStringLiteral("textitalic") << -1 << 2;
        QTest::newRow("underline") << QStringLiteral("textUnderline") << -1 << 3;
    }

    void toolsActOnTheWholeDocument()
    {
        QFETCH(QString, tool);
        QFETCH(int, sizeIndex);
        QFETCH(int, check);
        TempProgramFolder folder;
        ViewReport viewer(nullptr);
        viewer.setSkinColor(kSkin);
        viewer.show();
        viewer.setHtml(kMixedHtml);
        // The box shows 12 after setHtml(), so index 21 is a real change. Choosing the index
        // already current would emit no change signal.
        if (sizeIndex >= 0)
            child<QComboBox>(viewer, "fontsizecomboBox")->setCurrentIndex(sizeIndex);
        else
            child<QToolButton>(viewer, tool.toLatin1().constData())->click();

        const QList<QTextCharFormat> formats = formatsOf(textOf(viewer)->document());
        QCOMPARE(formats.size(), 4);
        for (const QTextCharFormat& f : formats) {
            switch (check) {
            case 0: QCOMPARE(f.fontPointSize(), 30.0); break;
            case 1: QCOMPARE(f.fontWeight(), int(QFont::Bold)); break;
            case 2: QVERIFY(f.fontItalic()); break;
            default: QVERIFY(f.fontUnderline()); break;
            }
        }
        // As after setHtml(), a tool that changes the whole text leaves no selection behind.
        QVERIFY(!textOf(viewer)->textCursor().hasSelection());
        QCOMPARE(textOf(viewer)->textCursor().position(), 0);

        // Text added afterwards takes the same look.
        textOf(viewer)->append(QStringLiteral("后加"));
        // append() starts a new paragraph at the end, so the last format is that of the added
        // text.
        const QTextCharFormat added = formatsOf(textOf(viewer)->document()).last();
        if (check == 0)
            QCOMPARE(added.fontPointSize(), 30.0);
        if (check == 1)
            QCOMPARE(added.fontWeight(), int(QFont::Bold));

        // Toggling off again undoes it everywhere.
        if (sizeIndex < 0) {
            // Only one tool was switched on and the HTML has no bold, italic or underline of its
            // own, so after the second click all three must be absent everywhere, the added
            // paragraph included. A size has no off state, so its row skips this.
            child<QToolButton>(viewer, tool.toLatin1().constData())->click();
            for (const QTextCharFormat& f : formatsOf(textOf(viewer)->document())) {
                QVERIFY(f.fontWeight() != int(QFont::Bold));
                QVERIFY(!f.fontItalic());
                QVERIFY(!f.fontUnderline());
            }
        }
    }

    void alignmentActsOnEveryParagraph_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("alignment");
        // The comparison is exact, flags included. AlignAbsolute keeps left and right from being
        // swapped in right-to-left text; centring has no side and carries no such flag.
        QTest::newRow("left") << QStringLiteral("toolButton_LeftAlignment") << int(Qt::AlignLeft | Qt::AlignAbsolute);
        QTest::newRow("right") << QStringLiteral("toolButton_RightAlignment") << int(Qt::AlignRight | Qt::AlignAbsolute);
        QTest::newRow("centre") << QStringLiteral("toolButton_CenterAlignment") << int(Qt::AlignHCenter);
    }

    void alignmentActsOnEveryParagraph()
    {
        QFETCH(QString, tool);
        QFETCH(int, alignment);
        TempProgramFolder folder;
        ViewReport viewer(nullptr);
        viewer.setHtml(kMixedHtml);
        child<QToolButton>(viewer, tool.toLatin1().constData())->click();
        int blocks = 0;
        for (QTextBlock b = textOf(viewer)->document()->begin(); b.isValid(); b = b.next(), ++blocks)
            QCOMPARE(int(b.blockFormat().alignment()), alignment);
        // Proves that the loop saw both paragraphs and did not pass on an empty document.
        QCOMPARE(blocks, 2);
    }

    void configColoursAreUsedOnlyWhenWellFormed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QColor>("textColour");
        QTest::addColumn<QColor>("backgroundColour");
        QTest::newRow("set") << "255,0,0,255" << "0,255,0,255" << QColor(255, 0, 0) << QColor(0, 255, 0);
        // Null strings, unlike empty ones, mean that the setting is not written at all.
        QTest::newRow("missing") << QString() << QString() << QColor(Qt::black) << QColor(Qt::white);
        // One part is enough to refuse a colour: 300 lies above the range 0 to 255, and -1 below
        // it.
        QTest::newRow("out of range") << "300,0,0,255" << "0,0,-1,255" << QColor(Qt::black) << QColor(Qt::white);
        // A colour needs its fourth part, the alpha; three numbers that are valid in themselves
        // are not accepted.
        QTest::newRow("three parts") << "255,0,0" << "1,2,3" << QColor(Qt::black) << QColor(Qt::white);
        // The background starts like a valid colour and goes on with style sheet syntax. It must
        // be refused whole, or it would end the rule it is put into and begin another.
        QTest::newRow("not numbers") << "red" << "0,0,0,255);} QWidget{x" << QColor(Qt::black) << QColor(Qt::white);
    }

    void configColoursAreUsedOnlyWhenWellFormed()
    {
        QFETCH(QString, text);
        QFETCH(QString, background);
        QFETCH(QColor, textColour);
        QFETCH(QColor, backgroundColour);
        TempProgramFolder folder;
        if (!text.isNull())
            ConfigFile::setValue(QStringLiteral("QuestionCell/ViewReportFontColor"), text);
        if (!background.isNull())
            ConfigFile::setValue(QStringLiteral("QuestionCell/ViewReportBkColor"), background);
        ViewReport viewer(nullptr);
        // The starting style sheet, which a refused or missing background has to leave as it is.
        const QString sheetBefore = textOf(viewer)->styleSheet();
        viewer.setSkinColor(kSkin);
        QCOMPARE(iconColour(child<QPushButton>(viewer, "textcolor")), textColour);
        QCOMPARE(iconColour(child<QPushButton>(viewer, "pushButton_background")), backgroundColour);
        // White stands here for "no background accepted", and the other branch names the one
        // accepted colour, 0,255,0,255. A new row with another valid background, white included,
        // needs this check changed.
        if (backgroundColour == QColor(Qt::white))
            QCOMPARE(textOf(viewer)->styleSheet(), sheetBefore);
        else
            QCOMPARE(textOf(viewer)->styleSheet(), QStringLiteral("background-color:rgba(0,255,0,255);"));
        // The icon alone could be right while the text is not, so the colour is checked on new
        // text too.
        textOf(viewer)->append(QStringLiteral("后加"));
        QCOMPARE(formatsOf(textOf(viewer)->document()).last().foreground().color(), textColour);
    }

    void chosenColoursAreRememberedAcrossViewers()
    {
        TempProgramFolder folder;
        ViewReport first(nullptr);
        first.setSkinColor(kSkin);
        first.setHtml(kMixedHtml);

        // Each answer is queued just before its own click, so the first goes to the text colour
        // and the second to the background.
        answerColourDialog(QColor(10, 20, 30));
        child<QPushButton>(first, "textcolor")->click();
        answerColourDialog(QColor(200, 210, 220));
        child<QPushButton>(first, "pushButton_background")->click();
        for (const QTextCharFormat& f : formatsOf(textOf(first)->document()))
            QCOMPARE(f.foreground().color(), QColor(10, 20, 30));
        QCOMPARE(textOf(first)->styleSheet(), QStringLiteral("background-color:rgba(200,210,220,255);"));
        // Colours are stored as red, green, blue and alpha: QColor(10, 20, 30) is opaque, so its
        // fourth part is 255.
        QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/ViewReportFontColor")), QStringLiteral("10,20,30,255"));
        QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/ViewReportBkColor")), QStringLiteral("200,210,220,255"));

        // Shares nothing with the first viewer but the stored settings, so the colours it shows
        // must have come from there.
        ViewReport second(nullptr);
        second.setSkinColor(kSkin);
        second.setHtml(kMixedHtml);
        QCOMPARE(textOf(second)->styleSheet(), QStringLiteral("background-color:rgba(200,210,220,255);"));
        QCOMPARE(iconColour(child<QPushButton>(second, "textcolor")), QColor(10, 20, 30));
        QCOMPARE(formatsOf(textOf(second)->document()).first().foreground().color(), QColor(10, 20, 30));

        // Cancelling changes nothing: document, icons, Config.ini.
        const QString html = textOf(second)->toHtml();
        // An invalid colour makes the helper reject the dialog.
        answerColourDialog(QColor());
        child<QPushButton>(second, "textcolor")->click();
        answerColourDialog(QColor());
        child<QPushButton>(second, "pushButton_background")->click();
        QCOMPARE(textOf(second)->toHtml(), html);
        QCOMPARE(iconColour(child<QPushButton>(second, "pushButton_background")), QColor(200, 210, 220));
        QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/ViewReportFontColor")), QStringLiteral("10,20,30,255"));
    }

    void wheelOverTheOverlayScrollsVerticallyOnly()
    {
        TempProgramFolder folder;
        ViewReport viewer(nullptr);
        viewer.resize(600, 300);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QString html;
        // Two hundred paragraphs in a window 300 pixels high give far more than the 240 steps that
        // the wheel is to scroll; with a shorter range the bar would stop early.
        for (int i = 0; i < 200; ++i)
            html += QStringLiteral("<p>第%1行</p>").arg(i);
        viewer.setHtml(html);
        QScrollBar* bar = textOf(viewer)->verticalScrollBar();
        // The text may be laid out only once events run, so the range is waited for rather than
        // read at once.
        QTRY_VERIFY(bar->maximum() > 240);
        bar->setValue(0);

        QWidget* overlay = viewer.findChild<QWidget*>(QStringLiteral("ViewReport2"));
        QVERIFY(overlay && overlay->isVisible());
        const QPoint at = overlay->rect().center();
        // Two notches of 120 towards the user. The bar is expected to move by the same figure:
        // from 0, a vertical delta of -240 gives 240.
        QWheelEvent down(at, overlay->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        // The overlay leaves the wheel to the viewer beneath it.
        QApplication::sendEvent(overlay, &down);
        QVERIFY(!down.isAccepted());
        QApplication::sendEvent(&viewer, &down);
        QCOMPARE(bar->value(), 240);
        // The vertical delta is 0, so a viewer that took the horizontal one instead would move the
        // bar from 240.
        QWheelEvent sideways(at, overlay->mapToGlobal(at), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
        QApplication::sendEvent(&viewer, &sideways);
        QCOMPARE(bar->value(), 240);
    }

    void embeddedViewerShowsOnlyToolsAndTextAndDoesNotMove()
    {
        TempProgramFolder folder;
        QWidget host;
        host.resize(800, 600);
        // The host owns the viewer and deletes it when it goes out of scope at the end of the
        // test.
        auto* viewer = new ViewReport(&host);
        viewer->setGeometry(10, 10, 700, 500);
        viewer->hideTitleBar();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(!viewer->isWindow());
        // Asked only after the host is shown; the font box below proves that the viewer itself is
        // visible, so these two are hidden on purpose.
        QVERIFY(!child<QWidget>(*viewer, "widget")->isVisible());
        QVERIFY(!child<QLabel>(*viewer, "label")->isVisible());
        QVERIFY(child<QFontComboBox>(*viewer, "fontComboBox")->isVisible());

        // A drag and a double click near the top edge, gestures that move or enlarge a window with
        // a title bar of its own. Inside a host, position and size must stay as set above.
        QTest::mousePress(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(300, 5));
        QTest::mouseMove(viewer, QPoint(350, 60));
        QTest::mouseRelease(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(350, 60));
        QTest::mouseDClick(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(300, 5));
        QCOMPARE(viewer->pos(), QPoint(10, 10));
        QCOMPARE(viewer->size(), QSize(700, 500));
    }
};

// Provides the QApplication that widgets need; the moc file is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestViewReport)
#include "tst_viewreport.moc"

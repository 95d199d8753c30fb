/*
 * Drives the widgets of the practice page through Qt Test and checks what they draw, send and
 * store. Widgets are built directly, their children are looked up by object name, clicks and
 * events are delivered by the test, and signal spies record the result. A function ending in _data
 * fills the rows that the test of the same name fetches and runs once per row. Tests that need a
 * question bank open one through SampleSections in a temporary folder of their own, and cleanup
 * closes it after the test, so no test may count on records left by an earlier one.
 */
#include "CRoundProcessBar.h"
#include "CellBk.h"
#include "DialogLookCheck.h"
#include "ClearQuestionsRecord.h"
#include "ExamCellForm.h"
#include "FontBk.h"
#include "FontSetup.h"
#include "InterpretationForm.h"
#include "PracticeTexts.h"
#include "ReturnQuestionsDialog.h"
#include "SampleSections.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "WindowTranslucency.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Red, green, blue and alpha as decimal text, the form in which the ring and the row take their
// colour.
const QString kRed = QStringLiteral("255,0,0,255");

// Accepts pixels a little off pure red, so blending at an edge does not fail a sample. Alpha is
// not looked at.
bool isRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}

// Asks for three nearly equal channels that are bright and almost opaque. For example
// (230,230,235) passes with differences of 0 and 5, while pure red fails on the 255 between red
// and green. White passes too, and black fails on the last condition.
bool isGrey(const QColor& c)
{
    return c.alpha() > 200 && qAbs(c.red() - c.green()) < 8 && qAbs(c.green() - c.blue()) < 8 && c.red() > 150;
}

// Rendering goes through grab, which runs the widget's own painting without the widget being on
// screen. Pixel positions match widget coordinates at a device pixel ratio of 1, which the
// sampling below relies on.
QImage paint(CRoundProcessBar& ring)
{
    return ring.grab().toImage();
}

// Turns a clock-style angle into a pixel. The cosine is subtracted because y grows downwards in an
// image. Around (25,25) with radius 15.5, 90 degrees gives x = 40.5, rounded to 41, and y = 25,
// which is the three o'clock side.
QPoint at(const QPoint& centre, qreal radius, qreal degreesFromTwelve)
{
    const qreal a = qDegreesToRadians(degreesFromTwelve);
    return QPoint(qRound(centre.x() + radius * qSin(a)), qRound(centre.y() - radius * qCos(a)));
}

// Finds a descendant by type and object name. The result is null when no descendant has both, and
// callers use it without a check, so a renamed object in a form has to be renamed here as well.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

class TstPracticeWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void ringPie_data();
    void ringPie();
    void ringDefaultsAndOtherSizes();
    void fontPopupSendsSizes();
    void popupsAreExactlyTheirPanel();
    void backgroundTiles_data();
    void backgroundTiles();
    void popupsHideWhenLeft();
    void reportButtons_data();
    void reportButtons();
    void reportLook();
    void reportTextFits_data();
    void reportTextFits();
    void rowNumbersAndSignals();
    void rowShowsClearButtonUnderMouse();
    void clearFlags_data();
    void clearFlags();
    void clearProgressOfEveryGroup();
    void clearNothingCheckedThenEscape();
    void clearCancelAndClose_data();
    void clearCancelAndClose();
    void clearFailureKeepsDialogOpen();
    void clearLook();

private:
    // Made once before the first test and kept until the test object goes. Tests that open a bank
    // use a local folder instead of this one.
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TstPracticeWidgets::initTestCase()
{
    m_folder.reset(new TempProgramFolder);
}

void TstPracticeWidgets::cleanup()
{
    // Qt Test calls this after each test function and each data row. Closing an unopened store
    // must therefore be harmless, since several tests open none.
    SampleSections::close();
    // Dialogs that delete themselves on closing do so through a deferred delete, which plain event
    // processing may leave waiting. Delivering it here keeps such a dialog from living on into the
    // next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The pie covers value / maximum of the circle, clockwise from twelve: 45 of 180 is a quarter, so
// it ends at 90 degrees, with 70 still red and 110 grey. One of 3 ends at 120, between the samples
// at 100 and 140. Samples keep clear of the end angle, where edge blending would make the colour
// uncertain.
void TstPracticeWidgets::ringPie_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<QList<int>>("redAt");    // degrees clockwise from twelve
    QTest::addColumn<QList<int>>("greyAt");
    QTest::newRow("quarter: 45 of 180") << "45" << 180.f << QList<int>{20, 45, 70} << QList<int>{110, 180, 270};
    QTest::newRow("a third: 1 of 3") << "1" << 3.f << QList<int>{30, 100} << QList<int>{140, 270};
    QTest::newRow("nothing: 0") << "0" << 50.f << QList<int>{} << QList<int>{10, 90, 180, 270};
    // 350 degrees checks that the disc closes right up to twelve.
    QTest::newRow("full disc at the maximum") << "12" << 12.f << QList<int>{10, 90, 180, 350} << QList<int>{};
    // A zero maximum has no ratio to draw, so the expected picture is the same as for value 0.
    QTest::newRow("maximum 0: no pie") << "5" << 0.f << QList<int>{} << QList<int>{10, 90, 180, 270};
    QTest::newRow("no number: no pie") << "abc" << 10.f << QList<int>{} << QList<int>{10, 180};
}

void TstPracticeWidgets::ringPie()
{
    QFETCH(QString, value);
    QFETCH(float, maximum);
    QFETCH(QList<int>, redAt);
    QFETCH(QList<int>, greyAt);
    CRoundProcessBar ring(nullptr, kRed);
    ring.setMaxValue(maximum);
    ring.setCurrentValue(value);
    // The sampling centre depends on this size: half of 52 less one is 25. The 80 by 60 ring
    // further down follows the same rule with 39 and 29.
    QCOMPARE(ring.size(), QSize(52, 52));
    const QImage image = paint(ring);
    // Between the inner disc (12.7) and the pie's edge (18.2).
    const QPoint centre(25, 25);
    // Radius 15.5 lies well inside the band where the pie is visible, so rounding to whole pixels
    // cannot move a sample out of it. The angle is the failure message.
    for (int degrees : redAt)
        QVERIFY2(isRed(image.pixelColor(at(centre, 15.5, degrees))), qPrintable(QString::number(degrees)));
    for (int degrees : greyAt)
        QVERIFY2(isGrey(image.pixelColor(at(centre, 15.5, degrees))), qPrintable(QString::number(degrees)));
    // Outside the pie the background disc is grey whatever the value.
    QVERIFY(isGrey(image.pixelColor(at(centre, 19.5, 45))));
}

void TstPracticeWidgets::ringDefaultsAndOtherSizes()
{
    // The default 90 of 100 would cover 324 degrees. The sample at 90 degrees therefore lies
    // within the pie, and grey there proves that the pie is transparent and not merely short.
    CRoundProcessBar fresh;
    QCOMPARE(fresh.currentValue(), QStringLiteral("90"));
    QCOMPARE(fresh.maxValue(), 100.f);
    // No colour: a transparent pie, only grey shows.
    QCOMPARE(fresh.barColor(), QStringLiteral("0,0,0,0"));
    QImage image = paint(fresh);
    QVERIFY(isGrey(image.pixelColor(at(QPoint(25, 25), 15.5, 90))));

    // The colour alone waits for the next paint.
    fresh.setBarColor(kRed);
    QCOMPARE(fresh.barColor(), kRed);
    // 100 of 100 fills the circle, so 270 degrees must now be red.
    fresh.setCurrentValue(QStringLiteral("100"));
    QVERIFY(isRed(paint(fresh).pixelColor(at(QPoint(25, 25), 15.5, 270))));

    // 80 × 60: radius 30 around (39, 29); the discs stay centred.
    CRoundProcessBar wide(nullptr, kRed);
    wide.setFixedSize(80, 60);
    wide.setMaxValue(10);
    wide.setCurrentValue(QStringLiteral("10"));
    image = paint(wide);
    const QPoint centre(39, 29);
    // If the band grows with the radius, it runs here from about 14.7 to 21 (12.7 and 18.2 times
    // 30/26), and radius 18 falls inside it. Four directions show that the pie is centred both
    // ways although the widget is not square.
    for (int degrees : {0, 90, 180, 270})
        QVERIFY(isRed(image.pixelColor(at(centre, 18, degrees))));
    QVERIFY(!isRed(image.pixelColor(at(centre, 27, 90))));
    // The discs reach 24 pixels left of the centre, not to the edge.
    QCOMPARE(image.pixelColor(5, 29), image.pixelColor(0, 0));
    // The corner pixel stands for the bare background. x = 17 is 22 pixels left of the centre and
    // so on the disc, whereas x = 5 above is 34 pixels away and off it.
    QVERIFY(image.pixelColor(17, 29) != image.pixelColor(0, 0));
}

// The page's popups stand over a page, with or without a compositor: a
// see-through margin round the panel shows its shadow as a grey slab.
void TstPracticeWidgets::popupsAreExactlyTheirPanel()
{
    // Both answers are forced in turn, so the result does not depend on the desktop running the
    // test. The override is in force just while the popups are constructed, and -1 follows at once
    // so that it does not reach later widgets.
    for (int composited : {0, 1}) {
        WindowTranslucency::setAvailableForTesting(composited);
        FontBk font;
        CellBk colours;
        InterpretationForm types;
        WindowTranslucency::setAvailableForTesting(-1);
        // The casts give the list one element type; without them the three different pointer types
        // would not compile as one list.
        for (QWidget* popup : {static_cast<QWidget*>(&font), static_cast<QWidget*>(&colours),
                               static_cast<QWidget*>(&types)}) {
            // An empty text counts as a pass. Otherwise the class name is put before it, because
            // one loop serves three popups.
            const QString fault = DialogLookCheck::panelFault(popup);
            QVERIFY2(fault.isEmpty(), qPrintable(QLatin1String(popup->metaObject()->className()) + ": " + fault));
        }
    }
}

void TstPracticeWidgets::fontPopupSendsSizes()
{
    // The popup settles its translucency while it is constructed: the attribute is still set
    // below, after the override has been taken back.
    WindowTranslucency::setAvailableForTesting(1);
    FontBk popup;
    WindowTranslucency::setAvailableForTesting(-1);
    QVERIFY(popup.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(popup.windowFlags() & Qt::WindowStaysOnTopHint);
    QSignalSpy sizes(&popup, &FontBk::sendFontData);
    popup.show();
    // The first button is clicked twice on purpose. Both clicks must send 12, so choosing the size
    // already in use still reports it.
    for (const char* name : {"pushButton_2", "pushButton_2", "pushButton_1", "pushButton_3"})
        QTest::mouseClick(child<QPushButton>(&popup, name), Qt::LeftButton);
    QCOMPARE(sizes.size(), 4);
    QCOMPARE((QList<int>{sizes.at(0).at(0).toInt(), sizes.at(1).at(0).toInt(), sizes.at(2).at(0).toInt(),
                         sizes.at(3).at(0).toInt()}),
             (QList<int>{12, 12, 14, 10}));
    // Choosing a size leaves the popup open; it closes when the pointer leaves it.
    QVERIFY(popup.isVisible());
}

// Each row ties a button to the picture its style sheet shows and to the pair of texts the click
// sends, picture name first and colour second.
void TstPracticeWidgets::backgroundTiles_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("colour");
    QTest::newRow("1") << "pushButton" << "bg1.png" << "243,243,243,255";
    QTest::newRow("2") << "pushButton_2" << "bg2.png" << "229,233,243,255";
    QTest::newRow("3") << "pushButton_3" << "bg3.png" << "227,225,218,255";
    QTest::newRow("4") << "pushButton_4" << "bg4.png" << "243,247,243,255";
    QTest::newRow("5") << "pushButton_5" << "bg5.png" << "239,227,241,255";
    QTest::newRow("6") << "pushButton_6" << "bg6.png" << "255,255,255,255";
    QTest::newRow("7") << "pushButton_7" << "bg7.png" << "241,233,217,255";
    QTest::newRow("8: dark grey") << "pushButton_8" << "bg8.png" << "48,48,48,255";
}

void TstPracticeWidgets::backgroundTiles()
{
    QFETCH(QString, button);
    QFETCH(QString, picture);
    QFETCH(QString, colour);
    CellBk popup;
    QSignalSpy chosen(&popup, &CellBk::sendBkData);
    popup.show();
    auto* tile = popup.findChild<QPushButton*>(button);
    // The tile must display the same picture that its signal names, otherwise the user would get a
    // background other than the one clicked.
    QVERIFY(tile->styleSheet().contains(QStringLiteral(":/QuestionCell/images/QuestionCell/") + picture));
    QTest::mouseClick(tile, Qt::LeftButton);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first(), (QList<QVariant>{picture, colour}));
    QVERIFY(popup.isVisible());
}

void TstPracticeWidgets::popupsHideWhenLeft()
{
    FontBk font;
    CellBk background;
    InterpretationForm explanation;
    QSignalSpy sizes(&font, &FontBk::sendFontData);
    QSignalSpy tiles(&background, &CellBk::sendBkData);
    for (QWidget* popup : {static_cast<QWidget*>(&font), static_cast<QWidget*>(&background),
                           static_cast<QWidget*>(&explanation)}) {
        popup->show();
        // The events are sent by hand, so the real pointer position has no part in the result.
        // sendEvent delivers at once, which lets the event live on the stack and the visibility be
        // checked on the next line.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(popup, &enter);
        QVERIFY(popup->isVisible());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(popup, &leave);
        QVERIFY(!popup->isVisible());
    }
    // Leaving a popup must not count as a choice.
    QCOMPARE(sizes.size(), 0);
    QCOMPARE(tiles.size(), 0);
    QCOMPARE(explanation.size(), QSize(580, 340));
}

// The column firstText is the label of pushButton_next in that mode, whichever button the row
// clicks. That button sends 0 in modes 0 and 2 but nothing in mode 1, where it reads as cancel.
// The list button sends 1 in both modes tried.
void TstPracticeWidgets::reportButtons_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QList<int>>("sent");
    QTest::newRow("mode 0: next section") << 0 << "pushButton_next" << "下一节" << QList<int>{0};
    QTest::newRow("mode 2: next section") << 2 << "pushButton_next" << "下一节" << QList<int>{0};
    QTest::newRow("mode 1: cancel only closes") << 1 << "pushButton_next" << "取消" << QList<int>{};
    QTest::newRow("mode 0: back to the list") << 0 << "pushButton_returnquestions" << "下一节" << QList<int>{1};
    QTest::newRow("mode 1: back to the list") << 1 << "pushButton_returnquestions" << "取消" << QList<int>{1};
    QTest::newRow("close button sends nothing") << 0 << "pushButton_exit" << "下一节" << QList<int>{};
}

void TstPracticeWidgets::reportButtons()
{
    QFETCH(int, mode);
    QFETCH(QString, button);
    QFETCH(QString, firstText);
    QFETCH(QList<int>, sent);
    // Created on the heap because the dialog deletes itself once closed. The QPointer turns null
    // at that moment, which the last check waits for.
    QPointer<ReturnQuestionsDialog> dialog = new ReturnQuestionsDialog();
    QSignalSpy ways(dialog.data(), &ReturnQuestionsDialog::sendReturnQuestions);
    dialog->setText(QStringLiteral("这是最后一页了，您真棒!\n 总题数:3 正确:1 错误:1 未答:1"), mode);
    dialog->setSkinColor(QStringLiteral("80,153,2,255"));
    dialog->show();
    QVERIFY(dialog->isModal());
    QCOMPARE(child<QPushButton>(dialog, "pushButton_next")->text(), firstText);
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    // Collecting the signals into a list checks their number and values together; an empty list
    // means that the button just closed the dialog.
    QList<int> got;
    for (const QList<QVariant>& args : qAsConst(ways))
        got << args.at(0).toInt();
    QCOMPARE(got, sent);
    QTRY_VERIFY(dialog.isNull());
}

void TstPracticeWidgets::reportLook()
{
    ReturnQuestionsDialog dialog;
    // Chapter names come from the bank: shown as they are.
    dialog.setText(QStringLiteral("这是【<b>章</b>】最后一章了"), 1);
    auto* label = child<QLabel>(&dialog, "label_text");
    // With plain text the tags in a chapter name stay visible characters; automatic detection
    // could take them for markup.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QStringLiteral("这是【<b>章</b>】最后一章了"));

    dialog.setSkinColor(QStringLiteral("255,127,167,255"));
    const QString sheet = child<QPushButton>(&dialog, "pushButton_next")->styleSheet();
    QVERIFY(sheet.contains(QStringLiteral("background-color: rgba(255,127,167,255)")));
    // The hover colour adds 20 to red and to green and leaves blue alone: 127 becomes 147, while
    // red stays at 255. In the next check 81,153,2 becomes 101,173,2.
    QVERIFY(sheet.contains(QStringLiteral("hover{background-color: rgba(255,147,167,255)")));
    QVERIFY(ReturnQuestionsDialog::buttonStyleSheet(QStringLiteral("81,153,2,255"))
                .contains(QStringLiteral("rgba(101,173,2,255)")));
    QCOMPARE(child<QPushButton>(&dialog, "pushButton_returnquestions")->styleSheet(), sheet);
}

// The long chapter name and the four-digit numbers stretch the text, so the label is tested near
// its limits.
void TstPracticeWidgets::reportTextFits_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("last section, long chapter name")
        << PracticeTexts::chapterReport(1, QStringLiteral("第十二章 水、电解质代谢紊乱与酸碱平衡失调"), 1200, 1000, 1100);
    QTest::newRow("last page") << PracticeTexts::chapterReport(0, QString(), 1200, 1000, 1100);
}

void TstPracticeWidgets::reportTextFits()
{
    QFETCH(QString, text);
    // Has to come before the dialog is built and measured, since the substitution changes which
    // font the label ends up with.
    FontSetup::installSubstitutes();
    ReturnQuestionsDialog dialog;
    dialog.setText(text, 1);
    auto* label = child<QLabel>(&dialog, "label_text");
    dialog.show();
    // Measured with the font the label really uses (the substituted CJK
    // family): every character inside the label, none cut at its edges.
    const QRect room = label->contentsRect();
    // The text is laid out with the label's own alignment and wrapping. The returned rectangle may
    // grow beyond the room passed in, and that overflow is what the next check detects.
    const QRect needed = label->fontMetrics().boundingRect(
        room, int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0), text);
    QVERIFY2(room.contains(needed), qPrintable(QStringLiteral("needs %1x%2 of %3x%4")
                                                   .arg(needed.width()).arg(needed.height())
                                                   .arg(room.width()).arg(room.height())));
}

// Feeds one row and reads it back through labels, getters, rings and signals. The index is 1-based
// in the title ("3. ") but 0-based in the signals, which carry 2.
void TstPracticeWidgets::rowNumbersAndSignals()
{
    ExamCellForm row(nullptr, kRed);
    QSignalSpy learn(&row, &ExamCellForm::sendSingle);
    QSignalSpy clear(&row, &ExamCellForm::sendclear);
    row.setIndex(3);
    row.setCateId(113);
    row.setTitle(QStringLiteral("第三节 骨骼肌"));
    row.setTotal(QStringLiteral("12"));
    // The second count is deliberately not a number. The getter then yields 0, while the ring
    // keeps the text "x" and, as in ringPie, draws no pie for it.
    row.setCounts(QStringLiteral("7"), QStringLiteral("x"));
    row.setLastTime(QString());

    QCOMPARE(child<QLabel>(&row, "label_title")->text(), QStringLiteral("3. 第三节 骨骼肌"));
    // The number belongs to the label alone; the getter returns the title as it was set.
    QCOMPARE(row.getTitle(), QStringLiteral("第三节 骨骼肌"));
    QCOMPARE(child<QLabel>(&row, "label_total")->text(), QStringLiteral("总题数: 12 题"));
    QCOMPARE(row.getTotal(), QStringLiteral("12"));
    QCOMPARE(row.getLearnedCount(), 7);
    QCOMPARE(row.getCorrectCount(), 0);
    QCOMPARE(row.getLastTime(), QString());
    auto* learned = child<CRoundProcessBar>(&row, "progressBar_learn_2");
    QCOMPARE(learned->maxValue(), 12.f);
    QCOMPARE(learned->currentValue(), QStringLiteral("7"));
    QCOMPARE(learned->barColor(), kRed);
    QCOMPARE(child<CRoundProcessBar>(&row, "progressBar_true_2")->currentValue(), QStringLiteral("x"));

    QTest::mouseClick(child<QPushButton>(&row, "pushButton_learn"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&row, "pushButton_clear"), Qt::LeftButton);
    // value(0) gives an empty list when nothing was sent, so a silent button fails the comparison
    // and does not abort on an index out of range.
    QCOMPARE(learn.value(0), (QList<QVariant>{2}));
    QCOMPARE(clear.value(0), (QList<QVariant>{113, 2}));

    // An empty section must reach the ring as maximum 0, the case for which ringPie expects no
    // pie.
    row.setTotal(QStringLiteral("0"));
    row.setCounts(QStringLiteral("0"), QStringLiteral("0"));
    QCOMPARE(learned->maxValue(), 0.f);
}

void TstPracticeWidgets::rowShowsClearButtonUnderMouse()
{
    ExamCellForm row;
    auto* clear = child<QPushButton>(&row, "pushButton_clear");
    QCOMPARE(clear->toolTip(), QStringLiteral("清除做题记录"));
    // The button exists the whole time and merely lacks its icon until the pointer enters the row,
    // so it is the icon that is tested and not the visibility.
    QVERIFY(clear->icon().isNull());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&row, &enter);
    QVERIFY(!clear->icon().isNull());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&row, &leave);
    QVERIFY(clear->icon().isNull());
}

void TstPracticeWidgets::clearFlags_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<bool>("favourites");
    QTest::addColumn<bool>("notes");
    QTest::addColumn<QString>("flags");
    QTest::newRow("defaults: answers only") << true << false << false << "1,0,0";
    QTest::newRow("favourites only") << false << true << false << "0,1,0";
    QTest::newRow("answers and notes") << true << false << true << "1,0,1";
    QTest::newRow("everything") << true << true << true << "1,1,1";
}

void TstPracticeWidgets::clearFlags()
{
    QFETCH(bool, answers);
    QFETCH(bool, favourites);
    QFETCH(bool, notes);
    QFETCH(QString, flags);
    // The flags stand in the order answers, favourites, notes, so answers and notes without
    // favourites give "1,0,1".
    QCOMPARE(ClearQuestionsRecord::flagText(answers, favourites, notes), flags);

    TempProgramFolder folder;
    QVERIFY(SampleSections::open(folder.path()));
    const int section = 111;
    const int total = SampleSections::questionIds(section).size();
    // The whole section gets an answer, a favourite and a note, so whatever a box leaves unchecked
    // can be seen to survive. Section 112 is the control that no clear may touch.
    SampleSections::practise(section, total, true, true);
    SampleSections::practise(112, 2, true, true);

    QPointer<ClearQuestionsRecord> dialog = new ClearQuestionsRecord(SampleSections::store());
    QSignalSpy closed(dialog.data(), &ClearQuestionsRecord::sendUpdateClear);
    dialog->setCateId(section);
    dialog->show();
    // The form's defaults: only the answers box is checked.
    QVERIFY(child<QCheckBox>(dialog, "checkBox_question")->isChecked());
    QVERIFY(!child<QCheckBox>(dialog, "checkBox_fav")->isChecked());
    QVERIFY(!child<QCheckBox>(dialog, "checkBox_note")->isChecked());
    child<QCheckBox>(dialog, "checkBox_question")->setChecked(answers);
    child<QCheckBox>(dialog, "checkBox_fav")->setChecked(favourites);
    child<QCheckBox>(dialog, "checkBox_note")->setChecked(notes);
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_save"), Qt::LeftButton);
    // wait succeeds for a signal that arrives while it runs, so the clear has to finish after the
    // click has returned.
    QVERIFY(closed.wait(30000));
    QCOMPARE(closed.size(), 1);
    QTRY_VERIFY(dialog.isNull());

    QCOMPARE(SampleSections::answered(section), answers ? 0 : total);
    QCOMPARE(SampleSections::favourites(section), favourites ? 0 : total);
    QCOMPARE(SampleSections::notes(section), notes ? 0 : total);
    if (answers) {
        // Clearing answers must empty the time as well as the answer; a question with either of
        // them left is counted here.
        QCOMPARE(SampleSections::number(QStringLiteral("select count(*) from tQue q, tCateList l where "
                                                       "q.cateListId = l.cateListId and l.cateId = ? and "
                                                       "(q.userAnswer is not null or q.userTime is not null)"),
                                        {section}),
                 0);
    }
    // Other sections keep everything; the clear journals each record it
    // took away, for the next synchronisation.
    QCOMPARE(SampleSections::answered(112), 2);
    QCOMPARE(SampleSections::favourites(112), 2);
    // practise leaves three journal entries per question, and the clear adds one per question for
    // each checked box. Were total 4, clearing answers and notes would give 3 * 6 + 4 * 2 = 26.
    QCOMPARE(SampleSections::number(QStringLiteral("select count(*) from tQueLog")),
             3 * (total + 2) + total * (int(answers) + int(favourites) + int(notes)));
}

void TstPracticeWidgets::clearProgressOfEveryGroup()
{
    TempProgramFolder folder;
    QVERIFY(SampleSections::open(folder.path()));
    const int groups = SampleSections::number(QStringLiteral("select count(*) from tCateList where cateId = ?"), {113});
    // With a single group, a bar that jumped straight to the end would look right; several are
    // needed to see it advance.
    QVERIFY(groups >= 3);

    QPointer<ClearQuestionsRecord> dialog = new ClearQuestionsRecord(SampleSections::store());
    QSignalSpy closed(dialog.data(), &ClearQuestionsRecord::sendUpdateClear);
    QSignalSpy progress(&SampleSections::store(), &SqliteClass::sendClearQuestions);
    dialog->setCateId(113);
    dialog->show();
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_save"), Qt::LeftButton);
    QVERIFY(child<QProgressBar>(dialog, "progressBar")->isVisible());
    QVERIFY(closed.wait(30000));
    QCOMPARE(progress.size(), groups);
    // Each report carries the number of groups and how many are done, counted from 1, so the last
    // one reads groups, groups.
    for (int i = 0; i < groups; ++i)
        QCOMPARE(progress.at(i), (QList<QVariant>{groups, i + 1}));

    // The bar follows each report.
    ClearQuestionsRecord shown(SampleSections::store());
    auto* bar = child<QProgressBar>(&shown, "progressBar");
    // This dialog is not shown, so isVisible would be false in either case. isVisibleTo tells
    // whether the bar itself is hidden.
    QVERIFY(!bar->isVisibleTo(&shown));
    shown.receiveClearQuestions(3, 2);
    QCOMPARE(bar->maximum(), 3);
    QCOMPARE(bar->value(), 2);
}

void TstPracticeWidgets::clearNothingCheckedThenEscape()
{
    TempProgramFolder folder;
    QVERIFY(SampleSections::open(folder.path()));
    SampleSections::practise(111, 3);
    QPointer<ClearQuestionsRecord> dialog = new ClearQuestionsRecord(SampleSections::store());
    QSignalSpy closed(dialog.data(), &ClearQuestionsRecord::sendUpdateClear);
    dialog->setCateId(111);
    dialog->show();
    // Unchecks the one box that is on by default, which leaves nothing to clear.
    child<QCheckBox>(dialog, "checkBox_question")->setChecked(false);
    QTest::mouseClick(child<QPushButton>(dialog, "pushButton_save"), Qt::LeftButton);
    auto* hint = child<QLabel>(dialog, "label_tishi");
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("您未选择要清除的项!"));
    QVERIFY(!dialog->isClearing());
    QCOMPARE(closed.size(), 0);

    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    // The signal also goes out when the dialog closes without clearing, so a receiver cannot read
    // it as proof that records are gone.
    QCOMPARE(closed.size(), 1);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(SampleSections::answered(111), 3);
}

void TstPracticeWidgets::clearCancelAndClose_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("取消") << "pushButton_save_2";
    QTest::newRow("close button") << "pushButton_exit";
}

void TstPracticeWidgets::clearCancelAndClose()
{
    QFETCH(QString, button);
    QPointer<ClearQuestionsRecord> dialog = new ClearQuestionsRecord(SampleSections::store());
    QSignalSpy closed(dialog.data(), &ClearQuestionsRecord::sendUpdateClear);
    dialog->show();
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    QCOMPARE(closed.size(), 1);
    QTRY_VERIFY(dialog.isNull());
}

void TstPracticeWidgets::clearFailureKeepsDialogOpen()
{
    TempProgramFolder folder;
    QVERIFY(SampleSections::open(folder.path()));
    // Closing the database under the dialog makes the clear fail.
    SampleSections::store().closeDB();
    // May live on the stack because the failure has to leave it open; its delete-on-close
    // attribute acts when a dialog closes.
    ClearQuestionsRecord dialog(SampleSections::store());
    QSignalSpy closed(&dialog, &ClearQuestionsRecord::sendUpdateClear);
    dialog.setCateId(111);
    dialog.show();
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButton_save"), Qt::LeftButton);
    auto* hint = child<QLabel>(&dialog, "label_tishi");
    QTRY_VERIFY(hint->isVisible());
    QVERIFY(!dialog.isClearing());
    // The user sees a readable prefix, and the raw "[Error:]" marker must have been removed from
    // the message.
    QVERIFY2(hint->text().startsWith(QStringLiteral("清除失败：")) && !hint->text().contains(QStringLiteral("[Error:]")),
             qPrintable(hint->text()));
    QVERIFY(!child<QProgressBar>(&dialog, "progressBar")->isVisible());
    QVERIFY(dialog.isVisible());
    QCOMPARE(closed.size(), 0);
}

void TstPracticeWidgets::clearLook()
{
    ClearQuestionsRecord dialog(SampleSections::store());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("清除做题记录"));
    QVERIFY(dialog.isModal());
    QVERIFY(dialog.testAttribute(Qt::WA_DeleteOnClose));
    dialog.setSkinColor(QStringLiteral("255,127,167,255"));
    const QString sheet = child<QPushButton>(&dialog, "pushButton_save")->styleSheet();
    QVERIFY(sheet.contains(QStringLiteral("background-color: rgba(255,127,167,255)")));
    QVERIFY(sheet.contains(QStringLiteral("hover{background-color: rgba(255,147,167,255)")));
    QVERIFY(child<QProgressBar>(&dialog, "progressBar")
                ->styleSheet()
                .contains(QStringLiteral("chunk{background-color: rgba(255,127,167,255);border-radius:7px;}")));
    // This dialog is a local variable, so closing it must not lead to a delete.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
}

// Supplies main with an application object, which widgets need. The moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstPracticeWidgets)
#include "tst_practicewidgets.moc"

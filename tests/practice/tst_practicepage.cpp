/*
 * Drives the practice page, which shows a section's questions as a column of cells, a set number
 * to a page, against a new sample bank and settings for each test. The page reads its settings
 * when it is built, so a test stores them first, then lets openPage() show the page and hand it a
 * section. Cells are loaded while the event loop runs, so tests wait on firstNumber(),
 * lastNumber() or isLoading() before they look at the layout. Results are read back from three
 * places: child widgets found by object name, the stored settings, and the store's counts. Later
 * tests measure where cells, buttons and headings lie on screen, and the last ones cover loading
 * in parts and deletion during a load.
 */
#include "ButtonRowInView.h"
#include "CRoundProcessBar.h"
#include "CellButtonStyle.h"
#include "CellBk.h"
#include "ConfigFile.h"
#include "FontBk.h"
#include "InterpretationForm.h"
#include "MainQuestion.h"
#include "QuestionAnswerCellForm.h"
#include "QuestionCellForm.h"
#include "ReturnQuestionsDialog.h"
#include "SampleSections.h"
#include "SectionRow.h"
#include "ServiceDialogFactory.h"
#include "SingleQuestionModelFrom.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

const QString kSkin = QStringLiteral("80,153,2,255");
// Sections of the sample bank's first chapter; 113 is its last.
const int kFirstSection = 111;
const int kLastSection = 113;

// Gives null when the name or the type does not match. Some tests use that to ask whether a cell
// has a certain widget at all; others use the result unchecked and rely on the form's names.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// The section as the chapter browser sends it, from the store.
SectionRow sectionRecord(int cateId)
{
    // The counts are those of the moment of the call, so practise() has to run before openPage()
    // if the page is to open with its answers.
    SectionRow section;
    SampleSections::store().selectCateStatistics(section, cateId);
    return section;
}

int cellCount(SingleQuestionModelFrom& page)
{
    // Counts the cells laid out so far, which is fewer than the page will hold while the rest are
    // still joining.
    return child<QVBoxLayout>(&page, "verticalLayout_add")->count();
}

QStringList cellNumbers(SingleQuestionModelFrom& page)
{
    // Numbers are taken from the labels in layout order, so a single comparison checks how many
    // cells there are, their order and their numbering. It expects a widget with a `label_id` in
    // every place of the layout; a spacer there would be a null widget.
    QStringList numbers;
    QVBoxLayout* layout = child<QVBoxLayout>(&page, "verticalLayout_add");
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* cell = layout->itemAt(i)->widget();
        numbers << child<QLabel>(cell, "label_id")->text();
    }
    return numbers;
}

} // namespace

// Stands in for the data services' feedback dialog.
class FakeFeedback : public QWidget
{
    Q_OBJECT
public:
    // The ids start at -1 so that the 0 and 42 the test looks for can have come from the slot
    // alone.
    int conType = -1;
    int queId = -1;
    QString text;
public slots:
    // The opener hands this object back as a plain QWidget, and its class is known in this test
    // alone, so the slot is reached by its name and parameter types. Changing either leaves the
    // fields untouched and fails the test.
    void setQuestionInfo(int type, int id, const QString& questionText)
    {
        conType = type;
        queId = id;
        text = questionText;
    }
};

class TstPracticePage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedSettings_data();
    void storedSettings();
    void firstRunWritesDefaults();
    void popupsRestyleAndStore();
    void showAnswerSwitchIsStored();
    void opensAtAnsweredCount_data();
    void opensAtAnsweredCount();
    void pagesForwardAndBack();
    void firstPageMessage();
    void pageSizeBox();
    void chapterReport_data();
    void chapterReport();
    void reportFailureShowsNothing();
    void answerMovesRing();
    void answerKeepsButtonsInView_data();
    void answerKeepsButtonsInView();
    void answerInTallCellKeepsItsHead();
    void cellsLayOutWhole_data();
    void cellsLayOutWhole();
    void buttonRowScroll_data();
    void buttonRowScroll();
    void typeWithoutCellTakesItsNumber();
    void errorReportOfAQuestion();
    void explanationWhileMouseOnLabel();
    void clockAndLook();
    void deletedWhileLoading();
    void shownInParts();

private:
    std::unique_ptr<SingleQuestionModelFrom> openPage(int cateId, int mode = 0, const QString& chapter = QString());

    std::unique_ptr<TempProgramFolder> m_folder;
};

void TstPracticePage::init()
{
    // The old folder goes before the new one is made, so two of them do not exist side by side.
    m_folder.reset();
    m_folder.reset(new TempProgramFolder);
    QVERIFY(SampleSections::open(m_folder->path()));
}

void TstPracticePage::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<ReturnQuestionsDialog*>(w) || qobject_cast<FakeFeedback*>(w))
            w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The opener set by errorReportOfAQuestion() captures a local variable of that test by
    // reference. It must be taken out before something else asks for the dialog, or it would write
    // to a variable that is gone.
    ServiceDialogFactory::setOpener(ServiceDialogFactory::Feedback, {});
    SampleSections::close();
}

// The page may still be loading when it is returned, so callers wait for its numbers before they
// read cells. chapterMode() is settled by then, as setChapterData() works it out during the call.
// The caller owns the page, and leaving the test destroys it before cleanup() runs.
std::unique_ptr<SingleQuestionModelFrom> TstPracticePage::openPage(int cateId, int mode, const QString& chapter)
{
    std::unique_ptr<SingleQuestionModelFrom> page(new SingleQuestionModelFrom(SampleSections::store()));
    page->setSkinColor(kSkin);
    page->show();
    page->setChapterData(sectionRecord(cateId), mode, chapter);
    return page;
}

void TstPracticePage::storedSettings_data()
{
    QTest::addColumn<QString>("cellCount");
    QTest::addColumn<QString>("isChecked");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("checked");
    // An empty text in the first two columns means that the setting is not written at all. `box`
    // serves twice, as the text of the size box and as the expected pageSize().
    QTest::newRow("nothing stored") << "" << "" << "1" << "下一题" << true;
    // The switch is stored as "1" for off and "2" for on; with nothing stored it is on.
    QTest::newRow("0, switch off") << "0" << "1" << "1" << "下一题" << false;
    QTest::newRow("1, switch on") << "1" << "2" << "1" << "下一题" << true;
    QTest::newRow("5 a page") << "5" << "2" << "5" << "下一页" << true;
    QTest::newRow("100 a page") << "100" << "" << "100" << "下一页" << true;
    // Sizes from 1 to 100 are taken as they are. One outside falls back to 1 and is not cut to the
    // nearest limit, so 500 gives 1 and not 100.
    QTest::newRow("500: refused, one a page") << "500" << "" << "1" << "下一题" << true;
}

void TstPracticePage::storedSettings()
{
    QFETCH(QString, cellCount);
    QFETCH(QString, isChecked);
    QFETCH(QString, box);
    QFETCH(QString, next);
    QFETCH(bool, checked);
    // Stored before the page is built, since the constructor is what reads it.
    if (!cellCount.isEmpty())
        ConfigFile::setValue(QStringLiteral("QuestionCell/questionCellCount"), cellCount);
    if (!isChecked.isEmpty())
        ConfigFile::setValue(QStringLiteral("QuestionCell/IsChecked"), isChecked);
    SingleQuestionModelFrom page(SampleSections::store());
    QCOMPARE(child<QLineEdit>(&page, "lineEdit")->text(), box);
    QCOMPARE(child<QPushButton>(&page, "pushButton_down")->text(), next);
    // The two buttons change their wording together: 题 when a page is one question, 页 when it is
    // several.
    QCOMPARE(child<QPushButton>(&page, "pushButton_up")->text(),
             next == QStringLiteral("下一题") ? QStringLiteral("上一题") : QStringLiteral("上一页"));
    // In Qt, setting a button's text also replaces its shortcut, clearing it when the text holds
    // no mnemonic. The arrow keys must therefore be given after the wording, and again whenever
    // the wording changes.
    QCOMPARE(child<QPushButton>(&page, "pushButton_down")->shortcut(), QKeySequence(Qt::Key_Right));
    QCOMPARE(child<QPushButton>(&page, "pushButton_up")->shortcut(), QKeySequence(Qt::Key_Left));
    QCOMPARE(child<QCheckBox>(&page, "checkBox_answer")->isChecked(), checked);
    QCOMPARE(page.pageSize(), box.toInt());
}

void TstPracticePage::firstRunWritesDefaults()
{
    // Makes sure the settings start out empty; with a stored font the checks below would not show
    // who wrote the defaults.
    QVERIFY(!ConfigFile::contains(QStringLiteral("QuestionCell/questionfont")));
    SingleQuestionModelFrom page(SampleSections::store());
    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/questionfont")), QStringLiteral("12"));
    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/questioncolor")), QStringLiteral("255,255,255,255"));
    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/questionbutton")), QStringLiteral("bg6.png"));
    QVERIFY(child<QPushButton>(&page, "pushButton_bk")->styleSheet().contains(QStringLiteral("bg6.png")));
    // The style sheet is compared whole, so the stored colour and font size must both have reached
    // the question area: 255,255,255,255 and 12.
    QCOMPARE(child<QScrollArea>(&page, "scrollArea")->styleSheet(),
             QStringLiteral("border:0px;background-color: rgba(255,255,255,255);font: 75 12pt \"微软雅黑\";"));
}

void TstPracticePage::popupsRestyleAndStore()
{
    SingleQuestionModelFrom page(SampleSections::store());
    page.show();
    page.on_pushButton_bk_clicked();
    auto* tiles = qobject_cast<CellBk*>(SampleSections::shownWindow("CellBk"));
    QVERIFY(tiles);
    // Tile 3 stands for the picture bg3.png together with the colour 227,225,218,255; the two
    // settings change as a pair.
    QTest::mouseClick(child<QPushButton>(tiles, "pushButton_3"), Qt::LeftButton);
    // A second opening replaces the first popup.
    QPointer<CellBk> first = tiles;
    page.on_pushButton_bk_clicked();
    // No events are handled between the click and this check, so the first popup has to be deleted
    // within the call; deleteLater() would leave the pointer set.
    QVERIFY(first.isNull());

    page.on_pushButton_font_clicked();
    auto* sizes = qobject_cast<FontBk*>(SampleSections::shownWindow("FontBk"));
    QVERIFY(sizes);
    // Size button 1 stores 14, which also shows up as 14pt in the area's style sheet.
    QTest::mouseClick(child<QPushButton>(sizes, "pushButton_1"), Qt::LeftButton);

    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/questionbutton")), QStringLiteral("bg3.png"));
    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/questioncolor")), QStringLiteral("227,225,218,255"));
    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/questionfont")), QStringLiteral("14"));
    QCOMPARE(child<QPushButton>(&page, "pushButton_bk")->styleSheet(),
             QStringLiteral("QPushButton{border-image: url(:/QuestionCell/images/QuestionCell/bg3.png);}"));
    QCOMPARE(child<QScrollArea>(&page, "scrollArea")->styleSheet(),
             QStringLiteral("border:0px;background-color: rgba(227,225,218,255);font: 75 14pt \"微软雅黑\";"));

    // The next page reads what was stored.
    SingleQuestionModelFrom next(SampleSections::store());
    QCOMPARE(child<QScrollArea>(&next, "scrollArea")->styleSheet(),
             QStringLiteral("border:0px;background-color: rgba(227,225,218,255);font: 75 14pt \"微软雅黑\";"));
}

void TstPracticePage::showAnswerSwitchIsStored()
{
    SingleQuestionModelFrom page(SampleSections::store());
    page.show();
    auto* box = child<QCheckBox>(&page, "checkBox_answer");
    QVERIFY(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    // Off is "1" and on is "2". These are not the Qt::CheckState numbers, where unchecked is 0, so
    // the box's state cannot be written as it is.
    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/IsChecked")), QStringLiteral("1"));
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/IsChecked")), QStringLiteral("2"));
}

void TstPracticePage::opensAtAnsweredCount_data()
{
    QTest::addColumn<int>("answered");
    QTest::addColumn<int>("first");
    // The page opens at the last answered question and not at the one after it: five answers open
    // question 5. With none answered there is no such question, and it opens at 1.
    QTest::newRow("nothing answered") << 0 << 1;
    QTest::newRow("one answered") << 1 << 1;
    QTest::newRow("five answered") << 5 << 5;
}

void TstPracticePage::opensAtAnsweredCount()
{
    QFETCH(int, answered);
    QFETCH(int, first);
    // Answers are stored first, because openPage() takes the section's counts from the store.
    SampleSections::practise(kFirstSection, answered);
    auto page = openPage(kFirstSection);
    QTRY_COMPARE(page->firstNumber(), first);
    // The fresh settings give one question to a page, so the first and the last number are the
    // same.
    QCOMPARE(page->lastNumber(), first);
    QCOMPARE(cellCount(*page), 1);
    QCOMPARE(cellNumbers(*page), QStringList{QString::number(first)});
    QCOMPARE(page->answeredCount(), answered);
    QCOMPARE(child<CRoundProcessBar>(page.get(), "progressBar_count")->currentValue(), QString::number(answered));
    const int total = SampleSections::questionIds(kFirstSection).size();
    // The ring's maximum is a float, so the total is converted for the comparison to compile.
    QCOMPARE(child<CRoundProcessBar>(page.get(), "progressBar_count")->maxValue(), float(total));
    QCOMPARE(child<QLabel>(page.get(), "label_tatol")->text(), QStringLiteral("总题数:%1").arg(total));
    QCOMPARE(child<QLabel>(page.get(), "label_title")->text(), sectionRecord(kFirstSection).name);
}

void TstPracticePage::pagesForwardAndBack()
{
    ConfigFile::setValue(QStringLiteral("QuestionCell/questionCellCount"), QStringLiteral("3"));
    auto page = openPage(kFirstSection);
    QTRY_COMPARE(page->lastNumber(), 3);
    QCOMPARE(cellNumbers(*page), (QStringList{"1", "2", "3"}));

    // The key goes to the page itself and works through the button's shortcut. Three to a page
    // take it from 1 to 3 on to 4 to 6.
    QTest::keyClick(page.get(), Qt::Key_Right);
    QTRY_COMPARE(page->firstNumber(), 4);
    QCOMPARE(cellNumbers(*page), (QStringList{"4", "5", "6"}));
    // A request while the page loads is dropped.
    page->on_pushButton_down_clicked();
    // Comes while the page of question 7 is still being loaded. If it were kept for later, the
    // page would move past 7 once that load ended.
    page->on_pushButton_down_clicked();
    QTRY_COMPARE(page->firstNumber(), 7);
    // A dropped request leaves no trace to wait for, so the test gives a wrongly kept one 50 ms to
    // show itself.
    QTest::qWait(50);
    QCOMPARE(page->firstNumber(), 7);
    // The last page holds what is left after two full pages of three, which may be fewer than
    // three.
    QCOMPARE(cellCount(*page), SampleSections::questionIds(kFirstSection).size() - 6);

    // Going back counts by the page size from the first number, 7 - 3 = 4, and does not depend on
    // how many cells the short last page had.
    QTest::keyClick(page.get(), Qt::Key_Left);
    QTRY_COMPARE(page->firstNumber(), 4);
    QCOMPARE(page->lastNumber(), 6);
    page->on_pushButton_up_clicked();
    QTRY_COMPARE(page->firstNumber(), 1);
    QCOMPARE(cellCount(*page), 3);
}

void TstPracticePage::firstPageMessage()
{
    auto page = openPage(kFirstSection);
    QTRY_COMPARE(page->firstNumber(), 1);
    page->on_pushButton_up_clicked();
    // The message box does not block: the click returns with the box open, and it is then found by
    // its class name. It is closed at the end so that it does not stay on screen for later tests.
    QWidget* box = SampleSections::shownWindow("MyMessageBox");
    QVERIFY(box);
    QVERIFY(SampleSections::labelTexts(box).contains(QStringLiteral("已经是第一页了.")));
    QVERIFY(SampleSections::labelTexts(box).join(QString()).contains(QStringLiteral("提示")));
    QCOMPARE(page->firstNumber(), 0);
    QVERIFY(!page->isLoading());
    box->close();
}

void TstPracticePage::pageSizeBox()
{
    auto page = openPage(kFirstSection);
    QTRY_COMPARE(page->lastNumber(), 1);
    auto* box = child<QLineEdit>(page.get(), "lineEdit");
    QVERIFY(box->validator());

    // The size shown already: nothing reloads, the size is still stored.
    page->on_pushButton_cellcount_clicked();
    QVERIFY(!page->isLoading());
    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/questionCellCount")), QStringLiteral("1"));

    // Anything but 1 to 100 keeps the size in use.
    for (const QString& text : {QStringLiteral("0"), QStringLiteral("abc"), QStringLiteral("101")}) {
        // QLineEdit does not apply its validator to text set by code, so these values reach the
        // button's handler, which has to check the range itself. 0 and 101 are the first values
        // outside it on either side.
        box->setText(text);
        page->on_pushButton_cellcount_clicked();
        QCOMPARE(box->text(), QStringLiteral("1"));
        QCOMPARE(page->pageSize(), 1);
        QVERIFY(!page->isLoading());
    }

    // Another size rebuilds the page from its own first question.
    page->on_pushButton_down_clicked();
    // Moves off question 1 first, to tell "from its own first question" from "from the start".
    // With size 4 the page that began at 2 must then run from 2 to 5.
    QTRY_COMPARE(page->firstNumber(), 2);
    box->setText(QStringLiteral("4"));
    page->on_pushButton_cellcount_clicked();
    QCOMPARE(child<QPushButton>(page.get(), "pushButton_down")->text(), QStringLiteral("下一页"));
    QCOMPARE(child<QPushButton>(page.get(), "pushButton_up")->text(), QStringLiteral("上一页"));
    QCOMPARE(ConfigFile::value(QStringLiteral("QuestionCell/questionCellCount")), QStringLiteral("4"));
    QTRY_COMPARE(page->lastNumber(), 5);
    QCOMPARE(page->firstNumber(), 2);
    QCOMPARE(cellCount(*page), 4);
}

void TstPracticePage::chapterReport_data()
{
    // `givenMode` is handed to the page and `mode` is what it makes of it. `ways` lists the values
    // of the close signal: 0 goes on to the next section, 1 returns to the question bank, and an
    // empty list means the report closed without a signal.
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("givenMode");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("ways");
    QTest::newRow("section with a next one: 下一节") << kFirstSection << 0 << 0 << "pushButton_next" << QList<int>{0};
    QTest::newRow("from the history: 下一节") << kFirstSection << 2 << 2 << "pushButton_next" << QList<int>{0};
    // The last section of a chapter has mode 1 whatever was given, 0 or 2. The button that reads
    // 下一节 elsewhere is 取消 here and sends nothing.
    QTest::newRow("last section: 取消 only closes") << kLastSection << 0 << 1 << "pushButton_next" << QList<int>{};
    QTest::newRow("last section from the history") << kLastSection << 2 << 1 << "pushButton_returnquestions"
                                                    << QList<int>{1};
    // The reverse case: a given mode 1 becomes 0 when the section has a next one. Mode 2, from the
    // history, is kept there.
    QTest::newRow("返回题库") << kFirstSection << 1 << 0 << "pushButton_returnquestions" << QList<int>{1};
}

void TstPracticePage::chapterReport()
{
    QFETCH(int, section);
    QFETCH(int, givenMode);
    QFETCH(int, mode);
    QFETCH(QString, button);
    QFETCH(QList<int>, ways);
    const QList<int> ids = SampleSections::questionIds(section);
    const int total = ids.size();
    SampleSections::practise(section, 3);   // two right, one wrong
    // The whole section goes on one page, so a single step forward runs past its end and brings up
    // the report.
    ConfigFile::setValue(QStringLiteral("QuestionCell/questionCellCount"), QString::number(total));
    auto page = openPage(section, givenMode, QStringLiteral("第一章 细胞的基本功能"));
    QCOMPARE(page->chapterMode(), mode);
    QTRY_COMPARE(page->lastNumber(), total);
    // Set up before the report opens, so that a signal sent too early would be counted as well.
    QSignalSpy closing(page.get(), &SingleQuestionModelFrom::sendQuestionsFormCloseEvent);

    QTest::mouseClick(child<QPushButton>(page.get(), "pushButton_down"), Qt::LeftButton);
    auto* report = qobject_cast<ReturnQuestionsDialog*>(SampleSections::shownWindow("ReturnQuestionsDialog"));
    QVERIFY(report);
    QVERIFY(!page->isLoading());
    // Mode 1 names the chapter in the text. In both texts the unanswered count is the total less
    // the three practised questions, so a section of 7 would read 未答:4.
    const QString expected = mode == 1
        ? QStringLiteral("这是【第一章 细胞的基本功能】最后一章了，您真棒!\n 总题数:%1 正确:2 错误:1 未答:%2")
              .arg(total)
              .arg(total - 3)
        : QStringLiteral("这是最后一页了，您真棒!\n 总题数:%1 正确:2 错误:1 未答:%2").arg(total).arg(total - 3);
    QVERIFY(SampleSections::labelTexts(report).contains(expected));
    QTest::mouseClick(report->findChild<QPushButton*>(button), Qt::LeftButton);
    QList<int> got;
    for (const QList<QVariant>& args : qAsConst(closing))
        got << args.at(0).toInt();
    QCOMPARE(got, ways);
}

void TstPracticePage::reportFailureShowsNothing()
{
    auto page = openPage(kFirstSection);
    QTRY_COMPARE(page->lastNumber(), 1);
    page->on_pushButton_down_clicked();
    QTRY_COMPARE(page->lastNumber(), 2);
    // Closes the store under a page that has already loaded, so reading the counts for a report
    // has to fail from here on. The loop after it ends as soon as a report appears, which leaves
    // it on screen for the final check to find.
    SampleSections::store().closeDB();
    // Pretend the section is done: the right count cannot be read.
    for (int i = 0; i < 20 && !SampleSections::shownWindow("ReturnQuestionsDialog"); ++i)
        page->on_pushButton_down_clicked();
    QVERIFY(!SampleSections::shownWindow("ReturnQuestionsDialog"));
}

void TstPracticePage::answerMovesRing()
{
    auto page = openPage(kFirstSection);
    QTRY_COMPARE(page->lastNumber(), 1);
    // One question to a page, so the first place in the layout is the cell on show.
    auto* cell = qobject_cast<QuestionCellForm*>(child<QVBoxLayout>(page.get(), "verticalLayout_add")->itemAt(0)->widget());
    QVERIFY(cell);
    auto* table = child<QTableWidget>(cell, "tableWidget_questions");
    auto* option = qobject_cast<QuestionAnswerCellForm*>(table->cellWidget(0, 0));
    // QTest sends the click to the very widget it is given, so it must be the label inside the
    // option; a click on the table would not reach it.
    QTest::mouseClick(child<QLabel>(option, "label_text"), Qt::LeftButton);
    QCOMPARE(page->answeredCount(), 1);
    QCOMPARE(child<CRoundProcessBar>(page.get(), "progressBar_count")->currentValue(), QStringLiteral("1"));
    // The page's count, the ring and the store agree as soon as the click returns, so the answer
    // is written within the click and not later.
    QCOMPARE(SampleSections::answered(kFirstSection), 1);

    // A skin chosen while the page is shown reaches the cell on show.
    page->setSkinColor(QStringLiteral("255,127,167,255"));
    QCOMPARE(child<QLabel>(cell, "label_id")->styleSheet(),
             CellButtonStyle::numberLabelStyle(QStringLiteral("255,127,167,255")));
}

void TstPracticePage::answerKeepsButtonsInView_data()
{
    QTest::addColumn<QString>("pageSize");
    QTest::addColumn<QString>("font");
    // The font size changes how tall the cell and its explanation are, and the page size decides
    // whether there are other cells to scroll past. Both change where the buttons end up.
    QTest::newRow("1 a page") << "1" << "12";
    QTest::newRow("1 a page, large font") << "1" << "18";
    QTest::newRow("5 a page") << "5" << "12";
    QTest::newRow("5 a page, large font") << "5" << "18";
}

void TstPracticePage::answerKeepsButtonsInView()
{
    QFETCH(QString, pageSize);
    QFETCH(QString, font);
    ConfigFile::setValue(QStringLiteral("QuestionCell/questionCellCount"), pageSize);
    ConfigFile::setValue(QStringLiteral("QuestionCell/questionfont"), font);
    // The question area of the main window on a 1366 x 768 screen.
    auto page = openPage(kFirstSection);
    page->resize(810, 620);
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QTRY_COMPARE(page->lastNumber(), pageSize.toInt());
    auto* area = child<QScrollArea>(page.get(), "scrollArea");
    QWidget* viewport = area->viewport();
    // The visible part of the question area in the page's coordinates. Buttons are mapped to the
    // same coordinates, so a plain rectangle test tells whether one is in view.
    QRect shown(viewport->mapTo(page.get(), QPoint(0, 0)), viewport->size());
    // Hidden buttons are left out, so the list can grow when an answer is given; the test expects
    // four by then.
    auto buttonsOf = [](QWidget* cell) {
        QList<QPushButton*> row;
        for (const char* name : {"pushButton_showanswer", "pushButton_mark", "pushButton_note", "pushButton_error"}) {
            auto* b = child<QPushButton>(cell, name);
            if (b && b->isVisible())
                row << b;
        }
        return row;
    };
    auto inView = [&](QPushButton* b) {
        return shown.contains(QRect(b->mapTo(page.get(), QPoint(0, 0)), b->size()));
    };

    // A cell whose buttons the reader has just at the bottom of the question
    // area: the page is scrolled down to them, or made lower when they sit
    // high up on the only cell of the page.
    QScrollBar* bar = area->verticalScrollBar();
    QuestionCellForm* cell = nullptr;
    // Stays at -1 when no cell can be brought to the bottom edge by scrolling. `placed` then
    // shrinks the page instead.
    int scrollTo = -1;
    QVBoxLayout* cells = child<QVBoxLayout>(page.get(), "verticalLayout_add");
    for (int i = 0; i < cells->count() && !cell; ++i) {
        auto* candidate = qobject_cast<QuestionCellForm*>(cells->itemAt(i)->widget());
        if (!candidate || buttonsOf(candidate).isEmpty())
            continue;
        QPushButton* b = buttonsOf(candidate).first();
        // The scroll position that puts the button's lower edge 8 pixels above the bottom of the
        // area. With that edge at 700 in the content and an area 500 high it is 700 + 8 - 500 =
        // 208. A result below 0 or past the bar's maximum cannot be reached by scrolling, so that
        // cell is passed over.
        const int value = b->mapTo(area->widget(), QPoint(0, b->height())).y() + 8 - viewport->height();
        if (value >= 0 && value <= bar->maximum()) {
            cell = candidate;
            scrollTo = value;
        }
    }
    if (!cell)
        cell = qobject_cast<QuestionCellForm*>(cells->itemAt(0)->widget());
    QVERIFY(cell);
    QPushButton* first = buttonsOf(cell).first();
    // The gap from the button's lower edge to the bottom of the area, negative when the button
    // hangs over it. It measures again on each call, since heights may still change.
    auto below = [&] { return viewport->height() - (first->mapTo(viewport, QPoint(0, 0)).y() + first->height()); };
    // Cells may still be settling their heights on a busy machine: place the
    // buttons again until they stay put.
    auto placed = [&] {
        // A gap of 0 to 12 is accepted around the 8 aimed for.
        if (below() >= 0 && below() <= 12)
            return true;
        // The target is worked out anew and not taken from `scrollTo`, which may date from before
        // the cells settled. In the other branch a gap of 100 makes the page 92 lower, which
        // leaves 8.
        if (scrollTo >= 0)
            bar->setValue(first->mapTo(area->widget(), QPoint(0, first->height())).y() + 8 - viewport->height());
        else
            page->resize(page->width(), page->height() - below() + 8);
        // Gives false even when the move has just worked, so that QTRY_VERIFY2 handles events and
        // the next call confirms that the position held.
        return false;
    };
    QTRY_VERIFY2(placed(), qPrintable(QString::number(below())));
    // `placed` may have resized the page, so the rectangle is taken again; `inView` sees the new
    // value because it captures by reference.
    shown = QRect(viewport->mapTo(page.get(), QPoint(0, 0)), viewport->size());
    QVERIFY(inView(first));

    auto* table = child<QTableWidget>(cell, "tableWidget_questions");
    auto* option = qobject_cast<QuestionAnswerCellForm*>(table->cellWidget(0, 0));
    QTest::mouseClick(child<QLabel>(option, "label_text"), Qt::LeftButton);
    QVERIFY(cell->isAnswerRevealed());
    QVERIFY(child<QLabel>(cell, "textEdit_prompt")->isVisible());

    // Whole, inside the question area, and nothing lies over them, when
    // they fit there below the cell's top; else that top stays in view.
    const QList<QPushButton*> row = buttonsOf(cell);
    // After an answer all four buttons must show, even if fewer did before.
    QCOMPARE(row.size(), 4);
    auto* heading = child<QLabel>(cell, "label_typename");
    QVERIFY(heading);
    // Notes whether the cell's top left corner is in view, before the layout requests below are
    // sent. It decides whether there is a head to keep in view.
    const bool headingSeen = shown.contains(QRect(cell->mapTo(page.get(), QPoint(0, 0)), QSize(1, 1)));
    // A nested layout that changes passes the request on to its parent, so one round may not reach
    // the outermost one.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The distance from the cell's top to the foot of its button row. If that and a spare 12
    // pixels are more than the area's height, the head and the buttons cannot both be seen. The
    // head wins then, and the test ends without asking for the buttons.
    const int span = row.last()->mapTo(cell, QPoint(0, row.last()->height())).y();
    if (headingSeen && span + 12 > viewport->height()) {
        QTRY_VERIFY(shown.contains(QRect(heading->mapTo(page.get(), QPoint(0, 0)), heading->size())));
        return;
    }
    for (QPushButton* b : row) {
        QTRY_VERIFY2(inView(b), qPrintable(b->objectName()));
        const QPoint centre = b->mapTo(page.get(), b->rect().center());
        // childAt() gives the topmost widget at the point, so a label lying over the button would
        // be returned in its place.
        QCOMPARE(page->childAt(centre), b);
    }
}

void TstPracticePage::cellsLayOutWhole_data()
{
    QTest::addColumn<int>("section");
    // 0: opened from the chapter list; n: by "继续学习" after n answers, at
    // the n-th question with its answer shown.
    QTest::addColumn<int>("answered");
    QTest::addColumn<QString>("pageSize");
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("width");
    // Section 111 holds A1, A2, X, fill-in and true/false questions, 113
    // fill-in, case and free-text ones, 121 an A3 group, 211 an A4 group and
    // a case analysis, 112 and 122 the others.
    for (int section : {111, 112, 113, 121, 122, 211}) {
        // Size 9 is meant to put the whole section on one page. The widths 810 and 760 give a
        // usual and a narrow question area, the narrow one being where buttons and labels are cut
        // first.
        for (const char* font : {"12", "18"}) {
            QTest::addRow("chapter %d, all on a page, font %s", section, font)
                << section << 0 << "9" << font << 810;
            QTest::addRow("chapter %d, narrow page, font %s", section, font)
                << section << 0 << "9" << font << 760;
        }
    }
    // Here the page size is 1, so the page opens with question n alone on it, since n answers open
    // the page at number n.
    for (int answered = 1; answered <= 7; ++answered)
        QTest::addRow("继续学习 at 111/%d, large font", answered) << 111 << answered << "1" << "18" << 810;
    for (int answered = 1; answered <= 6; ++answered)
        QTest::addRow("继续学习 at 113/%d, large font", answered) << 113 << answered << "1" << "18" << 810;
}

void TstPracticePage::cellsLayOutWhole()
{
    QFETCH(int, section);
    QFETCH(int, answered);
    QFETCH(QString, pageSize);
    QFETCH(QString, font);
    QFETCH(int, width);
    ConfigFile::setValue(QStringLiteral("QuestionCell/questionCellCount"), pageSize);
    ConfigFile::setValue(QStringLiteral("QuestionCell/questionfont"), font);
    const int total = SampleSections::questionIds(section).size();
    // The rows go up to a fixed number of answers; where the section is shorter there is no such
    // question to open at.
    if (answered > total)
        QSKIP("the section has fewer questions");
    SampleSections::practise(section, answered);
    auto page = openPage(section);
    page->resize(width, 620);
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    // Waiting for the number alone is not enough, as cells can still be joining the page while it
    // loads.
    QTRY_VERIFY(page->lastNumber() > 0 && !page->isLoading());
    auto* area = child<QScrollArea>(page.get(), "scrollArea");
    QWidget* viewport = area->viewport();
    QVBoxLayout* cells = child<QVBoxLayout>(page.get(), "verticalLayout_add");
    QVERIFY(cells->count() > 0);

    // Whole inside the question area's width, and clear of its frame.
    auto check = [&](const QString& when) {
        // Pending layouts are carried out first, so that the positions are up to date. Faults are
        // gathered instead of stopping at the first, which lets one failure name the cells and
        // widgets concerned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QStringList faults;
        for (int i = 0; i < cells->count(); ++i) {
            QWidget* cell = cells->itemAt(i)->widget();
            if (!cell || !cell->isVisible())
                continue;
            const QString number = child<QLabel>(cell, "label_id") ? child<QLabel>(cell, "label_id")->text() : QString();
            for (QPushButton* b : cell->findChildren<QPushButton*>()) {
                // Asks whether the button would show if the cell did, so buttons scrolled out of
                // the area are still measured.
                if (!b->isVisibleTo(cell))
                    continue;
                const QRect r(b->mapTo(viewport, QPoint(0, 0)), b->size());
                // QRect::right() is the last column inside the rectangle, so a button may end at
                // width - 1 at the most. A button narrower than its size hint counts as cut too,
                // even when it lies wholly inside.
                if (r.left() < 0 || r.right() >= viewport->width() || b->width() < b->sizeHint().width())
                    faults << QStringLiteral("%1 cell %2: %3 cut at %4,%5 %6 wide")
                                  .arg(when, number, b->text()).arg(r.left()).arg(r.right()).arg(b->width());
            }
            for (const char* name : {"textEdit_title", "textEdit_prompt", "label_rigthanswer", "label"}) {
                for (QLabel* l : cell->findChildren<QLabel*>(QLatin1String(name))) {
                    // Text has to start at least 20 pixels in from the area's left edge.
                    if (l->isVisibleTo(cell) && !l->text().isEmpty() && l->mapTo(viewport, QPoint(0, 0)).x() < 20)
                        faults << QStringLiteral("%1 cell %2: %3 on the frame").arg(when, number, QLatin1String(name));
                }
            }
            auto* heading = child<QLabel>(cell, "label_typename");
            // The heading is expected to open with "[". Without it there is nothing to measure the
            // number and the stem against, so the cell's other checks are skipped.
            if (!heading || !heading->isVisibleTo(cell) || !heading->text().startsWith(QLatin1Char('['))) {
                faults << QStringLiteral("%1 cell %2: no type heading").arg(when, number);
                continue;
            }
            // One head for every type: the number off the frame, a gap,
            // the type on the number's line, and the stem under both.
            auto* numberLabel = child<QLabel>(cell, "label_id");
            const QRect numberBox(numberLabel->mapTo(viewport, QPoint(0, 0)), numberLabel->size());
            // Where the digits begin, not where the label does: its left edge plus its margins and
            // indent. QLabel reports an indent of -1 when none is set, hence the qMax. A label at
            // 4 with a margin of 2 and an indent of 6 has its digits at 12.
            const int glyphs = numberBox.left() + numberLabel->contentsRect().left() + qMax(0, numberLabel->indent());
            // If the digits start at 12 and are 18 wide they end at 30, and the type heading may
            // then start at 34 at the earliest.
            const int glyphsEnd = glyphs + numberLabel->fontMetrics().horizontalAdvance(number);
            const QRect headingBox(heading->mapTo(viewport, QPoint(0, 0)), heading->size());
            if (glyphs < 8)
                faults << QStringLiteral("%1 cell %2: number at %3, on the frame").arg(when, number).arg(glyphs);
            if (headingBox.left() < glyphsEnd + 4)
                faults << QStringLiteral("%1 cell %2: type at %3 touches the number ending at %4")
                              .arg(when, number)
                              .arg(headingBox.left())
                              .arg(glyphsEnd);
            // Only the heading's middle has to fall within the height of the number, so the two
            // labels may differ in height or font.
            if (headingBox.center().y() < numberBox.top() || headingBox.center().y() > numberBox.bottom())
                faults << QStringLiteral("%1 cell %2: type beside the number's line").arg(when, number);
            // The stem must begin below the lower of the two, since a wide number label can reach
            // further down than the heading or the other way round.
            auto* stem = child<QLabel>(cell, "textEdit_questiontypename");
            if (stem && stem->isVisibleTo(cell) && !stem->text().isEmpty()
                && stem->mapTo(viewport, QPoint(0, 0)).y() < qMax(headingBox.bottom(), numberBox.bottom()))
                faults << QStringLiteral("%1 cell %2: stem beside the head").arg(when, number);
        }
        return faults;
    };
    QStringList faults;
    // `faults` is assigned inside the condition, so each try measures afresh and the message lists
    // what the last one found.
    QTRY_VERIFY2((faults = check(QStringLiteral("shown"))).isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // A section opened from the list starts at its top.
    if (answered == 0)
        QCOMPARE(area->verticalScrollBar()->value(), 0);

    // An answer opens the explanation: the buttons stay whole.
    QWidget* first = cells->itemAt(0)->widget();
    // A cell with a table of options is answered by a click on its first option. One without is
    // opened by its show-answer button, if that is on screen.
    if (auto* table = child<QTableWidget>(first, "tableWidget_questions")) {
        if (auto* option = qobject_cast<QuestionAnswerCellForm*>(table->cellWidget(0, 0)))
            QTest::mouseClick(child<QLabel>(option, "label_text"), Qt::LeftButton);
    } else if (auto* show = child<QPushButton>(first, "pushButton_showanswer")) {
        if (show->isVisible())
            show->click();
    }
    QTRY_VERIFY2((faults = check(QStringLiteral("answered"))).isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TstPracticePage::answerInTallCellKeepsItsHead()
{
    ConfigFile::setValue(QStringLiteral("QuestionCell/questionCellCount"), QStringLiteral("1"));
    ConfigFile::setValue(QStringLiteral("QuestionCell/questionfont"), QStringLiteral("18"));
    // A question area lower than the cell.
    auto page = openPage(kFirstSection);
    // Low enough, with the large font, for the cell to be taller than the area; the wait below
    // confirms it before the answer is given.
    page->resize(810, 330);
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QTRY_COMPARE(page->lastNumber(), 1);
    auto* area = child<QScrollArea>(page.get(), "scrollArea");
    QWidget* viewport = area->viewport();
    auto* cell = qobject_cast<QuestionCellForm*>(child<QVBoxLayout>(page.get(), "verticalLayout_add")->itemAt(0)->widget());
    QVERIFY(cell);
    QTRY_VERIFY(cell->height() > viewport->height());
    auto* heading = child<QLabel>(cell, "label_typename");
    QVERIFY(heading && heading->isVisible());
    // The cell starts at its top, so the check at the end tells whether answering moved the page.
    QCOMPARE(area->verticalScrollBar()->value(), 0);

    auto* table = child<QTableWidget>(cell, "tableWidget_questions");
    auto* option = qobject_cast<QuestionAnswerCellForm*>(table->cellWidget(0, 0));
    QTest::mouseClick(child<QLabel>(option, "label_text"), Qt::LeftButton);
    QVERIFY(cell->isAnswerRevealed());
    // The row is placed from a zero timer, after the layouts.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // The question's number and type stay in view: the page does not
    // scroll past the head of the question just answered.
    for (QLabel* head : {child<QLabel>(cell, "label_id"), heading}) {
        // The test takes the labels' whole rectangles, so a head that is half scrolled away fails.
        const QRect r(head->mapTo(viewport, QPoint(0, 0)), head->size());
        QVERIFY2(viewport->rect().contains(r), qPrintable(QStringLiteral("%1 at %2..%3")
                                                              .arg(head->objectName())
                                                              .arg(r.top())
                                                              .arg(r.bottom())));
    }
    QCOMPARE(area->verticalScrollBar()->value(), 0);
}

void TstPracticePage::buttonRowScroll_data()
{
    // `value` is the present scroll position; `top` and `bottom` are the row's edges in the
    // content, not in the view.
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("expected");
    // A viewport 400 high, a margin of 6.
    QTest::newRow("whole in view: stays") << 0 << 300 << 340 << 0;
    // A row below the view is brought up by as little as needed: its bottom plus the margin less
    // the view's height, 420 + 6 - 400 = 26. The next row follows the same sum, 940 + 6 - 400 =
    // 546.
    QTest::newRow("half below: just enough") << 0 << 380 << 420 << 26;
    QTest::newRow("far below") << 100 << 900 << 940 << 546;
    // A row above the view is scrolled to its top less the margin, 300 - 6 = 294.
    QTest::newRow("above: up to it") << 500 << 300 << 340 << 294;
    // At 600 high the row cannot fit in 400, and its bottom edge decides: 700 + 6 - 400 = 306. The
    // next row starts from 600 and must reach the same 306, so the result does not depend on where
    // the page was.
    QTest::newRow("taller than the view: its bottom") << 0 << 100 << 700 << 306;
    QTest::newRow("taller, scrolled past the top: its bottom") << 600 << 100 << 700 << 306;
}

void TstPracticePage::buttonRowScroll()
{
    QFETCH(int, value);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, expected);
    QCOMPARE(ButtonRowInView::scrollValue(value, 400, top, bottom, 6), expected);
}

void TstPracticePage::typeWithoutCellTakesItsNumber()
{
    SingleQuestionModelFrom page(SampleSections::store());
    QSignalSpy loaded(&SampleSections::store(), &SqliteClass::sendQuestionBycateIdBycount);
    // The start counts from 0, so 4 and 3 ask for questions 5 to 7. The store sends its signal
    // within the call, which is why the spy already holds it on the next line.
    QCOMPARE(SampleSections::store().selectQuestionsByCateIdByCount(kFirstSection, 4, 3), 0);
    QCOMPARE(loaded.size(), 1);
    auto groups = loaded.first().at(0).value<QList<MainQuestion*>>();
    QCOMPARE(groups.size(), 3);
    // The middle question gets a type for which the page makes no cell. It still uses up number 6,
    // so the cells read 5 and 7 and the last question keeps its place in the section.
    groups[1]->queTypeId = 5;
    page.receiveQuestionBycateIdBycount(groups, 4, 3);
    QCOMPARE(cellNumbers(page), (QStringList{"5", "7"}));
    QCOMPARE(page.firstNumber(), 5);
    QCOMPARE(page.lastNumber(), 7);

    // An empty page leaves the area empty and the last number as it was.
    page.receiveQuestionBycateIdBycount({}, 9, 3);
    QCOMPARE(cellCount(page), 0);
    // The first number follows the start handed in, 9 + 1, even when there are no questions.
    QCOMPARE(page.firstNumber(), 10);
    QCOMPARE(page.lastNumber(), 7);
}

void TstPracticePage::errorReportOfAQuestion()
{
    QPointer<FakeFeedback> opened;
    ServiceDialogFactory::setOpener(ServiceDialogFactory::Feedback,
                                    [&opened](const ServiceDialogFactory::Request& request) -> QWidget* {
                                        // A request with another mode or colour is turned down
                                        // with null. `opened` then stays null and the check below
                                        // fails, so this line also tests what the page asks for.
                                        if (request.mode != 1 || request.skinColor != kSkin)
                                            return nullptr;
                                        opened = new FakeFeedback;
                                        // Makes the close() in cleanup() delete the widget as
                                        // well.
                                        opened->setAttribute(Qt::WA_DeleteOnClose);
                                        opened->show();
                                        return opened;
                                    });
    SingleQuestionModelFrom page(SampleSections::store());
    page.setSkinColor(kSkin);
    page.receiveChangeError(7, 42, QStringLiteral("题干"));
    QVERIFY(opened);
    // The first argument, 7, is not passed on as the type: the dialog is given 0, while the
    // question's id and text arrive unchanged.
    QCOMPARE(opened->conType, 0);
    QCOMPARE(opened->queId, 42);
    QCOMPARE(opened->text, QStringLiteral("题干"));
}

void TstPracticePage::explanationWhileMouseOnLabel()
{
    SingleQuestionModelFrom page(SampleSections::store());
    page.show();
    auto* label = child<QLabel>(&page, "label_typetext");
    // The event is made by hand, so the test does not depend on where the real mouse pointer is.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(label, &enter);
    QPointer<QWidget> shown = SampleSections::shownWindow("InterpretationForm");
    QVERIFY(shown);
    const QPoint corner = label->mapToGlobal(QPoint(0, 0));
    // Placed 5 pixels under the label and starting 80 to the left of its right edge. For a label
    // 100 by 20 at (300, 50) that is (320, 75).
    QCOMPARE(shown->pos(), QPoint(corner.x() + label->width() - 80, corner.y() + label->height() + 5));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(label, &leave);
    // Leaving deletes the window during the event itself; nothing is waited for.
    QVERIFY(shown.isNull());

    // By Tab too: the label takes the focus and keeps it while the
    // explanation shows; a reader hears it from the label.
    QVERIFY(label->focusPolicy() & Qt::TabFocus);
    QVERIFY(label->accessibleDescription().contains(QStringLiteral("B1型题：标准配伍题")));
    // A widget gets the keyboard focus only in the active window, so the page is made active
    // first.
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // Not when the window hands it the focus.
    label->clearFocus();
    // This is the reason Qt gives when a window becomes active and returns the focus to its
    // widget. Opening the explanation then would make it pop up whenever the user came back to the
    // program.
    label->setFocus(Qt::ActiveWindowFocusReason);
    // With the focus the window opens a little later, from the event loop, so its absence is
    // checked after some events have been handled.
    QTest::qWait(20);
    QVERIFY(!SampleSections::shownWindow("InterpretationForm"));
    label->clearFocus();
    label->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(SampleSections::shownWindow("InterpretationForm"));
    QPointer<QWidget> byKeys = SampleSections::shownWindow("InterpretationForm");
    QCOMPARE(QApplication::focusWidget(), label);
    // If the explanation became the active window, the label would lose the focus, and losing the
    // focus is what closes the explanation.
    QCOMPARE(QApplication::activeWindow(), &page);
    label->clearFocus();
    QVERIFY(byKeys.isNull());
}

void TstPracticePage::clockAndLook()
{
    SingleQuestionModelFrom page(SampleSections::store());
    auto* clock = child<QLabel>(&page, "label_time");
    // Drawn and read as it counts from the start.
    QCOMPARE(clock->text(), QStringLiteral("计时:00:00:00"));
    // One tick is one second. The slot is called directly, so the test does not wait for a timer.
    page.receiveTimeOut();
    QCOMPARE(clock->text(), QStringLiteral("计时:00:00:01"));

    page.setSkinColor(QStringLiteral("255,127,167,255"));
    QCOMPARE(child<CRoundProcessBar>(&page, "progressBar_count")->barColor(), QStringLiteral("255,127,167,255"));
    // The buttons are compared with the style the page's own function builds for the colour, so a
    // change to that style needs no change here.
    for (const char* name : {"pushButton_return", "pushButton_up", "pushButton_down", "pushButton_cellcount"})
        QCOMPARE(child<QPushButton>(&page, name)->styleSheet(),
                 SingleQuestionModelFrom::buttonStyle(QStringLiteral("255,127,167,255")));
    QCOMPARE(child<QPushButton>(&page, "pushButton_font")->toolTip(), QStringLiteral("字体"));
}

void TstPracticePage::deletedWhileLoading()
{
    // A large page size gives the load more cells to make, so that the page is more likely to be
    // deleted in the middle of it.
    ConfigFile::setValue(QStringLiteral("QuestionCell/questionCellCount"), QStringLiteral("20"));
    for (int i = 0; i < 5; ++i) {
        auto page = openPage(kFirstSection + i % 3);
        // Even rounds delete the page before the event loop has run again, odd ones after a
        // millisecond of it. The sections change from round to round: 111, 112, 113, 111, 112.
        if (i % 2)
            QTest::qWait(1);
        page.reset();
    }
    // Delivers what the deleted pages left in the queue. Nothing is compared here; the test passes
    // if no late result or timer reaches a page that is gone.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstPracticePage::shownInParts()
{
    SingleQuestionModelFrom page(SampleSections::store());
    page.setSkinColor(kSkin);
    // Low enough that six cells do not fit, so some must be left to join later.
    page.resize(800, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.setChapterData(sectionRecord(kFirstSection), 0, QString());
    QTRY_VERIFY(page.lastNumber() == 1 && !page.isLoading());

    // A page handed in while the next one is read ahead would be taken for it.
    auto deliver = [&page](int start, int count) {
        if (!QTest::qWaitFor([&page] { return !page.isReadingAhead(); }))
            return false;
        // Made after the wait, so that a signal from reading ahead is not counted with the one
        // asked for here.
        QSignalSpy loaded(&SampleSections::store(), &SqliteClass::sendQuestionBycateIdBycount);
        if (SampleSections::store().selectQuestionsByCateIdByCount(kFirstSection, start, count) != 0
            || loaded.size() != 1)
            return false;
        // Hands the questions to the page's slot directly, with the start and count they were read
        // with. This gives pages of six although the page size in use is 1.
        page.receiveQuestionBycateIdBycount(loaded.first().at(0).value<QList<MainQuestion*>>(), start, count);
        return true;
    };

    // The cells that fill the area come first; the page counts as loaded
    // once the others have joined them, in order.
    QVERIFY(deliver(0, 6));
    // The remaining cells join from the event loop, and no events have been handled since the
    // call, so the page still counts as loading here.
    QVERIFY(page.isLoading());
    QVERIFY(cellCount(page) >= 1 && cellCount(page) < 6);
    QCOMPARE(cellNumbers(page).first(), QStringLiteral("1"));
    // Still the last number of the page before. It moves to 6 when the page is complete, so it
    // cannot be used to count the cells on show.
    QCOMPARE(page.lastNumber(), 1);
    QTRY_VERIFY(!page.isLoading());
    QCOMPARE(cellNumbers(page), (QStringList{"1", "2", "3", "4", "5", "6"}));
    QCOMPARE(page.firstNumber(), 1);
    QCOMPARE(page.lastNumber(), 6);

    // "下一页" before the rest has joined goes on from the whole page.
    QVERIFY(deliver(0, 6));
    QVERIFY(cellCount(page) < 6);
    page.on_pushButton_down_clicked();
    // The step starts from the end of the six delivered questions and not from the few cells on
    // show. With a page size of 1 the new page holds question 7 alone.
    QTRY_VERIFY(page.firstNumber() == 7 && !page.isLoading());
    QCOMPARE(cellNumbers(page), QStringList{"7"});

    // Another section drops the rest.
    QVERIFY(deliver(0, 6));
    page.setChapterData(sectionRecord(kLastSection), 0, QString());
    // Checked again after the wait: cells of the old section still due to join must not land among
    // those of the new one, which has a single cell.
    QVERIFY(cellCount(page) < 6);
    QTRY_VERIFY(page.lastNumber() == 1 && !page.isLoading());
    QCOMPARE(cellCount(page), 1);
}

QTEST_MAIN(TstPracticePage)
#include "tst_practicepage.moc"

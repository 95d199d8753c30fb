/*
 * Drives the chapter browser, a tree of subjects and chapters beside a table of the chosen
 * chapter's sections, on a new sample bank for each test. Sections are loaded while the event loop
 * runs, so the tests wait for the row count and for isLoading() to turn false before they read
 * rows. Practice is written straight to the store behind the browser's back, which shows when the
 * browser reads its counts again. Rows are compared by pointer to tell a refresh, which keeps the
 * widgets, from a reload, which makes new ones. The first chapter has id 11 and its sections 111
 * to 113, so row r shows section 111 + r.
 */
#include "CRoundProcessBar.h"
#include "ClearQuestionsRecord.h"
#include "ExamCellForm.h"
#include "ExamQuestionsWidget.h"
#include "SampleSections.h"
#include "SectionRow.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const QString kSkin = QStringLiteral("80,153,2,255");

// Looks through nested children too and returns null when no child of that type has the name.
// Callers use the result directly, so renaming a widget in a form makes these tests crash rather
// than fail.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// What the main window copies out of a section record while it is valid.
struct Sent
{
    SectionRow section;
    // Starts at a value the browser is not expected to send; the tests look for 0 or 1.
    int mode = -1;
    QString chapter;
};

// The first chapter's three sections have all arrived and the worker is done.
bool showFirstChapter(ExamQuestionsWidget& browser)
{
    browser.show();
    browser.showCurrentChapter();
    // Both conditions are needed: the third row can be in the table while the load has yet to
    // finish, and a click at that moment would meet a loading browser.
    return QTest::qWaitFor([&browser] { return browser.rowCount() == 3 && !browser.isLoading(); });
}

QString titleOf(ExamCellForm* row)
{
    // Reads the label, which puts the row's number before the section's name ("2. 第二节 …");
    // getTitle() gives the name without it.
    return child<QLabel>(row, "label_title")->text();
}

} // namespace

class TstChapterBrowser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void treeOfSubjectsAndChapters();
    void firstShowLoadsLaterShowsRefresh();
    void subjectClickTogglesChapterClickReloads();
    void sendsSectionRecord_data();
    void sendsSectionRecord();
    void rowsOutsideTheTableAreIgnored_data();
    void rowsOutsideTheTableAreIgnored();
    void chapterClickedDuringLoadReplacesIt();
    void clearDialogRefreshesRow_data();
    void clearDialogRefreshesRow();
    void rowsTakeNewSkinAtOnce();
    void emptyBankSelectsNothing();

private:
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TstChapterBrowser::init()
{
    // Emptying the pointer first destroys the old folder before the new one is made. With a single
    // reset(new …) the new folder would be constructed while the old one still existed, and the
    // old destructor would run last.
    m_folder.reset();
    m_folder.reset(new TempProgramFolder);
    QVERIFY(SampleSections::open(m_folder->path()));
}

void TstChapterBrowser::cleanup()
{
    // Widgets handed to deleteLater() are destroyed here, while the store they were given is still
    // open. The folder itself stays until the next init() or the end of the test object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SampleSections::close();
}

void TstChapterBrowser::treeOfSubjectsAndChapters()
{
    ExamQuestionsWidget browser(SampleSections::store());
    auto* tree = child<QTreeWidget>(&browser, "treeWidget");
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("生理学"));
    QCOMPARE(tree->topLevelItem(0)->text(1), QStringLiteral("1"));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("内科学"));
    QTreeWidgetItem* chapter = tree->topLevelItem(0)->child(1);
    QCOMPARE(chapter->text(0), QStringLiteral("第二章 血液循环"));
    QCOMPARE(chapter->text(1), QStringLiteral("12"));
    QVERIFY(chapter->toolTip(0).contains(QStringLiteral("第二章 血液循环")));
    QVERIFY(!tree->topLevelItem(0)->isExpanded());
    // Column 1 holds the subject's or chapter's id as text, "1" or "12"; it is there for the code
    // to read and so stays hidden.
    QVERIFY(tree->isColumnHidden(1));
    QVERIFY(tree->isHeaderHidden());
    // Building the browser fills the tree but loads no sections.
    QCOMPARE(browser.currentRow(), -1);
    QCOMPARE(child<QTableWidget>(&browser, "tableWidget")->rowCount(), 0);
}

void TstChapterBrowser::firstShowLoadsLaterShowsRefresh()
{
    ExamQuestionsWidget browser(SampleSections::store());
    browser.setSkinColor(kSkin);
    browser.show();
    browser.showCurrentChapter();
    auto* tree = child<QTreeWidget>(&browser, "treeWidget");
    // With no chapter chosen yet, the first call opens the first subject, selects its first
    // chapter and starts the load.
    QVERIFY(tree->topLevelItem(0)->isExpanded());
    QCOMPARE(tree->currentItem()->text(1), QStringLiteral("11"));
    QTRY_COMPARE(browser.rowCount(), 3);
    QTRY_VERIFY(!browser.isLoading());
    QCOMPARE(browser.chapterName(), QStringLiteral("第一章 细胞的基本功能"));
    QCOMPARE(titleOf(browser.rowAt(2)), QStringLiteral("3. 第三节 骨骼肌的收缩功能"));
    QCOMPARE(browser.rowAt(0)->getCateId(), 111);
    QCOMPARE(browser.rowAt(0)->getTotal(), QString::number(SampleSections::questionIds(111).size()));
    QCOMPARE(browser.rowAt(0)->getLastTime(), QString());
    QCOMPARE(child<QTableWidget>(&browser, "tableWidget")->rowHeight(0), 54);

    // Practising row 1 and coming back re-reads that row only.
    QList<ExamCellForm*> rows{browser.rowAt(0), browser.rowAt(1), browser.rowAt(2)};
    // Makes row 1 the current one. Sections 111 and 112 are then both practised, yet the refresh
    // reads the current row alone, which is why row 0 still shows 0 learned at the end.
    browser.receiveSingle(1);
    SampleSections::practise(111, 2);
    SampleSections::practise(112, 3);
    browser.showCurrentChapter();
    // A refresh finishes within the call, so there is nothing to wait for.
    QVERIFY(!browser.isLoading());
    QCOMPARE((QList<ExamCellForm*>{browser.rowAt(0), browser.rowAt(1), browser.rowAt(2)}), rows);
    QCOMPARE(browser.rowAt(1)->getLearnedCount(), 3);
    // practise() answers two of the first three questions right and one wrong.
    QCOMPARE(browser.rowAt(1)->getCorrectCount(), 2);
    QCOMPARE(child<CRoundProcessBar>(browser.rowAt(1), "progressBar_learn_2")->currentValue(), QStringLiteral("3"));
    QCOMPARE(titleOf(browser.rowAt(1)), QStringLiteral("2. 第二节 细胞的生物电现象"));
    QRegularExpression practised(QStringLiteral("^\\d{4}年\\d{1,2}月\\d{1,2}日 \\d\\d:\\d\\d:\\d\\d$"));
    QVERIFY2(practised.match(browser.rowAt(1)->getLastTime()).hasMatch(), qPrintable(browser.rowAt(1)->getLastTime()));
    QCOMPARE(browser.rowAt(0)->getLearnedCount(), 0);
    QCOMPARE(browser.rowAt(0)->getLastTime(), QString());
}

void TstChapterBrowser::subjectClickTogglesChapterClickReloads()
{
    ExamQuestionsWidget browser(SampleSections::store());
    QVERIFY(showFirstChapter(browser));
    QCOMPARE(browser.rowCount(), 3);
    auto* tree = child<QTreeWidget>(&browser, "treeWidget");
    ExamCellForm* before = browser.rowAt(0);

    const QModelIndex second = tree->model()->index(1, 0);
    // A click on a subject opens or closes it and leaves the sections on show alone: nothing loads
    // and row 0 is the same widget.
    browser.on_treeWidget_clicked(second);
    QVERIFY(tree->topLevelItem(1)->isExpanded());
    browser.on_treeWidget_clicked(second);
    QVERIFY(!tree->topLevelItem(1)->isExpanded());
    QVERIFY(!browser.isLoading());
    QCOMPARE(browser.rowAt(0), before);

    // The chapter already shown loads again.
    browser.receiveSingle(0);
    // Gives the browser a current row first, so that the -1 after the click proves that the reload
    // dropped it.
    QCOMPARE(browser.currentRow(), 0);
    emit tree->clicked(tree->currentIndex());
    QCOMPARE(browser.currentRow(), -1);
    QTRY_COMPARE(browser.rowCount(), 3);
    QTRY_VERIFY(!browser.isLoading());
    // `before` is compared as an address and must not be used, since the reload may have deleted
    // that row.
    QVERIFY(browser.rowAt(0) != before);
}

void TstChapterBrowser::sendsSectionRecord_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("mode");
    QTest::newRow("first row") << 0 << 0;
    QTest::newRow("middle row") << 1 << 0;
    // Mode 1 marks the last section of the chapter, 0 a section with another after it.
    QTest::newRow("last row") << 2 << 1;
}

void TstChapterBrowser::sendsSectionRecord()
{
    QFETCH(int, row);
    QFETCH(int, mode);
    ExamQuestionsWidget browser(SampleSections::store());
    QVERIFY(showFirstChapter(browser));
    // Practised after the rows were read: the record carries the counts of
    // the store, not those the row showed.
    SampleSections::practise(111 + row, 3);
    QList<Sent> sent;
    // The record arrives by reference and is good for the length of the signal, so the slot copies
    // it into `sent`.
    connect(&browser, &ExamQuestionsWidget::sendDataToSingleQuestionForm, this,
            [&sent](const SectionRow& section, int m, QString chapter) {
                Sent s;
                s.section = section;
                s.mode = m;
                s.chapter = chapter;
                sent << s;
            });
    QTest::mouseClick(child<QPushButton>(browser.rowAt(row), "pushButton_learn"), Qt::LeftButton);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(browser.currentRow(), row);
    const int cateId = 111 + row;
    const SectionRow& section = sent.first().section;
    QCOMPARE(section.cateId, cateId);
    QCOMPARE(section.name, browser.rowAt(row)->getTitle());
    QCOMPARE(section.questions, SampleSections::questionIds(cateId).size());
    QCOMPARE(section.answered, 3);
    QCOMPARE(section.right, 2);
    QCOMPARE(sent.first().mode, mode);
    QCOMPARE(sent.first().chapter, QStringLiteral("第一章 细胞的基本功能"));
}

void TstChapterBrowser::rowsOutsideTheTableAreIgnored_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("-1") << -1;
    QTest::newRow("one past the last") << 3;
    QTest::newRow("far out") << 1000;
}

void TstChapterBrowser::rowsOutsideTheTableAreIgnored()
{
    QFETCH(int, row);
    ExamQuestionsWidget browser(SampleSections::store());
    QVERIFY(showFirstChapter(browser));
    // This sends a record itself, so it has to come before the spy is set up. It also makes row 1
    // current, and the bad rows must leave it so.
    browser.receiveSingle(1);
    QSignalSpy sent(&browser, &ExamQuestionsWidget::sendDataToSingleQuestionForm);
    browser.receiveSingle(row);
    // The section id is a real one; the row alone makes the browser refuse, and no dialog opens.
    browser.receiveClear(111, row);
    QCOMPARE(sent.size(), 0);
    QCOMPARE(browser.currentRow(), 1);
    QVERIFY(!SampleSections::shownWindow("ClearQuestionsRecord"));
}

void TstChapterBrowser::chapterClickedDuringLoadReplacesIt()
{
    ExamQuestionsWidget browser(SampleSections::store());
    browser.show();
    auto* tree = child<QTreeWidget>(&browser, "treeWidget");
    tree->topLevelItem(0)->setExpanded(true);
    tree->topLevelItem(1)->setExpanded(true);
    // Three clicks in a row, no event handled between them: the last wins.
    for (QTreeWidgetItem* chapter : {tree->topLevelItem(0)->child(0), tree->topLevelItem(0)->child(1),
                                     tree->topLevelItem(1)->child(1)}) {
        // The item is made current before the slot is called, as a mouse click in a tree would do.
        tree->setCurrentItem(chapter);
        browser.on_treeWidget_clicked(tree->currentIndex());
    }
    QCOMPARE(browser.chapterName(), QStringLiteral("第二章 呼吸系统疾病"));
    QTRY_COMPARE(browser.rowCount(), 3);
    QTRY_VERIFY(!browser.isLoading());
    // Leaves time for rows of the two replaced loads to turn up. A count of 3 would not show which
    // chapter they came from, so the ids are checked as well.
    QTest::qWait(20);
    QCOMPARE(browser.rowCount(), 3);
    QCOMPARE(child<QTableWidget>(&browser, "tableWidget")->rowCount(), 3);
    QCOMPARE((QList<int>{browser.rowAt(0)->getCateId(), browser.rowAt(1)->getCateId(), browser.rowAt(2)->getCateId()}),
             (QList<int>{221, 222, 223}));
    // Numbering starts again at 1 for the new chapter and does not run on from rows of a dropped
    // load.
    QCOMPARE(titleOf(browser.rowAt(0)).left(3), QStringLiteral("1. "));
}

void TstChapterBrowser::clearDialogRefreshesRow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answered");
    QTest::newRow("确  定 clears and refreshes") << "pushButton_save" << 0;
    // Four answers are stored after the rows were read, so the row still shows 0. Its change to 4
    // on cancelling proves that closing the dialog reads the section again.
    QTest::newRow("取消 still refreshes") << "pushButton_save_2" << 4;
}

void TstChapterBrowser::clearDialogRefreshesRow()
{
    QFETCH(QString, button);
    QFETCH(int, answered);
    ExamQuestionsWidget browser(SampleSections::store());
    browser.setSkinColor(kSkin);
    QVERIFY(showFirstChapter(browser));
    ExamCellForm* row = browser.rowAt(2);
    SampleSections::practise(113, 4);
    QCOMPARE(row->getLearnedCount(), 0);

    QTest::mouseClick(child<QPushButton>(row, "pushButton_clear"), Qt::LeftButton);
    QCOMPARE(browser.currentRow(), 2);
    QPointer<ClearQuestionsRecord> dialog =
        qobject_cast<ClearQuestionsRecord*>(SampleSections::shownWindow("ClearQuestionsRecord"));
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    QVERIFY(child<QPushButton>(dialog, "pushButton_save")->styleSheet().contains(kSkin));
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    // The dialog deletes itself once closed; the row is looked at after that.
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(row->getLearnedCount(), answered);
    QCOMPARE(row->getLastTime().isEmpty(), answered == 0);
    QCOMPARE(browser.rowAt(0)->getLearnedCount(), 0);
}

void TstChapterBrowser::rowsTakeNewSkinAtOnce()
{
    ExamQuestionsWidget browser(SampleSections::store());
    browser.setSkinColor(kSkin);
    QVERIFY(showFirstChapter(browser));
    ExamCellForm* old = browser.rowAt(0);
    browser.setSkinColor(QStringLiteral("255,127,167,255"));
    browser.showCurrentChapter();
    // The same widget is still there, so the new colour was put on the existing row and not gained
    // by rebuilding it.
    QCOMPARE(browser.rowAt(0), old);
    // Rows already shown follow the skin at once, new ones are made in it.
    QCOMPARE(child<CRoundProcessBar>(old, "progressBar_learn_2")->barColor(), QStringLiteral("255,127,167,255"));
    QVERIFY(child<QPushButton>(old, "pushButton_learn")->styleSheet().contains(QLatin1String("rgba(255,127,167,255)")));
    auto* tree = child<QTreeWidget>(&browser, "treeWidget");
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    browser.on_treeWidget_clicked(tree->currentIndex());
    QTRY_COMPARE(browser.rowCount(), 3);
    QCOMPARE(child<CRoundProcessBar>(browser.rowAt(0), "progressBar_true_2")->barColor(),
             QStringLiteral("255,127,167,255"));
}

void TstChapterBrowser::emptyBankSelectsNothing()
{
    QVERIFY(SampleSections::number(QStringLiteral("delete from tCate where faId = 1")) == -1
            || SampleSections::number(QStringLiteral("select count(*) from tCate where faId = 1")) == 0);
    // Built after the rows are gone, because the constructor already fills the tree. Without a
    // chapter to select, showing it starts no load, and a second call must cope with that as well.
    ExamQuestionsWidget browser(SampleSections::store());
    browser.show();
    browser.showCurrentChapter();
    QVERIFY(!browser.isLoading());
    QCOMPARE(browser.rowCount(), 0);
    QCOMPARE(browser.currentRow(), -1);
    browser.showCurrentChapter();
    QCOMPARE(browser.rowCount(), 0);
}

QTEST_MAIN(TstChapterBrowser)
#include "tst_chapterbrowser.moc"

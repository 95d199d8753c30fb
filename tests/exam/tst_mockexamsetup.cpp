// The mock-exam set-up page on the sample bank: its type table, the stored
// chapter choice, and the start rules with their messages.
#include "ExamPagesFixture.h"
#include "MockExamSetup.h"
#include "MyMessageBox.h"
#include "PaperPart.h"
#include "SimulatedExaminatinWidget.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QHeaderView>
#include <QtTest>

using namespace ExamPagesFixture;

namespace {

// loadedPage() gives this to the page, and the start test expects the same text on the exam window
// that opens.
const QString kColour = QStringLiteral("80,153,2,255");

// Walks the whole tree, whatever the depth, and matches on the hidden id column. Null means that
// no row has the id. Some callers use the result unchecked, so they must pass an id that the
// sample bank holds.
QTreeWidgetItem* rowOf(QTreeWidget* tree, const QString& cateId)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(1) == cateId)
            return *it;
    }
    return nullptr;
}

// Reads the value from the database and not from the tree, so a test can hold what was written
// against what is shown. The id goes into the statement without quotes and has to be numeric.
QString stored(const QString& cateId)
{
    return query(QStringLiteral("select choose from tCate where cateId = %1").arg(cateId));
}

// A row counts as a section when its state column is filled; subjects and chapters leave it empty.
// Ids are returned instead of items so that the caller can look each row up again after clicks.
QStringList sectionIds(QTreeWidget* tree)
{
    QStringList ids;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (!(*it)->text(2).isEmpty())
            ids << (*it)->text(1);
    }
    return ids;
}

} // namespace

// Each test works on a bank and page of its own: init() opens the bank, the test builds the page,
// mostly through loadedPage(), and cleanup() takes both down. Results are read from three places:
// the widgets, the database through query(), and opened(), the list of exam windows that a start
// has produced.
class TstMockExamSetup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void countRules_data();
    void countRules();
    void typeTableFollowsTheBank();
    void treeLoadsAndOverlayGoes();
    void treeIsCountedWhenFirstShown();
    void clickStoresChooseAtOnce();
    void startRefusals_data();
    void startRefusals();
    void startOpensTheExamWithEveryRow();
    void savingPathStoresTheCheckedTree();

private:
    // A page whose tree has arrived.
    SimulatedExaminatinWidget* loadedPage();
    QString shownMessage(SimulatedExaminatinWidget* page);

    // Declared before the page, so that even plain member destruction, which runs in reverse
    // order, removes the page before the folder.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<SimulatedExaminatinWidget> m_page;
};

// Must run before any page is built, since the page takes its data from store(). A failed check
// here makes Qt Test skip the test function.
void TstMockExamSetup::init()
{
    m_folder = openSampleBank();
    QVERIFY(m_folder);
    recordExamRooms();
}

// Takes things down from the user to the used: the page, then the exam windows, then the bank, and
// last the folder the bank was opened from.
void TstMockExamSetup::cleanup()
{
    m_page.reset();
    for (const Opened& o : opened())
        delete o.window.data();
    closeBank();
    m_folder.reset();
}

// Returns null when the tree has not arrived within 20 seconds. QVERIFY cannot be used here
// because it returns without a value, so callers check the pointer themselves. The page stays
// owned by m_page; the pointer is good until the next reset.
SimulatedExaminatinWidget* TstMockExamSetup::loadedPage()
{
    m_page.reset(new SimulatedExaminatinWidget(store(), nullptr));
    m_page->setSkinColor(kColour);
    // The tree is counted once the page is first shown.
    m_page->show();
    if (!QTest::qWaitFor([this] { return !m_page->isLoading(); }, 20000))
        return nullptr;
    return m_page.get();
}

// Gives an empty string both when no box exists yet and when the box is there but hidden, so
// comparing with a message text also proves that the box is on screen.
QString TstMockExamSetup::shownMessage(SimulatedExaminatinWidget* page)
{
    MyMessageBox* box = page->messages().box();
    return box && box->isVisible() ? messageOf(box) : QString();
}

void TstMockExamSetup::countRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("digits") << "12" << 12;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("empty") << "" << 0;
    // 99999999999 is above 2147483647, the largest 32-bit int. The expected result is 0, not a
    // clipped or wrapped number, so such a text counts like an empty one.
    QTest::newRow("beyond int") << "99999999999" << 0;
}

void TstMockExamSetup::countRules()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(MockExamSetup::readCount(text), count);
    // Only the shown value changes: a count of 0 is offered as 5, while 12 passes through as it
    // is. These checks do not depend on the data row.
    QCOMPARE(MockExamSetup::shownCount(0), 5);
    QCOMPARE(MockExamSetup::shownCount(12), 12);
    // 5 and 8 lie beside the type numbers in use (1 to 4, 6 and 7) and must give an empty name,
    // not a neighbour's.
    QVERIFY(MockExamSetup::typeName(5).isEmpty());
    QVERIFY(MockExamSetup::typeName(8).isEmpty());
}

void TstMockExamSetup::typeTableFollowsTheBank()
{
    // A stored count of 0 is offered as 5; the store's map is read when the
    // bank opens.
    QCOMPARE(store().updateQueTypeExamCount(2, 0), 0);
    // Reads the map again after the write above; without this the page would be built from the
    // older count. The 0 written for type 2 is the "5" in the second row below.
    QCOMPARE(store().loadQueTypes(), 0);
    SimulatedExaminatinWidget* page = loadedPage();
    QVERIFY(page);

    auto* table = page->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QStringList names;
    QStringList counts;
    for (int r = 0; r < table->rowCount(); ++r) {
        names << table->item(r, 0)->text();
        // The count sits in a line edit placed in the cell, not in a table item, so it has to be
        // fetched as a cell widget.
        counts << qobject_cast<QLineEdit*>(table->cellWidget(r, 1))->text();
        QCOMPARE(table->item(r, 2)->text(), QStringLiteral("题"));
    }
    // Type 3 stands last; types 10 and up get no row.
    QCOMPARE(names, QStringList({QStringLiteral("单项选择题(A1型题)"), QStringLiteral("单项选择题(A2型题)"),
                                 QStringLiteral("案例分析题(A4型题)"), QStringLiteral("多项选择题(X型题)"),
                                 QStringLiteral("配伍题(B1型题)"), QStringLiteral("共用题干单选题(A3型题)")}));
    QCOMPARE(counts, QStringList({"15", "5", "1", "5", "2", "2"}));
    // Parts and inputs run in parallel, one of each per row; the start tests rely on the same
    // index meaning the same type.
    QCOMPARE(page->parts().size(), page->countInputs().size());
    QVERIFY(page->parts().first()->memo.startsWith(QStringLiteral("每道题下列出")));

    QLineEdit* input = page->countInputs().first();
    input->clear();
    // Key clicks pass through the input's own filtering, one character at a time: "a" and "b" are
    // dropped, and "1" and "2" remain.
    QTest::keyClicks(input, QStringLiteral("a1b2"));
    QCOMPARE(input->text(), QStringLiteral("12"));
}

void TstMockExamSetup::treeLoadsAndOverlayGoes()
{
    SimulatedExaminatinWidget* page = loadedPage();
    QVERIFY(page);
    auto* tree = page->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("生理学"));
    QTreeWidgetItem* section = rowOf(tree, QStringLiteral("111"));
    QVERIFY(section);
    QCOMPARE(section->text(2), QStringLiteral("1"));
    QVERIFY(section->toolTip(0).contains(QStringLiteral("<font color=\"#00aaff\">")));
    // Subjects and chapters carry no state.
    QVERIFY(tree->topLevelItem(0)->text(2).isEmpty());
    QVERIFY(tree->topLevelItem(0)->child(0)->text(2).isEmpty());

    // Shown at its size in the main window, the id and state columns stay
    // out of sight and the names take the width; the type table fits.
    page->resize(817, 625);
    page->show();
    // Column widths are final only once the window has been laid out on screen, so the
    // measurements below wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(page));
    // The columns are squeezed to one pixel and not emptied: their texts still carry the id and
    // state that rowOf() and sectionIds() read.
    QCOMPARE(tree->columnWidth(1), 1);
    QCOMPARE(tree->columnWidth(2), 1);
    QVERIFY(tree->columnWidth(0) > 300);
    auto* table = page->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QVERIFY(!table->verticalHeader()->isVisible());
    QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
    // When the header is no longer than the viewport, all columns fit without scrolling sideways.
    QVERIFY(table->horizontalHeader()->length() <= table->viewport()->width());
}

void TstMockExamSetup::treeIsCountedWhenFirstShown()
{
    // Built after the program's first paint, the page must not count every
    // section of the bank at each start: only once the user opens it.
    m_page.reset(new SimulatedExaminatinWidget(store(), nullptr));
    auto* tree = m_page->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    // Lets the event loop run for a while. Checked at once, the tree would be empty even if the
    // constructor had queued a count.
    QTest::qWait(300);
    QCOMPARE(tree->topLevelItemCount(), 0);
    // The page reports loading from its construction on, before any counting. loadedPage() depends
    // on this: otherwise its wait could end before the tree is there.
    QVERIFY(m_page->isLoading());
    m_page->show();
    QTRY_VERIFY(!m_page->isLoading());
    QCOMPARE(tree->topLevelItemCount(), 2);
    // Shown again, it is not counted again.
    m_page->hide();
    m_page->show();
    QVERIFY(!m_page->isLoading());
    QCOMPARE(tree->topLevelItemCount(), 2);
}

void TstMockExamSetup::clickStoresChooseAtOnce()
{
    // A section stored as partly chosen shows as chosen.
    QCOMPARE(store().updateCateChoose(112, 2), 0);
    // The page is built after the write above, because the tree takes its states from the bank
    // while loading.
    SimulatedExaminatinWidget* page = loadedPage();
    QVERIFY(page);
    auto* tree = page->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    QTreeWidgetItem* section = rowOf(tree, QStringLiteral("111"));
    // The state column keeps the stored 2 as it is; it is not turned into 1.
    QCOMPARE(rowOf(tree, QStringLiteral("112"))->text(2), QStringLiteral("2"));

    page->receiveItemClicked(section, 0);
    QCOMPARE(section->text(2), QStringLiteral("0"));
    // Read straight after the click with no waiting, so the write must be finished when the
    // handler returns. Section 111 goes from 1 to 0 and, with the next click, back to 1.
    QCOMPARE(stored(QStringLiteral("111")), QStringLiteral("0"));
    page->receiveItemClicked(section, 0);
    QCOMPARE(section->text(2), QStringLiteral("1"));
    QCOMPARE(stored(QStringLiteral("111")), QStringLiteral("1"));

    // A chapter only opens and closes.
    QTreeWidgetItem* chapter = section->parent();
    // Remembered instead of assumed, so the test holds whether chapters start open or closed.
    const bool expanded = chapter->isExpanded();
    page->receiveItemClicked(chapter, 0);
    QCOMPARE(chapter->isExpanded(), !expanded);
    QCOMPARE(stored(QStringLiteral("11")), QStringLiteral("0"));
}

void TstMockExamSetup::startRefusals_data()
{
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<bool>("zeroCounts");
    QTest::addColumn<bool>("noChapter");
    QTest::addColumn<QString>("message");
    // This column shows how far a refused start gets. With a window open, type 1 keeps its 15, so
    // nothing was saved. In the other two cases the typed 0 or 9 is already stored, so saving
    // comes before the check for zero counts and the check for chapters.
    QTest::addColumn<QString>("storedA1");
    QTest::newRow("window open") << true << false << false << QStringLiteral("不能同时打开两个考试窗口.") << "15";
    QTest::newRow("all zero") << false << true << false << QStringLiteral("题目数量不能全为0.") << "0";
    QTest::newRow("no chapter") << false << false << true << QStringLiteral("请勾选章节.") << "9";
}

void TstMockExamSetup::startRefusals()
{
    QFETCH(bool, windowOpen);
    QFETCH(bool, zeroCounts);
    QFETCH(bool, noChapter);
    QFETCH(QString, message);
    QFETCH(QString, storedA1);

    SimulatedExaminatinWidget* page = loadedPage();
    QVERIFY(page);
    auto* tree = page->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    if (noChapter) {
        // Chosen, then taken back: no section is left in state "1".
        for (const QString& id : sectionIds(tree)) {
            QTreeWidgetItem* row = rowOf(tree, id);
            // A row at "0" takes two clicks, 0 to 1 to 0, and a row at "1" takes one. Both end at
            // "0" after a real change.
            if (row->text(2) == QLatin1String("0"))
                page->receiveItemClicked(row, 0);
            page->receiveItemClicked(row, 0);
        }
    }
    // In the zero case even rows get "0" and odd rows an empty text, so both ways of giving no
    // count are covered.
    for (int r = 0; r < page->countInputs().size(); ++r)
        page->countInputs().at(r)->setText(zeroCounts ? (r % 2 ? "" : "0") : QStringLiteral("9"));
    store().setTalkExamOpen(windowOpen);

    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("pushButton_startExam")), Qt::LeftButton);

    QCOMPARE(shownMessage(page), message);
    QVERIFY(opened().isEmpty());
    QCOMPARE(query(QStringLiteral("select exam_count from tQueType where queTypeId = 1")), storedA1);
    // The empty inputs must have been stored as '0' as well; an empty text in the column would be
    // counted here and fail the test.
    if (zeroCounts)
        QCOMPARE(query(QStringLiteral("select count(*) from tQueType where exam_count != '0' and queTypeId in "
                                      "(1,2,3,4,6,7)")),
                 QStringLiteral("0"));
}

void TstMockExamSetup::startOpensTheExamWithEveryRow()
{
    SimulatedExaminatinWidget* page = loadedPage();
    QVERIFY(page);
    // A single row above 0 is enough to start: the first asks for 3 questions and the others for
    // none.
    for (int r = 0; r < page->countInputs().size(); ++r)
        page->countInputs().at(r)->setText(r == 0 ? QStringLiteral("3") : QStringLiteral("0"));
    auto* start = page->findChild<QPushButton*>(QStringLiteral("pushButton_startExam"));
    QTest::mouseClick(start, Qt::LeftButton);

    QCOMPARE(opened().size(), 1);
    // A reference into the recorded list, valid only until opened() is cleared further down.
    const Opened& room = opened().first();
    QCOMPARE(room.entry, QStringLiteral("mock"));
    QCOMPARE(room.colour, kColour);
    // Every row goes, also those with count 0.
    QCOMPARE(room.rows.size(), page->parts().size());
    // Each pair is the type number and its count, so the first row reads as type 1 with 3
    // questions.
    QCOMPARE(room.rows.first(), qMakePair(1, 3));
    QCOMPARE(room.rows.at(1), qMakePair(2, 0));
    // Opening the exam sets the flag that the refusal test sets by hand; closing the window has to
    // clear it again.
    QVERIFY(store().isTalkExamOpen());
    QVERIFY(page->messages().box() == nullptr);

    // A second press while the window is open is refused; once it has been
    // closed the button opens a new one.
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(shownMessage(page), QStringLiteral("不能同时打开两个考试窗口."));
    room.window->close();
    QVERIFY(!store().isTalkExamOpen());
    // Drops the closed window's record so that the size checked below counts the new window alone.
    // The room reference must not be used after this.
    opened().clear();
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(opened().size(), 1);
}

void TstMockExamSetup::savingPathStoresTheCheckedTree()
{
    SimulatedExaminatinWidget* page = loadedPage();
    QVERIFY(page);
    auto* tree = page->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    // Check states stand in for the images on this path.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        (*it)->setCheckState(0, Qt::Unchecked);
    QTreeWidgetItem* section = rowOf(tree, QStringLiteral("111"));
    section->setCheckState(0, Qt::Checked);
    // The check state of a single item does not reach its parents by itself. This call carries it
    // upwards: 111 is checked and 112 is not, so chapter 11 becomes partly checked.
    page->propagateCheckState(section, Qt::Checked, 3);
    QCOMPARE(section->parent()->checkState(0), Qt::PartiallyChecked);
    // The stored numbers differ from Qt's enum: the bank holds 1 for checked and 2 for partly
    // checked, while Qt::PartiallyChecked is 1 and Qt::Checked is 2. A plain cast would swap them.
    QCOMPARE(stored(QStringLiteral("11")), QStringLiteral("2"));

    // Connected before the call, so that an emission made during it would be counted too.
    QSignalSpy done(page, &SimulatedExaminatinWidget::sendStartTalk);
    page->countInputs().first()->setText(QStringLiteral("4"));
    // The rows come back at once with the typed counts filled in, while the tree is still being
    // written. The stored values can only be relied on after the wait below.
    const QList<PaperPart*> rows = page->getTalkExamQuestion();
    QCOMPARE(rows.first()->count, 4);
    // The worker writes every node; its end opens the exam.
    QVERIFY(QTest::qWaitFor([] { return !opened().isEmpty(); }, 20000));
    QCOMPARE(stored(QStringLiteral("111")), QStringLiteral("1"));
    QCOMPARE(stored(QStringLiteral("112")), QStringLiteral("0"));
    // Subject 1 is two levels above the checked section and is stored as partly chosen as well.
    QCOMPARE(stored(QStringLiteral("1")), QStringLiteral("2"));
    QCOMPARE(done.count(), 0);
}

QTEST_MAIN(TstMockExamSetup)
#include "tst_mockexamsetup.moc"

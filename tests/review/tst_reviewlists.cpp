// The favourites, wrong-question and notes pages on a bank with the user's
// own state: rows in answer-time order with the first one opened, the empty
// message, and loads that are restarted or cleared midway.
#include "CollectionWidget.h"
#include "ErrorQuestionWidget.h"
#include "ReviewBank.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "MainQuestion.h"
#include "TempProgramFolder.h"
#include "TestStore.h"
#include "UserTextWidget.h"

#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

const QString kSkin = QStringLiteral("80,153,2,255");

// Only "wrong" and "favourites" are tested by name. Any other kind, including "notes", ends at the
// last return, so a new kind needs its own branch or its rows would run against UserTextWidget.
std::unique_ptr<ReviewListWidget> makePage(const QString& kind)
{
    if (kind == QLatin1String("wrong"))
        return std::make_unique<ErrorQuestionWidget>(*TestStore::shared());
    if (kind == QLatin1String("favourites"))
        return std::make_unique<CollectionWidget>(*TestStore::shared());
    return std::make_unique<UserTextWidget>(*TestStore::shared());
}

QStringList rowTexts(ReviewListWidget& page)
{
    auto* table = page.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, 0) ? table->item(row, 0)->text() : QStringLiteral("<none>"));
    return texts;
}

// Loading continues through the event loop, so the wait keeps it running until isLoading() turns
// false. It returns false when qWaitFor times out, so callers wrap it in QVERIFY: a QVERIFY in
// here would leave only this helper and not the test.
bool loaded(ReviewListWidget& page)
{
    return QTest::qWaitFor([&page] { return !page.isLoading(); });
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so every row gets a fresh folder and
// opens its own bank with the SQL it needs. The pages are built on the shared store and are local
// to the test functions, so they are destroyed before cleanup() closes that store.
class TstReviewLists : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsInAnswerTimeOrder_data();
    void listsInAnswerTimeOrder();
    void emptyListShowsMessage_data();
    void emptyListShowsMessage();
    void reloadDuringLoadKeepsOneLoad_data();
    void reloadDuringLoadKeepsOneLoad();
    void clearDuringLoadLeavesNothing();
    void clickReadsOptionsAgain();

private:
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TstReviewLists::init()
{
    m_folder.reset(new TempProgramFolder);
}

void TstReviewLists::cleanup()
{
    // The order matters here. Objects waiting on deleteLater() go first, while the store is still
    // open; then the database closes, and only then is the folder released whose path the bank was
    // opened with.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TestStore::shared()->closeDB();
    m_folder.reset();
}

// "extra" holds SQL statements handed to ReviewBank::open() with the bank, and "rows" is the exact
// expected column, including the [n] prefix counted from 1.
void TstReviewLists::listsInAnswerTimeOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QStringList>("rows");

    // Deleted questions (2, 23) and a note that is NULL (7) stay out.
    QTest::newRow("wrong") << "wrong" << QStringList()
                           << QStringList{"[1]肺炎链球菌肺炎的首选药物", "[2]高血压危象的处理", "[3]属于β受体阻滞剂的是"};
    // An empty answer time sorts first.
    QTest::newRow("favourites") << "favourites" << QStringList()
                                << QStringList{"[1]最可能的诊断是", "[2]肺炎链球菌肺炎的首选药物", "[3]高血压的诊断标准"};
    QTest::newRow("notes") << "notes" << QStringList()
                           << QStringList{"[1]肺炎链球菌肺炎的首选药物", "[2]高血压危象的处理"};
    // Only the text of question 30 changes, so it keeps its place at the top of the notes. The
    // file name in brackets must vanish while the row number, also in brackets, stays:
    // "[xindiantu1.png]心电图所示为" is listed as "[1]心电图所示为".
    QTest::newRow("image placeholder dropped")
        << "notes" << QStringList{"update tQue set queText = '[xindiantu1.png]心电图所示为' where queId = 30"}
        << QStringList{"[1]心电图所示为", "[2]高血压危象的处理"};
}

void TstReviewLists::listsInAnswerTimeOrder()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, extra);
    QFETCH(QStringList, rows);
    QVERIFY(ReviewBank::open(m_folder->path(), extra));

    std::unique_ptr<ReviewListWidget> page = makePage(kind);
    page->setSkinColor(kSkin);
    page->show();
    page->reloadQuestions();
    QVERIFY(loaded(*page));

    QCOMPARE(rowTexts(*page), rows);
    auto* table = page->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    auto* view = page->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cell"));
    // No click has been sent, so a current row and a visible cell can only come from the load
    // itself.
    QCOMPARE(table->currentRow(), 0);
    QVERIFY(view->isVisible());
    QVERIFY(view->currentCell());
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("label_message"))->isHidden());
    // The opened question has its options read.
    QVERIFY(!page->questions().first()->subQuestions.first()->options.isEmpty());
}

void TstReviewLists::emptyListShowsMessage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // The leading blanks belong to the label text, as the test compares the whole string.
    QTest::newRow("wrong") << "wrong" << "          您还没做题目，无做题记录！";
    QTest::newRow("favourites") << "favourites" << "          您还没收藏，无收藏记录！";
    QTest::newRow("notes") << "notes" << "          您还没添加学习笔记，无记录！";
}

void TstReviewLists::emptyListShowsMessage()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // One update resets the state behind all three lists, so the same bank is empty for each kind.
    QVERIFY(ReviewBank::open(m_folder->path(),
                             {QStringLiteral("update tQue set userStatus = '0', userFav = '0', userNote = ''")}));
    std::unique_ptr<ReviewListWidget> page = makePage(kind);
    page->show();
    page->reloadQuestions();
    QVERIFY(loaded(*page));

    auto* label = page->findChild<QLabel*>(QStringLiteral("label_message"));
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), message);
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    // isHidden() reports a widget's own hidden state, whereas isVisible() also depends on its
    // parents. That is why the page is shown before the label is checked with isVisible().
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("widget"))->isHidden());
    QVERIFY(page->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cell"))->isHidden());
    QCOMPARE(page->rowCount(), 0);
}

void TstReviewLists::reloadDuringLoadKeepsOneLoad_data()
{
    QTest::addColumn<QString>("kind");
    // The condition selects the rows that belong in the list of that kind. The test adds the
    // filter for deleted questions itself, so it must not be repeated here.
    QTest::addColumn<QString>("condition");
    QTest::newRow("wrong") << "wrong" << "userStatus = '2'";
    QTest::newRow("favourites") << "favourites" << "userFav = '1'";
    QTest::newRow("notes") << "notes" << "userNote != ''";
}

void TstReviewLists::reloadDuringLoadKeepsOneLoad()
{
    QFETCH(QString, kind);
    QFETCH(QString, condition);
    QVERIFY(ReviewBank::open(m_folder->path(), {ReviewBank::manyAnswered(400)}));
    // The expected size is counted in the database, because the bank's own matching questions come
    // on top of the 400 generated ones.
    const int expected =
        ReviewBank::count(QStringLiteral("select count(*) from tQue where IsDel != '1' and ") + condition);
    QVERIFY(expected > 400);

    std::unique_ptr<ReviewListWidget> page = makePage(kind);
    page->show();
    page->reloadQuestions();
    // Let some rows of the first load arrive before the second starts.
    QVERIFY(QTest::qWaitFor([&page] { return page->rowCount() > 0; }));
    page->reloadQuestions();
    // The first restart interrupts a load that has already delivered rows; this one follows at
    // once, with no event loop run in between.
    page->reloadQuestions();
    QVERIFY(loaded(*page));

    // Rows left over from an interrupted load would push the table or the question list above the
    // expected count, so both are compared.
    QCOMPARE(page->rowCount(), expected);
    QCOMPARE(page->questions().size(), expected);
    const QStringList rows = rowTexts(*page);
    // Numbering must start again with the last load: index 0 begins with "[1]" and index 400 with
    // "[401]". The closing bracket in the prefix keeps "[1]" from matching "[10]".
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY2(rows.at(i).startsWith(QStringLiteral("[%1]").arg(i + 1)), qPrintable(rows.at(i)));
}

void TstReviewLists::clearDuringLoadLeavesNothing()
{
    QVERIFY(ReviewBank::open(m_folder->path(), {ReviewBank::manyAnswered(400)}));
    ErrorQuestionWidget page(*TestStore::shared());
    page.show();
    page.reloadQuestions();
    QVERIFY(QTest::qWaitFor([&page] { return page.rowCount() > 0; }));
    page.clearQuestions();
    // Checked before events run again, so clearQuestions() has to end the loading state itself and
    // not leave that to a later event.
    QVERIFY(!page.isLoading());
    // Nothing of the stopped load arrives later.
    QCoreApplication::processEvents();
    // Delivers whatever is still posted, so a late batch of rows would be in the table before the
    // counts are checked.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(page.rowCount(), 0);
    QVERIFY(page.questions().isEmpty());
    QVERIFY(!page.findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cell"))->currentCell());
}

void TstReviewLists::clickReadsOptionsAgain()
{
    QVERIFY(ReviewBank::open(m_folder->path()));
    ErrorQuestionWidget page(*TestStore::shared());
    page.show();
    page.reloadQuestions();
    QVERIFY(loaded(page));
    auto* table = page.findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    auto* view = page.findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cell"));

    // Row 2 is question 4 with options A, B, C; an option added since shows
    // at the next click, and clicking twice leaves one set.
    QVERIFY(TestStore::shared()->execSql(
                QStringLiteral("insert into tQueOpt values (4, 44, 'D', '手术')")) == 0);
    for (int click = 0; click < 2; ++click) {
        // Emitting the signal directly needs no mouse position. Model row 1 is the second line of
        // the list.
        emit table->clicked(table->model()->index(1, 0));
        // Three options plus the inserted one make 4. If a click appended to the options instead
        // of replacing them, the second pass would find 8.
        QCOMPARE(page.questions().at(1)->subQuestions.first()->options.size(), 4);
        QVERIFY(view->currentCell());
    }
}

QTEST_MAIN(TstReviewLists)
#include "tst_reviewlists.moc"

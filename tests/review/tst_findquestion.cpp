// The search page on a bank with the user's own state: the count line
// against a direct count, blank keywords refused, quotes and wildcards
// taken as data, hits opened in search mode, and a clearing mid-search.
#include "FindQuestionWidget.h"
#include "MainQuestion.h"
#include "ModalDialogHandler.h"
#include "QuestionAnswerCellForm.h"
#include "QuestionCellForm.h"
#include "ReviewBank.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "StoreStatement.h"
#include "SubQuestion.h"
#include "TableHeaderLine.h"
#include "TempProgramFolder.h"
#include "TestStore.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

const QString kSkin = QStringLiteral("80,153,2,255");

// Questions the page should find: not deleted, in a group with a category
// and a known type.
int directCount(const QString& keyword)
{
    // The joins drop a question whose group has no category or whose type is unknown. A row with a
    // null IsDel is dropped too, since null != '1' is not true. The keyword is bound, so a quote
    // in it is plain text, but like still reads a percent sign or underscore inside it as a
    // wildcard: 50%2 matches 50, then anything, then 2.
    return ReviewBank::count(QStringLiteral("select count(*) from tCate a, tCateList b, tQue c, tQueType d "
                                            "where a.cateId = b.cateId and b.cateListId = c.cateListId "
                                            "and b.queTypeId = d.queTypeId and c.IsDel != '1' "
                                            "and c.queText like '%' || ? || '%'"),
                             {keyword});
}

} // namespace

// QtTest runs init() and cleanup() around each test function and around each row of a _data table,
// so every row starts with its own folder, bank and page.
class TstFindQuestion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void countLineMatchesDirectCount_data();
    void countLineMatchesDirectCount();
    void blankKeywordIsRefused();
    void hitOpensInSearchModeAndStoresNothing();
    void failedLookupHidesTheView();
    void clearDuringSearchLeavesNothing();
    void countLineShowsWholeText_data();
    void countLineShowsWholeText();
    void countLineElidesOnlyBeyondTwoLines_data();
    void countLineElidesOnlyBeyondTwoLines();

private:
    void search(const QString& typed);
    bool done();

    // The page works on the bank in this folder. Members are destroyed in reverse order, so the
    // page goes before the folder even when cleanup() has not run.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<FindQuestionWidget> m_page;
    QTableWidget* m_table = nullptr;
    ScrollAreaCellForm* m_view = nullptr;
};

void TstFindQuestion::init()
{
    m_folder.reset(new TempProgramFolder);
    // The 300 asked for here is the hit count that the clearing test expects. A failed check
    // returns before the page is built, and QtTest then skips the test function.
    QVERIFY(ReviewBank::open(m_folder->path(), {ReviewBank::manyAnswered(300)}));
    m_page.reset(new FindQuestionWidget(*TestStore::shared()));
    m_page->setSkinColor(kSkin);
    // A child widget reports isVisible() only while its window is shown, and the tests rely on
    // that for the view and the count line.
    m_page->show();
    m_table = m_page->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    m_view = m_page->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cell"));
}

void TstFindQuestion::cleanup()
{
    // The page was built on the shared store, so it goes first, along with whatever was released
    // through deleteLater(). Only then is the database closed and the folder dropped.
    m_page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TestStore::shared()->closeDB();
    m_folder.reset();
}

void TstFindQuestion::search(const QString& typed)
{
    m_page->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(typed);
    QTest::mouseClick(m_page->findChild<QPushButton*>(QStringLiteral("btnSearch")), Qt::LeftButton);
}

bool TstFindQuestion::done()
{
    // Runs the event loop until the page is idle, and gives false when the default timeout passes
    // first, so callers wrap it in QVERIFY.
    return QTest::qWaitFor([this] { return !m_page->isSearching(); });
}

void TstFindQuestion::countLineMatchesDirectCount_data()
{
    // The text in typed goes into the line edit, keyword is what the hits are counted by. They
    // differ only in the row with blanks around the word, where the hits follow the trimmed word
    // while the count line repeats the text as typed.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keyword");
    QTest::newRow("word") << "高血压" << "高血压";
    QTest::newRow("blanks around") << "  高血压  " << "高血压";
    QTest::newRow("no hit") << "没有这样的题" << "没有这样的题";
    QTest::newRow("quote") << "it's" << "it's";
    QTest::newRow("lone quote") << "'" << "'";
    QTest::newRow("percent") << "50%2" << "50%2";
    QTest::newRow("statement text") << "' or 1=1 --" << "' or 1=1 --";
}

void TstFindQuestion::countLineMatchesDirectCount()
{
    QFETCH(QString, typed);
    QFETCH(QString, keyword);
    search(typed);
    QVERIFY(done());

    const int expected = directCount(keyword);
    QVERIFY(expected >= 0);
    QCOMPARE(m_table->rowCount(), expected);
    QCOMPARE(m_table->horizontalHeaderItem(0)->text(),
             QStringLiteral("关键字【%1】:搜索到[%2]个相关项").arg(typed).arg(expected));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // SQLite's like ignores the case of ASCII letters, hence the same here. A keyword with a
        // percent sign can match texts that do not contain it literally, so its rows pass on the
        // second condition.
        QVERIFY(m_table->item(row, 0)->text().contains(keyword, Qt::CaseInsensitive)
                || keyword.contains(QLatin1Char('%')));
        QVERIFY(m_table->item(row, 1)->text().startsWith(QStringLiteral("【")));
    }
    // The bank is untouched by whatever was typed.
    QCOMPARE(ReviewBank::count(QStringLiteral("select count(*) from tQue")), 315);
}

void TstFindQuestion::blankKeywordIsRefused()
{
    search(QStringLiteral("高血压危象"));
    QVERIFY(done());
    QCOMPARE(m_table->rowCount(), 1);

    // The handler is prepared before the click, because a modal dialog runs its own event loop and
    // search() would not return until the dialog was closed.
    ModalDialogHandler dialogs;
    dialogs.close();
    search(QStringLiteral("  \t "));
    QVERIFY(dialogs.allHandled());
    QVERIFY(dialogs.seen().first().texts.contains(QStringLiteral("查找的关健字不能为空.")));
    // Nothing was cleared.
    QCOMPARE(m_table->rowCount(), 1);
    QVERIFY(!m_page->isSearching());
}

void TstFindQuestion::hitOpensInSearchModeAndStoresNothing()
{
    search(QStringLiteral("高血压危象"));
    QVERIFY(done());
    QVERIFY(m_view->isHidden());
    QVERIFY(m_table->item(0, 0)->toolTip().contains(QStringLiteral("<font color=\"#FF0000\">高血压危象</font>")));

    // Emitting the table's signal opens row 0 without depending on where that row is drawn. The
    // slot has finished when emit returns, so the checks can follow at once.
    emit m_table->clicked(m_table->model()->index(0, 0));
    QVERIFY(m_view->isVisible());
    MainQuestion* group = m_page->shownGroup();
    QVERIFY(group);
    QCOMPARE(group->queTypeId, 1);
    QCOMPARE(group->subQuestions.first()->queText, QStringLiteral("高血压危象的处理"));
    QCOMPARE(group->subQuestions.first()->options.size(), 3);

    // Taken before the option is clicked, so the comparison further down shows that answering
    // added no line to tQueLog, whatever the bank held at the start.
    const int journal = ReviewBank::count(QStringLiteral("select count(*) from tQueLog"));
    auto* cell = qobject_cast<QuestionCellForm*>(m_view->currentCell());
    QVERIFY(cell);
    auto* options = cell->findChild<QTableWidget*>(QStringLiteral("tableWidget_questions"));
    auto* option = qobject_cast<QuestionAnswerCellForm*>(options->cellWidget(0, 0));
    QVERIFY(option);
    QTest::mouseClick(option->findChild<QLabel*>(QStringLiteral("label_text")), Qt::LeftButton);

    {
        // A statement holds the store while it lives.
        StoreStatement st(*TestStore::shared(), QStringLiteral("select userStatus, userAnswer, userTime from tQue where queId = 4"));
        QVERIFY(st.exec() && st.next());
        QCOMPARE(st.text(0), QStringLiteral("2"));
        QCOMPARE(st.text(1), QStringLiteral("C"));
        QCOMPARE(st.text(2), QStringLiteral("2024-03-02 09:00:00:500"));
    }
    QCOMPARE(ReviewBank::count(QStringLiteral("select count(*) from tQueLog")), journal);

    // Opening another hit frees the first group without the view using it.
    search(QStringLiteral("高血压"));
    QVERIFY(done());
    emit m_table->clicked(m_table->model()->index(1, 0));
    emit m_table->clicked(m_table->model()->index(0, 0));
    QVERIFY(m_view->currentCell());
}

void TstFindQuestion::failedLookupHidesTheView()
{
    search(QStringLiteral("高血压"));
    QVERIFY(done());
    QVERIFY(m_table->rowCount() >= 2);
    emit m_table->clicked(m_table->model()->index(0, 0));
    QVERIFY(m_view->isVisible());

    // The hit of row 1 is deleted after the search.
    const int queId = ReviewBank::count(QStringLiteral("select queId from tQue where queText = ?"),
                                        {m_table->item(1, 0)->text()});
    // Only the bank changes here; the table keeps its row, so the click below asks for a question
    // that no longer counts as a hit. The check takes 0 from execSql as success.
    QVERIFY(TestStore::shared()->execSql(
                QStringLiteral("update tQue set IsDel = '1' where queId = %1").arg(queId)) == 0);
    emit m_table->clicked(m_table->model()->index(1, 0));
    QVERIFY(m_view->isHidden());
    QVERIFY(!m_page->shownGroup());
    QVERIFY(!m_view->currentCell());
}

void TstFindQuestion::clearDuringSearchLeavesNothing()
{
    search(QStringLiteral("批量题"));
    // There is no done() in between: the search is cleared before the test runs the event loop,
    // while results may still be queued.
    m_page->clearResults();
    QVERIFY(!m_page->isSearching());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_table->rowCount(), 0);
    QVERIFY(m_view->isHidden());

    // The keyword stays, and the next search runs as usual.
    QCOMPARE(m_page->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->text(), QStringLiteral("批量题"));
    // Clicks the button itself instead of calling search(), which would set the text again and
    // hide a lost keyword.
    QTest::mouseClick(m_page->findChild<QPushButton*>(QStringLiteral("btnSearch")), Qt::LeftButton);
    QVERIFY(done());
    QCOMPARE(m_table->rowCount(), 300);
}

void TstFindQuestion::countLineShowsWholeText_data()
{
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<QString>("keyword");
    QTest::newRow("wide page") << 1000 << "高血压危象";
    QTest::newRow("1366 screen") << 806 << "高血压危象";
    QTest::newRow("narrow page") << 600 << "高血压危象";
    QTest::newRow("narrow page, short keyword") << 600 << "高血压";
}

void TstFindQuestion::countLineShowsWholeText()
{
    QFETCH(int, pageWidth);
    QFETCH(QString, keyword);
    m_page->resize(pageWidth, 600);
    auto* line = m_page->findChild<TableHeaderLine*>();
    QVERIFY(line);
    search(keyword);
    QVERIFY(done());
    const QString full = m_table->horizontalHeaderItem(0)->text();
    QVERIFY(full.startsWith(QStringLiteral("关键字【%1】:搜索到[").arg(keyword)));

    // Before and after a hit opens (the view takes part of the width), the
    // whole line is there, inside the table's column, none of it clipped.
    for (int opened = 0; opened < 2; ++opened) {
        if (opened) {
            emit m_table->clicked(m_table->model()->index(0, 0));
            QVERIFY(m_view->isVisible());
        }
        QCoreApplication::processEvents();
        QTRY_COMPARE(line->text(), full);
        QCOMPARE(line->toolTip(), full);
        QVERIFY(line->isVisible());
        const QRect room = line->contentsRect();
        // Measures the text wrapped to the label's width. The height of 10000 is only ample room,
        // so needed.height() is what the wrapped text takes, and that must fit into the label's
        // contents.
        const QRect needed = line->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000),
                                                              Qt::TextWordWrap, full);
        QVERIFY2(needed.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 px of text in %2 px").arg(needed.height()).arg(room.height())));
        // Both geometries are in parent coordinates, so this comparison counts on the line and the
        // table having the same parent.
        QVERIFY(line->geometry().left() >= m_table->geometry().left());
        QVERIFY(line->geometry().right() <= m_table->geometry().right());
        // No header row, so no corner square beside it.
        QVERIFY(m_table->horizontalHeader()->isHidden());
        // The corner button of a QTableView is an internal class, so it is looked up by its base
        // QAbstractButton.
        for (const QAbstractButton* corner : m_table->findChildren<QAbstractButton*>())
            QVERIFY(!corner->isVisible());
    }
}

void TstFindQuestion::countLineElidesOnlyBeyondTwoLines_data()
{
    QTest::addColumn<int>("repeat");
    QTest::addColumn<bool>("elided");
    QTest::newRow("one line") << 1 << false;
    QTest::newRow("two lines") << 3 << false;
    QTest::newRow("far too long") << 40 << true;
}

void TstFindQuestion::countLineElidesOnlyBeyondTwoLines()
{
    QFETCH(int, repeat);
    QFETCH(bool, elided);
    QFont font;
    font.setPixelSize(16);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("搜索")) * 5;   // ten characters
    // One unit has 8 characters, and left() cuts the text to repeat * 6 + 1: a repeat of 1 gives 7
    // characters, 3 gives 19 and 40 gives 241. At ten characters a line that makes one line, two
    // lines and about 25, so only the last goes beyond the two lines passed to fitted().
    const QString text = QString(QStringLiteral("关键字【葡萄糖】")).repeated(repeat).left(repeat * 6 + 1);
    const QString shown = TableHeaderLine::fitted(text, font, width, 2);
    if (!elided) {
        QCOMPARE(shown, text);
        return;
    }
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(shown.size() < text.size());
    QVERIFY(text.startsWith(shown.left(shown.size() - 1).left(10)));
    const QRect needed = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, shown);
    QVERIFY(needed.height() <= 2 * metrics.lineSpacing() + 1);
}

QTEST_MAIN(TstFindQuestion)
#include "tst_findquestion.moc"

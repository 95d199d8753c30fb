// The review pages in the real main window on the sample bank: switching
// between them reloads the chosen list and leaves every other list empty.
#include "CollectionWidget.h"
#include "ErrorQuestionWidget.h"
#include "FindQuestionWidget.h"
#include "MainWidget.h"
#include "MainWindowFixture.h"
#include "NewKnowWidget.h"
#include "PracticeInstaller.h"
#include "QuickBackQuestions.h"
#include "ReviewInstaller.h"
#include "SampleBank.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "TestStore.h"
#include "UserTextWidget.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// One long scenario on a single window: the test writes answer state into the bank, then moves
// from page to page with receiveButtonSlot(). After a switch it waits for the new page if that
// page loads its list, then checks the new content and that the page just left is empty. The steps
// build on each other, so their order cannot be changed freely.
class TstReviewPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void switchingBetweenPages();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TstReviewPages::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so a missing bank is reported once
    // with this message.
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstReviewPages::init()
{
    m_fixture.reset(new MainWindowFixture);
    // Both installers work on the shared store after the fixture is set up and before the test
    // starts its window.
    PracticeInstaller::install(*TestStore::shared());
    ReviewInstaller::install(*TestStore::shared());
}

void TstReviewPages::cleanup()
{
    m_fixture.reset();
}

void TstReviewPages::switchingBetweenPages()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    // Three questions answered wrong, one of them a favourite.
    QCOMPARE(TestStore::shared()->execSql(QStringLiteral(
                 "update tQue set userStatus = '2', userAnswer = 'E', userTime = '2026-01-05 08:00:00:000' "
                 "where queId in (select queId from tQue where IsDel != '1' order by queId limit 3)")),
             0);
    // The lowest id that is not deleted is also among the three updated above, so the wrong list
    // must hold 3 rows and the favourites 1.
    QCOMPARE(TestStore::shared()->execSql(QStringLiteral(
                 "update tQue set userFav = '1' where queId = (select min(queId) from tQue where IsDel != '1')")),
             0);

    auto* wrong = qobject_cast<ErrorQuestionWidget*>(window->page(2));
    auto* favourites = qobject_cast<CollectionWidget*>(window->page(3));
    auto* notes = qobject_cast<UserTextWidget*>(window->page(4));
    auto* recent = qobject_cast<NewKnowWidget*>(window->page(8));
    // qobject_cast gives null for a page of another type, so this also checks which widget sits at
    // each index. The pointers are reused after every switch, which relies on pages being emptied
    // and not recreated.
    QVERIFY(wrong && favourites && notes && recent);
    QVERIFY(qobject_cast<QuickBackQuestions*>(window->page(9)));

    auto shown = [&window](int index) { return window->page(index) && window->page(index)->isVisible(); };
    // Takes list pages only; the page at index 8 is waited for separately below.
    auto settled = [](ReviewListWidget* page) { return QTest::qWaitFor([page] { return !page->isLoading(); }); };

    window->receiveButtonSlot(2);
    QVERIFY(shown(2));
    QVERIFY(settled(wrong));
    QCOMPARE(wrong->rowCount(), 3);
    QVERIFY(wrong->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cell"))->currentCell());

    window->receiveButtonSlot(3);
    QVERIFY(shown(3) && !shown(2));
    QVERIFY(settled(favourites));
    QCOMPARE(favourites->rowCount(), 1);
    // The wrong list held 3 rows a moment ago, so the switch itself must have cleared both its
    // table and its questions.
    QCOMPARE(wrong->rowCount(), 0);
    QVERIFY(wrong->questions().isEmpty());

    // Back to the wrong questions: read again, not added to.
    window->receiveButtonSlot(2);
    QVERIFY(settled(wrong));
    QCOMPARE(wrong->rowCount(), 3);
    QCOMPARE(favourites->rowCount(), 0);

    // The search leaves page 7 showing, so it counts as a switch too and has to empty the wrong
    // questions.
    FindQuestionWidget* search = MainWindowFixture::searchFor(*window, QStringLiteral("细胞"));
    QVERIFY(search && shown(7));
    auto* hits = search->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QVERIFY(hits->rowCount() > 0);
    QCOMPARE(wrong->rowCount(), 0);

    window->receiveButtonSlot(8);
    QVERIFY(shown(8));
    QVERIFY(QTest::qWaitFor([recent] { return !recent->isLoading(); }));
    // The same three questions that were given an answer and a time at the start.
    QCOMPARE(recent->allQuestions().size(), 3);
    QCOMPARE(hits->rowCount(), 0);

    window->receiveButtonSlot(4);
    QVERIFY(settled(notes));
    // The test sets no notes, so this page ends on its message instead of a list.
    QVERIFY(notes->findChild<QWidget*>(QStringLiteral("label_message"))->isVisible());
    QVERIFY(recent->allQuestions().isEmpty());

    window->receiveButtonSlot(9);
    QVERIFY(shown(9));
    QCOMPARE(window->page(9)->findChild<QTreeWidget*>(QStringLiteral("treeWidget"))->topLevelItemCount(), 2);

    // The keyword and the last count line stay for the next search.
    window->receiveButtonSlot(7);
    // Leaving the search page clears its hits but not the keyword or the header text, so returning
    // shows both above an empty table.
    QCOMPARE(search->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->text(), QStringLiteral("细胞"));
    QVERIFY(hits->horizontalHeaderItem(0)->text().startsWith(QStringLiteral("关键字【细胞】")));
    QCOMPARE(hits->rowCount(), 0);
}

QTEST_MAIN(TstReviewPages)
#include "tst_reviewpages.moc"

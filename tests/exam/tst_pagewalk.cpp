// One walk through the review and exam pages of the real main window on the
// sample bank: 2 → 5 → 2 → 7 → 8 → 10 → 12. Each page shows what it should,
// the page area holds only that page, and what the walk left behind is
// emptied, not shown again on the way back.
#include "ErrorQuestionWidget.h"
#include "ConfigFile.h"
#include "ExamOutlineWidget.h"
#include "ExamPagesFixture.h"
#include "FindQuestionWidget.h"
#include "LearnReportWidget.h"
#include "MainWidget.h"
#include "MainWindowFixture.h"
#include "NavigationForm.h"
#include "NewKnowWidget.h"
#include "SampleBank.h"
#include "ScrollAreaCellForm.h"
#include "SimulatedExaminatinWidget.h"
#include "SqliteClass.h"
#include "StoreClock.h"
#include "TestStore.h"

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

class TstPageWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void walkThroughReviewAndExamPages();
    void windowKeepsItsSizeOnEveryPage();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TstPageWalk::initTestCase()
{
    QVERIFY2(!SampleBank::builtFile().isEmpty(), "the sample bank could not be built");
}

void TstPageWalk::init()
{
    m_fixture.reset(new MainWindowFixture);
    StoreClock::setFixedNow(QDateTime(QDate(2026, 1, 5), QTime(18, 0)));
    ExamPagesFixture::installStudyPages();
}

void TstPageWalk::cleanup()
{
    MainWindowFixture::closeOtherWindows();
    m_fixture.reset();
    StoreClock::useSystemClock();
}

void TstPageWalk::windowKeepsItsSizeOnEveryPage()
{
    // A contact line far longer than the footer, as an edition may set.
    QVERIFY(ConfigFile::setValue(QStringLiteral("ContactUs/Contact1"), QStringLiteral("客服热线 400-000-0000 ").repeated(12)));
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    const QSize size = window->size();
    QCOMPARE(size.width(), 1024);
    auto settled = [&window] {
        return QTest::qWaitFor([&window] { return !window->navigation()->isAnimating(); });
    };
    QVERIFY(settled());
    QCOMPARE(window->size(), size);
    // Every page, then the home page again with the sidebar open beside it.
    for (int index : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}) {
        window->receiveButtonSlot(index);
        QVERIFY(settled());
        QCoreApplication::processEvents();
        QVERIFY2(window->size() == size, qPrintable(QStringLiteral("page %1: %2 x %3").arg(index).arg(window->width()).arg(window->height())));
    }
    window->navigation()->expand();
    QVERIFY(settled());
    QCoreApplication::processEvents();
    QCOMPARE(window->size(), size);
}

void TstPageWalk::walkThroughReviewAndExamPages()
{
    std::unique_ptr<MainWidget> window = m_fixture->startedWindow();
    QVERIFY(window);
    SqliteClass* store = TestStore::shared();
    // Today (the fixed now): three questions answered wrong, one right.
    QCOMPARE(store->execSql(QStringLiteral(
                 "update tQue set userStatus = '2', userAnswer = 'E', userTime = '2026-01-05 08:00:00:000' "
                 "where queId in (select queId from tQue where IsDel != '1' order by queId limit 3)")),
             0);
    QCOMPARE(store->execSql(QStringLiteral(
                 "update tQue set userStatus = '3', userAnswer = 'A', userTime = '2026-01-05 09:00:00:000' "
                 "where queId = (select max(queId) from tQue where IsDel != '1')")),
             0);
    QCOMPARE(store->InsertExamTable(0, QStringLiteral("<p>对话考试报告</p>"), QStringLiteral("3/2/0")), 0);

    auto* area = window->findChild<QVBoxLayout*>(QStringLiteral("verticalLayout_main"));
    QVERIFY(area);
    // The page area holds exactly the chosen page, and it is shown.
    auto onlyPage = [&window, area](int index) {
        QWidget* page = window->page(index);
        return page && area->count() == 1 && area->itemAt(0)->widget() == page && page->isVisible();
    };

    auto* wrong = qobject_cast<ErrorQuestionWidget*>(window->page(2));
    auto* setup = qobject_cast<SimulatedExaminatinWidget*>(window->page(5));
    auto* recent = qobject_cast<NewKnowWidget*>(window->page(8));
    QVERIFY(wrong && setup && recent);
    auto* wrongView = wrong->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cell"));
    auto wrongLoaded = [wrong] { return QTest::qWaitFor([wrong] { return !wrong->isLoading(); }); };

    // 2: the wrong questions, oldest first, the first one opened.
    window->receiveButtonSlot(2);
    QVERIFY(onlyPage(2));
    QVERIFY(wrongLoaded());
    QCOMPARE(wrong->rowCount(), 3);
    QVERIFY(wrongView->currentCell());

    // 5: the mock-exam set-up with its chapters and question types; the
    // wrong-question list is emptied behind it and no exam starts.
    window->receiveButtonSlot(5);
    QVERIFY(onlyPage(5));
    QVERIFY(QTest::qWaitFor([setup] { return !setup->isLoading(); }, 30000));
    const int chapters = setup->findChild<QTreeWidget*>(QStringLiteral("treeWidget"))->topLevelItemCount();
    QVERIFY(chapters > 0);
    QVERIFY(!setup->parts().isEmpty());
    QCOMPARE(setup->findChild<QTableWidget*>(QStringLiteral("tableWidget"))->rowCount(), setup->parts().size());
    QVERIFY(!wrong->isVisible());
    QCOMPARE(wrong->rowCount(), 0);
    QVERIFY(wrong->questions().isEmpty());
    QVERIFY(!wrongView->currentCell());
    QVERIFY(!setup->examWindow());
    QVERIFY(!store->isTalkExamOpen());

    // 2 again: read anew (not added to the earlier rows); page 5 keeps its tree.
    window->receiveButtonSlot(2);
    QVERIFY(onlyPage(2));
    QVERIFY(wrongLoaded());
    QCOMPARE(wrong->rowCount(), 3);
    QCOMPARE(wrong->questions().size(), 3);
    QVERIFY(wrongView->currentCell());
    QVERIFY(!setup->isVisible());
    QCOMPARE(setup->findChild<QTreeWidget*>(QStringLiteral("treeWidget"))->topLevelItemCount(), chapters);

    // 7: a search with hits; the wrong-question list is emptied.
    FindQuestionWidget* search = MainWindowFixture::searchFor(*window, QStringLiteral("细胞"));
    QVERIFY(search && onlyPage(7));
    auto* hits = search->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QVERIFY(hits->rowCount() > 0);
    QCOMPARE(wrong->rowCount(), 0);

    // 8: recent learning opens on today with its counters; the search hits
    // and the opened hit are gone.
    window->receiveButtonSlot(8);
    QVERIFY(onlyPage(8));
    QVERIFY(QTest::qWaitFor([recent] { return !recent->isLoading(); }));
    QCOMPARE(recent->allQuestions().size(), 4);
    QCOMPARE(recent->shownRange(), 0);
    QCOMPARE(recent->findChild<QTableWidget*>(QStringLiteral("tableWidget"))->rowCount(), 4);
    QCOMPARE(recent->findChild<QPushButton*>(QStringLiteral("pushButton"))->text(), QStringLiteral("已做总题数:4"));
    QCOMPARE(recent->findChild<QPushButton*>(QStringLiteral("pushButton_2"))->text(), QStringLiteral("正确题数:1"));
    QCOMPARE(recent->findChild<QPushButton*>(QStringLiteral("pushButton_3"))->text(), QStringLiteral("错误题数:3"));
    QCOMPARE(hits->rowCount(), 0);
    QVERIFY(!search->findChild<ScrollAreaCellForm*>(QStringLiteral("widget_cell"))->isVisibleTo(search));

    // 10: the sidebar closes, the dialogue-exam record is listed and its
    // report opens; recent learning is emptied.
    window->receiveButtonSlot(10);
    auto* reports = qobject_cast<LearnReportWidget*>(window->page(10));
    QVERIFY(reports && onlyPage(10));
    QVERIFY(!window->navigation()->isExpanded());
    auto* records = reports->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QCOMPARE(records->rowCount(), 1);
    records->setCurrentCell(0, 0);
    QMetaObject::invokeMethod(records, "clicked", Q_ARG(QModelIndex, records->model()->index(0, 0)));
    QCOMPARE(reports->findChild<QTextEdit*>(QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("对话考试报告"));
    QVERIFY(recent->allQuestions().isEmpty());
    QCOMPARE(recent->findChild<QTableWidget*>(QStringLiteral("tableWidget"))->rowCount(), 0);

    // 12: the exam guide's first level; every list of the walk is empty.
    window->receiveButtonSlot(12);
    auto* outline = qobject_cast<ExamOutlineWidget*>(window->page(12));
    QVERIFY(outline && onlyPage(12));
    QVERIFY(!window->navigation()->isExpanded());
    auto* tree = outline->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    QVERIFY(tree->topLevelItemCount() > 0);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        QVERIFY(tree->topLevelItem(i)->text(1).startsWith(QStringLiteral("00")));
    QVERIFY(!reports->isVisible());
    QCOMPARE(wrong->rowCount(), 0);
    QCOMPARE(hits->rowCount(), 0);
    QVERIFY(recent->allQuestions().isEmpty());
    QVERIFY(!store->isTalkExamOpen());
}

QTEST_MAIN(TstPageWalk)
#include "tst_pagewalk.moc"

// The quick-memorisation page on a bank with two subjects: the chapter
// tree, the sections of a clicked chapter, and a second chapter clicked
// while the first still loads.
#include "QuickBackQuestions.h"
#include "QuickBackQuestionsCell.h"
#include "BankFixture.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "UserStateBank.h"
#include "ViewReport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const QString kSkin = QStringLiteral("80,153,2,255");

// A row without a cell gives a marker text instead of a null access, so a comparison of the lists
// shows which row lacks its cell.
QStringList rowTexts(const QuickBackQuestions& page)
{
    QStringList texts;
    for (int row = 0; row < page.rowCount(); ++row)
        texts << (page.rowAt(row) ? page.rowAt(row)->text() : QStringLiteral("<none>"));
    return texts;
}

} // namespace

class TstQuickBack : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void treeOfSubjectsAndChapters();
    void chapterListsItsSections();
    void secondChapterDuringLoadWins();
    void rowButtonSendsSection();
    void buttonAndDoubleClickOpenOneViewer();

private:
    void clickChapter(int subject, int chapter);
    bool loaded();

    // Declared in order of dependence: the store reads from the folder and the page from the
    // store. Destruction runs in reverse, the same order that cleanup() uses.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<SqliteClass> m_store;
    std::unique_ptr<QuickBackQuestions> m_page;
    QTreeWidget* m_tree = nullptr;
};

void TstQuickBack::init()
{
    m_folder.reset(new TempProgramFolder);
    // Chapter 11 gets many sections, so that its load takes a while.
    const QString data = m_folder->filePath(QStringLiteral("data"));
    // The recursive query counts i from 1 to 400 and makes ids 20001 to 20400 with ord 11 to 410,
    // all under chapter 11. With the one section the chapter already has, that gives the 401 rows
    // expected later.
    QVERIFY(UserStateBank::create(
        data, {QStringLiteral("insert into tCate (cateId, cateName, faId, ord, choose) "
                              "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                              "select 20000 + i, '小节' || i, 11, 10 + i, '0' from n")}));
    m_store = BankFixture::openStore(data);
    QVERIFY(m_store);
    m_page.reset(new QuickBackQuestions(*m_store));
    m_page->setSkinColor(kSkin);
    m_page->show();
    m_tree = m_page->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
}

void TstQuickBack::cleanup()
{
    // The page uses the store by reference, so it and its deferred deletions must be finished
    // before the store is closed and the folder goes.
    m_page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_store.reset();
    m_folder.reset();
}

void TstQuickBack::clickChapter(int subject, int chapter)
{
    // Both numbers are positions in the tree, not ids: clickChapter(0, 1) takes the second chapter
    // of the first subject, whose id is 11. The item must become current first, because the
    // emitted index is read from the tree's current index.
    QTreeWidgetItem* item = m_tree->topLevelItem(subject)->child(chapter);
    m_tree->setCurrentItem(item);
    emit m_tree->clicked(m_tree->currentIndex());
}

bool TstQuickBack::loaded()
{
    return QTest::qWaitFor([this] { return !m_page->isLoading(); });
}

void TstQuickBack::treeOfSubjectsAndChapters()
{
    QCOMPARE(m_tree->topLevelItemCount(), 2);
    QTreeWidgetItem* first = m_tree->topLevelItem(0);
    QCOMPARE(first->text(0), QStringLiteral("内科学"));
    // Column 1 carries the database id as text, next to the name in column 0.
    QCOMPARE(first->text(1), QStringLiteral("1"));
    QVERIFY(first->isExpanded());
    QVERIFY(m_tree->topLevelItem(1)->isExpanded());
    QCOMPARE(first->childCount(), 2);
    QCOMPARE(first->child(1)->text(0), QStringLiteral("第二章 呼吸"));
    QCOMPARE(first->child(1)->text(1), QStringLiteral("11"));
    QVERIFY(first->child(1)->toolTip(0).contains(QStringLiteral("第二章 呼吸")));
    QVERIFY(m_tree->isHeaderHidden());

    // A subject folds and unfolds and loads nothing.
    m_tree->setCurrentItem(first);
    emit m_tree->clicked(m_tree->currentIndex());
    QVERIFY(!first->isExpanded());
    emit m_tree->clicked(m_tree->currentIndex());
    QVERIFY(first->isExpanded());
    QVERIFY(!m_page->isLoading());
    QCOMPARE(m_page->rowCount(), 0);
}

void TstQuickBack::chapterListsItsSections()
{
    clickChapter(0, 0);
    QVERIFY(loaded());
    // In the sections' own order, not their ids'.
    QCOMPARE(rowTexts(*m_page), (QStringList{"【1】 第一节 高血压", "【2】 第二节 冠心病", "【3】 第三节 空节"}));
    auto* table = m_page->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QCOMPARE(table->rowHeight(0), 42);
    QuickBackQuestionsCell* cell = m_page->rowAt(1);
    // The rows hold sections 101, 100 and 102 in that order, so sorting by id would put this one
    // first.
    QCOMPARE(cell->cateId(), QStringLiteral("100"));
    auto* button = cell->findChild<QPushButton*>(QStringLiteral("pushButton"));
    QCOMPARE(button->text(), QStringLiteral("背题入口"));
    QVERIFY(button->styleSheet().contains(QStringLiteral("border:1px solid rgba(80,153,2,255);color:rgba(80,153,2,255);")));
}

void TstQuickBack::secondChapterDuringLoadWins()
{
    clickChapter(0, 1);   // 401 sections
    // Waits only for the first rows, not for the end of the load, so that the next click can fall
    // into the middle of it. Rows of chapter 11 arriving after that click would mix with the three
    // expected ones.
    QVERIFY(QTest::qWaitFor([this] { return m_page->rowCount() > 0; }));
    clickChapter(0, 0);
    QVERIFY(loaded());
    // One more round of events, so that a late batch of the first chapter would show up in the
    // comparison.
    QCoreApplication::processEvents();
    QCOMPARE(rowTexts(*m_page), (QStringList{"【1】 第一节 高血压", "【2】 第二节 冠心病", "【3】 第三节 空节"}));

    // The interrupted chapter must load in full when clicked again. Its own section comes first,
    // so number 401 is the 400th generated one.
    clickChapter(0, 1);
    QVERIFY(loaded());
    QCOMPARE(m_page->rowCount(), 401);
    QCOMPARE(m_page->rowAt(400)->text(), QStringLiteral("【401】 小节400"));
}

void TstQuickBack::rowButtonSendsSection()
{
    clickChapter(0, 0);
    QVERIFY(loaded());
    QuickBackQuestionsCell* cell = m_page->rowAt(2);
    QSignalSpy sent(cell, &QuickBackQuestionsCell::sendQuickBackQuestionCateId);
    QTest::mouseClick(cell->findChild<QPushButton*>(QStringLiteral("pushButton")), Qt::LeftButton);
    QCOMPARE(sent.count(), 1);
    // The signal sends the section's id as a number and the row's text with its running number,
    // not the bare section name.
    QCOMPARE(sent.first().at(0).toInt(), 102);
    QCOMPARE(sent.first().at(1).toString(), QStringLiteral("【3】 第三节 空节"));
}

void TstQuickBack::buttonAndDoubleClickOpenOneViewer()
{
    clickChapter(0, 0);
    QVERIFY(loaded());
    // The viewer fills up after it has opened, so this waits until the count label shows the given
    // total. It gives false when the label does not get there in time.
    auto listed = [](ViewReport* viewer, int total) {
        auto* label = viewer->findChild<QLabel*>(QStringLiteral("label"));
        return QTest::qWaitFor([label, total] { return label->text() == QStringLiteral("\t总题：%1题  ").arg(total); });
    };

    // Section 101: seven questions that are not deleted, in five groups.
    QTest::mouseClick(m_page->rowAt(0)->findChild<QPushButton*>(QStringLiteral("pushButton")), Qt::LeftButton);
    ViewReport* viewer = m_page->viewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("label_title"))->text(), QStringLiteral("【1】 第一节 高血压"));
    QVERIFY(listed(viewer, 7));

    // Section 100, by a double-click on its row: the same window.
    viewer->close();
    auto* table = m_page->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    emit table->doubleClicked(table->model()->index(1, 0));
    // The first window was only closed, not deleted, so the pointer is still valid, and the page
    // must show that same viewer again with the new title.
    QCOMPARE(m_page->viewer(), viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("label_title"))->text(), QStringLiteral("【2】 第二节 冠心病"));
    QVERIFY(listed(viewer, 3));
}

QTEST_MAIN(TstQuickBack)
#include "tst_quickback.moc"

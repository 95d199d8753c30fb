/*
 * Checks that the outline page turns the flat rows of examOutline into a tree of at most three
 * levels and shows the content of a clicked entry. Each test writes a bank into its own temporary
 * folder and opens it in a separate store, not the shared one. The page takes its entries from the
 * bank when loadOutline() is called, and the tests then find its tree and viewer by object name.
 */
#include "BankFixture.h"
#include "ExamOutlineWidget.h"
#include "SqliteClass.h"
#include "TempProgramFolder.h"
#include "ViewerBank.h"

#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

// 001 has a heading (00101) with two entries and a leaf (00102) whose rows
// below are not shown; 002 has one leaf; 101 is no top-level id.
const QStringList kOutline = {
    QStringLiteral("001|生理学||<p>生理学总述</p>"),
    QStringLiteral("00101|细胞||<p>细胞单元</p>"),
    QStringLiteral("0010101|膜转运|掌握|<p>膜转运内容</p>"),
    QStringLiteral("0010102|生物电|掌握|<p>生物电内容</p>"),
    QStringLiteral("00102|血液|熟悉|<p>血液内容</p>"),
    QStringLiteral("0010201|不显示|掌握|<p>x</p>"),
    QStringLiteral("002|内科学||<p>内科</p>"),
    QStringLiteral("00201|心血管|掌握|"),
    QStringLiteral("101|别处||<p>y</p>"),
};

// The tree as "caption(children...)" texts.
QString shape(QTreeWidgetItem* item)
{
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children << shape(item->child(i));
    // Column 1 carries the row's id although the tree has a single column. A node with children
    // reads, for example, 内科学=002(心血管=00201).
    const QString caption = item->text(0) + QLatin1Char('=') + item->text(1);
    return children.isEmpty() ? caption : caption + QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
}

// One text for each top-level item, so a missing, repeated or misplaced entry at any depth changes
// the comparison.
QStringList shapeOf(QTreeWidget* tree)
{
    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top << shape(tree->topLevelItem(i));
    return top;
}

void click(QTreeWidget* tree, QTreeWidgetItem* item)
{
    // The current item is set first because the signal's argument is taken from the tree's current
    // index.
    tree->setCurrentItem(item);
    // Emits the signal by name instead of sending a mouse event, so the item need not be expanded
    // into view.
    QMetaObject::invokeMethod(tree, "clicked", Q_ARG(QModelIndex, tree->currentIndex()));
}

} // namespace

class TestExamOutline : public QObject
{
    Q_OBJECT

private slots:
    void treeHasThreeLevelsWithoutRepeats()
    {
        TempProgramFolder folder;
        QVERIFY(ViewerBank::write(folder.path(), kOutline));
        // Locals are destroyed in reverse order: the page before the store it refers to, and the
        // store before the folder holding the bank file.
        const auto store = BankFixture::openStore(folder.filePath(QStringLiteral("data")));
        QVERIFY(store);
        ExamOutlineWidget page(*store);
        auto* tree = page.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
        QCOMPARE(tree->topLevelItemCount(), 1);   // the form's placeholder until loaded
        page.loadOutline();
        QCOMPARE(tree->columnCount(), 1);
        // Ids grow by two digits a level, as in 001, 00101, 0010101, and an entry's parent is its
        // id without the last two.
        QCOMPARE(shapeOf(tree), (QStringList{
                                    QStringLiteral("生理学=001(细胞=00101(膜转运=0010101,生物电=0010102),血液=00102)"),
                                    QStringLiteral("内科学=002(心血管=00201)")}));
        QVERIFY(!tree->topLevelItem(0)->isExpanded());
        // Loading selects nothing, so no entry counts as clicked yet.
        QVERIFY(!tree->currentItem());
    }

    void topLevelTogglesAndLowerLevelsShowTheirContent()
    {
        TempProgramFolder folder;
        QVERIFY(ViewerBank::write(folder.path(), kOutline));
        const auto store = BankFixture::openStore(folder.filePath(QStringLiteral("data")));
        QVERIFY(store);
        ExamOutlineWidget page(*store);
        page.setSkinColor(QStringLiteral("80,153,2,255"));
        page.show();
        page.loadOutline();
        auto* tree = page.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
        auto* text = page.findChild<QTextEdit*>(QStringLiteral("textEdit"));
        QTreeWidgetItem* top = tree->topLevelItem(0);

        // A click on a top-level entry opens it and a second one closes it. The viewer stays empty
        // even though row 001 has content of its own.
        click(tree, top);
        QVERIFY(top->isExpanded());
        click(tree, top);
        QVERIFY(!top->isExpanded());
        QVERIFY(text->toPlainText().isEmpty());

        click(tree, top->child(0));            // a heading shows its own content
        QCOMPARE(text->toPlainText(), QStringLiteral("细胞单元"));
        click(tree, top->child(0)->child(1));
        QCOMPARE(text->toPlainText(), QStringLiteral("生物电内容"));
        // Row 00201 ends in an empty fourth field. The viewer still holds the text of 0010102 at
        // this point, so the check fails if old text is left standing.
        click(tree, tree->topLevelItem(1)->child(0));   // empty content empties the viewer
        QVERIFY(text->toPlainText().isEmpty());
        click(tree, top->child(1));
        QCOMPARE(text->toPlainText(), QStringLiteral("血液内容"));

        // Expanded by hand first, so that the collapsed state checked below can only come from
        // loadOutline().
        top->setExpanded(true);
        page.loadOutline();                    // shown again: collapsed, content kept
        // The item is fetched anew because reloading may have deleted the one that top points to.
        QVERIFY(!tree->topLevelItem(0)->isExpanded());
        QCOMPARE(text->toPlainText(), QStringLiteral("血液内容"));
    }

    void noOutlineGivesAnEmptyTree()
    {
        TempProgramFolder folder;
        // The table has a row, but its id does not belong to the top level, so the tree must end
        // up empty and the form's placeholder must be gone as well.
        QVERIFY(ViewerBank::write(folder.path(), {QStringLiteral("101|别处||<p>y</p>")}));
        const auto store = BankFixture::openStore(folder.filePath(QStringLiteral("data")));
        QVERIFY(store);
        ExamOutlineWidget page(*store);
        page.loadOutline();
        QCOMPARE(page.findChild<QTreeWidget*>(QStringLiteral("treeWidget"))->topLevelItemCount(), 0);

        // With the table dropped the outline can't be read at all; the page has to treat that like
        // an outline without entries.
        QCOMPARE(store->execSql(QStringLiteral("drop table examOutline")), 0);
        page.loadOutline();
        QCOMPARE(page.findChild<QTreeWidget*>(QStringLiteral("treeWidget"))->topLevelItemCount(), 0);
    }
};

QTEST_MAIN(TestExamOutline)
#include "tst_examoutline.moc"

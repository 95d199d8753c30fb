/*
 * Fills a tree from the outline entries of the bank and shows the content of a clicked one.
 * loadOutline() queries the top level, then the entries below each top entry, then those below
 * each second-level entry that has no text of its own. The tree items keep only title and id, and
 * the id is the link back to the bank: on_treeWidget_clicked() uses it to fetch the HTML.
 */
#include "ExamOutlineWidget.h"

#include "ExamOutline.h"
#include "ExamOutlineData.h"
#include "SkinColor.h"
#include "SqliteClass.h"
#include "ViewReport.h"
#include "ui_ExamOutlineWidget.h"

#include <QDebug>
#include <QTreeWidgetItem>

namespace {

// Copies what it needs, so the entry may be freed afterwards. The caller must put the item into
// the tree, which then owns it.
QTreeWidgetItem* itemFor(const ExamOutlineData* entry)
{
    auto* item = new QTreeWidgetItem(0);
    item->setData(0, Qt::DisplayRole, entry->title);
    // The tree has one column, so the id is stored in the item but not shown.
    item->setData(1, Qt::DisplayRole, entry->id);
    return item;
}

} // namespace

ExamOutlineWidget::ExamOutlineWidget(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::ExamOutlineWidget)
{
    ui->setupUi(this);
    ui->widget_view->hideTitleBar();
}

ExamOutlineWidget::~ExamOutlineWidget()
{
    delete ui;
}

void ExamOutlineWidget::setSkinColor(const QString& colour)
{
    SkinColor::paintAccentBars({ui->label_10, ui->label_11}, colour);
    ui->widget_view->setSkinColor(colour);
}

void ExamOutlineWidget::loadOutline()
{
    QTreeWidget* tree = ui->treeWidget;
    tree->clear();
    tree->setColumnCount(1);
    SqliteClass* store = &m_store;

    QString error;
    QList<ExamOutlineData*> top;
    if (store->selectExamOutline(top, ExamOutline::topLevelPattern(), &error) == -1) {
        qDebug() << "[Error:]" << error;
        // A failed query may already have added entries, so the list is freed here too.
        qDeleteAll(top);
        return;
    }
    for (const ExamOutlineData* entry : top) {
        QTreeWidgetItem* topItem = itemFor(entry);
        tree->addTopLevelItem(topItem);

        QList<ExamOutlineData*> second;
        if (store->selectExamOutline(second, ExamOutline::childPattern(entry->id), &error) == -1) {
            qDebug() << "[Error:]" << error;
            qDeleteAll(second);
            // A failure costs only this entry its children; the next top entry is still loaded.
            continue;
        }
        // sameLevel() returns pointers to the same objects, so they are freed once, through
        // second, and only after this loop.
        for (const ExamOutlineData* child : ExamOutline::sameLevel(second)) {
            QTreeWidgetItem* childItem = itemFor(child);
            topItem->addChild(childItem);
            // An entry with its own text is treated as a leaf, which saves the third query.
            if (!child->text.isEmpty())
                continue;
            QList<ExamOutlineData*> third;
            if (store->selectExamOutline(third, ExamOutline::childPattern(child->id), &error) == -1) {
                qDebug() << "[Error:]" << error;
            } else {
                for (const ExamOutlineData* leaf : third)
                    childItem->addChild(itemFor(leaf));
            }
            qDeleteAll(third);
        }
        qDeleteAll(second);
    }
    qDeleteAll(top);
}

// setupUi() connects this slot by its name, so renaming the slot or the tree widget breaks the
// link without a build error.
void ExamOutlineWidget::on_treeWidget_clicked(const QModelIndex& index)
{
    QTreeWidget* tree = ui->treeWidget;
    // Only entries below the top level show content; a click on a top-level entry opens or closes
    // its branch.
    if (index.parent().isValid()) {
        QTreeWidgetItem* item = tree->currentItem();
        if (!item)
            return;
        SqliteClass* store = &m_store;
        QString content;
        QString error;
        if (store->selectExamOutlineContent(content, item->data(1, Qt::DisplayRole).toString(), &error) == -1) {
            qDebug() << "[Error:]" << error;
            return;
        }
        ui->widget_view->setHtml(content);
        return;
    }
    QTreeWidgetItem* item = tree->topLevelItem(index.row());
    if (item)
        item->setExpanded(!item->isExpanded());
}

/*
 * Finds the accessible object of one item-view cell through the view's own table interface and
 * sends events on it. For a tree, of first has shownRow turn the model index into a displayed row;
 * announce drops its events when of finds no cell.
 */
#include "CellAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleInterface>
#include <QTreeView>

namespace {

// The row a tree shows `index` on, counting the rows shown above it; -1
// when a closed group hides it.
int shownRow(const QTreeView* tree, const QModelIndex& index)
{
    // The whole chain of ancestors must be open and unhidden: a closed group higher up hides the
    // row even when its own parent is expanded.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
        if (!tree->isExpanded(parent) || tree->isRowHidden(parent.row(), parent.parent()))
            return -1;
    }
    if (tree->isRowHidden(index.row(), index.parent()))
        return -1;
    int row = 0;
    // With a first group A open over A1 and A2, the walk up from A2 passes A1 and A, which gives
    // row 2.
    for (QModelIndex above = tree->indexAbove(index); above.isValid(); above = tree->indexAbove(above))
        ++row;
    return row;
}

} // namespace

QAccessibleInterface* CellAccessible::of(QAbstractItemView* view, const QModelIndex& index)
{
    if (!view || !index.isValid() || index.model() != view->model())
        return nullptr;
    QAccessibleInterface* owner = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = owner ? owner->tableInterface() : nullptr;
    if (!table)
        return nullptr;
    int row = index.row();
    if (auto* tree = qobject_cast<QTreeView*>(view))
        row = shownRow(tree, index);
    if (row < 0 || row >= table->rowCount() || index.column() >= table->columnCount())
        return nullptr;
    return table->cellAt(row, index.column());
}

void CellAccessible::announce(QAbstractItemView* view, const QModelIndex& index,
                              std::initializer_list<QAccessible::Event> types)
{
    QAccessibleInterface* cell = of(view, index);
    if (!cell)
        return;
    for (const QAccessible::Event type : types) {
        QAccessibleEvent event(cell, type);
        QAccessible::updateAccessibility(&event);
    }
}

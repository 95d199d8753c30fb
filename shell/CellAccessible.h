#pragma once

#include <QAccessible>
#include <QModelIndex>

class QAbstractItemView;
class QAccessibleInterface;

// Events on one cell of an item view, on the cell's own accessible object.
// Qt numbers a view's children its own way: a tree counts its header among
// them, shown or hidden, and its rows as they are shown; a number counted
// by hand named the row above.
class CellAccessible
{
public:
    // The cell's object; null when the cell is out of view (a row in a
    // closed group) or the view has no cells to read.
    static QAccessibleInterface* of(QAbstractItemView* view, const QModelIndex& index);
    // Tells a screen reader that the cell took the focus (Focus) or that
    // its name or description changed.
    static void announce(QAbstractItemView* view, const QModelIndex& index, QAccessible::Event type);
};

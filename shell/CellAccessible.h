#pragma once

#include <QAccessible>
#include <QModelIndex>

#include <initializer_list>

class QAbstractItemView;
class QAccessibleInterface;

// Events on one cell of an item view, on the cell's own accessible object.
// Qt numbers a view's children its own way: a tree counts its header among
// them, shown or hidden, and its rows as they are shown; a number counted
// by hand named the row above. A tree also makes a new object for its cell
// at each look-up, so events meant for one object go out on one.
class CellAccessible
{
public:
    // The cell's object; null when the cell is out of view (a row in a
    // closed group) or the view has no cells to read.
    static QAccessibleInterface* of(QAbstractItemView* view, const QModelIndex& index);
    // Tells a screen reader `types` in order on one object of the cell: a
    // reader that follows a Focus to it then hears the change of its name
    // or description that comes after.
    static void announce(QAbstractItemView* view, const QModelIndex& index,
                         std::initializer_list<QAccessible::Event> types);
};

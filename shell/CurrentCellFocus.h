#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;
class QItemSelectionModel;

// Qt 5 reports a view's current cell as focused to a screen reader whether
// or not the view holds the focus, so a reader met two focused objects: the
// control in focus and the current cell of every other table or tree. Once
// installed, a view that does not hold the focus (itself or in a widget of
// one of its cells) keeps its current cell aside (its selection stays) and
// gets it back when it takes the focus.
// The page's own signals see no change either way. Code that reads a view's
// current cell while the view may be out of focus (a viewer's previous and
// next, a confirmation that follows a row's button) asks current() instead.
class CurrentCellFocus : public QObject
{
    Q_OBJECT
public:
    // Once per program.
    static void install();
    // The view's current cell, the one kept aside while it is out of focus
    // included.
    static QModelIndex current(const QAbstractItemView* view);
    static int currentRow(const QAbstractItemView* view);
    // The page sets the view's current row: at once while the view holds
    // the focus; else the row is selected and kept aside until the view
    // takes the focus, so that no reader is told a cell took a focus that
    // stays elsewhere (Qt sends a focus event for every new current cell).
    static void setCurrentRow(QAbstractItemView* view, int row);
    static void setCurrentIndex(QAbstractItemView* view, const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // With no view: the program's watcher, which gives each view its own.
    explicit CurrentCellFocus(QObject* parent, QAbstractItemView* view);
    static CurrentCellFocus* of(const QAbstractItemView* view);
    void follow();
    void putAsideLater();
    void putAside();
    void bringBack();

    QAbstractItemView* m_view;
    QPointer<QItemSelectionModel> m_selection;
    QPersistentModelIndex m_aside;
    bool m_due = false;
};

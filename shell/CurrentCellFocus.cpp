#include "CurrentCellFocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// The lists of combo boxes and completers live in popups of their own,
// whose owners read them as they close and set them again as they open.
bool inPopup(const QAbstractItemView* view)
{
    return view->window()->windowType() == Qt::Popup || view->inherits("QComboBoxListView");
}

bool focusIn(const QAbstractItemView* view)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == view || view->isAncestorOf(focus));
}

} // namespace

CurrentCellFocus::CurrentCellFocus(QObject* parent, QAbstractItemView* view)
    : QObject(parent)
    , m_view(view)
{
    if (m_view) {
        m_view->installEventFilter(this);
        if (!inPopup(m_view))
            follow();
    }
}

void CurrentCellFocus::install()
{
    static CurrentCellFocus* watcher = nullptr;
    if (watcher || !qApp)
        return;
    watcher = new CurrentCellFocus(qApp, nullptr);
    qApp->installEventFilter(watcher);
}

CurrentCellFocus* CurrentCellFocus::of(const QAbstractItemView* view)
{
    return view ? view->findChild<CurrentCellFocus*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QModelIndex CurrentCellFocus::current(const QAbstractItemView* view)
{
    if (!view)
        return QModelIndex();
    const QModelIndex shown = view->currentIndex();
    if (shown.isValid())
        return shown;
    const CurrentCellFocus* focus = of(view);
    return focus ? QModelIndex(focus->m_aside) : QModelIndex();
}

int CurrentCellFocus::currentRow(const QAbstractItemView* view)
{
    const QModelIndex index = current(view);
    return index.isValid() ? index.row() : -1;
}

void CurrentCellFocus::setCurrentRow(QAbstractItemView* view, int row)
{
    QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model || row < 0 || row >= model->rowCount(view->rootIndex()))
        return;
    setCurrentIndex(view, model->index(row, 0, view->rootIndex()));
}

void CurrentCellFocus::setCurrentIndex(QAbstractItemView* view, const QModelIndex& index)
{
    QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    if (!selection || !index.isValid() || index.model() != view->model())
        return;
    CurrentCellFocus* watcher = of(view);
    if (focusIn(view) || !watcher || inPopup(view)) {
        view->setCurrentIndex(index);
        return;
    }
    watcher->follow();
    {
        const QSignalBlocker blocker(selection);
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    watcher->m_aside = index;
    const QItemSelectionModel::SelectionFlags rows
        = view->selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                     : QItemSelectionModel::NoUpdate;
    selection->select(index, QItemSelectionModel::ClearAndSelect | rows);
    view->scrollTo(index);
    view->viewport()->update();
}

void CurrentCellFocus::follow()
{
    QItemSelectionModel* selection = m_view->selectionModel();
    if (selection == m_selection)
        return;
    if (m_selection)
        disconnect(m_selection, nullptr, this, nullptr);
    m_selection = selection;
    m_aside = QPersistentModelIndex();
    if (!selection)
        return;
    connect(selection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // Set by the page (or a click on a view that takes no focus) while
        // the focus is elsewhere.
        if (current.isValid())
            m_aside = QPersistentModelIndex();
        if (current.isValid() && !focusIn(m_view))
            putAsideLater();
    });
    if (selection->currentIndex().isValid() && !focusIn(m_view))
        putAsideLater();
}

void CurrentCellFocus::putAsideLater()
{
    // Later: the code that set the cell, or the focus move under way, may
    // still read it.
    if (m_due)
        return;
    m_due = true;
    QMetaObject::invokeMethod(this, &CurrentCellFocus::putAside, Qt::QueuedConnection);
}

void CurrentCellFocus::putAside()
{
    m_due = false;
    follow();
    if (!m_selection || focusIn(m_view))
        return;
    // A click's release still follows: the view's clicked() reads the cell.
    if (QApplication::mouseButtons() != Qt::NoButton) {
        m_due = true;
        QTimer::singleShot(50, this, &CurrentCellFocus::putAside);
        return;
    }
    const QModelIndex current = m_selection->currentIndex();
    if (!current.isValid())
        return;
    m_aside = current;
    const QSignalBlocker blocker(m_selection);
    m_selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void CurrentCellFocus::bringBack()
{
    follow();
    if (!m_selection)
        return;
    const QPersistentModelIndex aside = m_aside;
    m_aside = QPersistentModelIndex();
    if (!aside.isValid() || m_selection->currentIndex().isValid())
        return;
    const QSignalBlocker blocker(m_selection);
    m_selection->setCurrentIndex(aside, QItemSelectionModel::NoUpdate);
}

bool CurrentCellFocus::eventFilter(QObject* watchedObject, QEvent* event)
{
    if (!m_view) {
        // The program's watcher: each view gets its own once polished.
        // A table's headers share its selection, current cell included, and
        // are read as part of the table.
        if (event->type() == QEvent::Polish) {
            auto* view = qobject_cast<QAbstractItemView*>(watchedObject);
            if (view && !qobject_cast<QHeaderView*>(view) && !of(view))
                new CurrentCellFocus(view, view);
        } else if (event->type() == QEvent::FocusOut && watchedObject->isWidgetType()
                   && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // A widget in a cell (a count's box) made its cell current
            // without the view holding the focus: the cell goes aside
            // when the focus leaves the view, to another page too.
            for (QWidget* w = static_cast<QWidget*>(watchedObject)->parentWidget(); w && !w->isWindow();
                 w = w->parentWidget()) {
                if (CurrentCellFocus* watcher = of(qobject_cast<QAbstractItemView*>(w)))
                    watcher->putAsideLater();
            }
        }
        return false;
    }
    if (watchedObject != m_view)
        return false;
    if (inPopup(m_view)) {
        // A closed list still reads its highlighted row as focused beside
        // its box; the box sets it again when the list opens. Later: the
        // box reads the row chosen once the list has closed.
        if (event->type() == QEvent::Hide) {
            QMetaObject::invokeMethod(this, [this] {
                QItemSelectionModel* selection = m_view->selectionModel();
                if (!selection || m_view->isVisible())
                    return;
                const QSignalBlocker blocker(selection);
                selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            }, Qt::QueuedConnection);
        }
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        bringBack();
    } else if (event->type() == QEvent::FocusOut) {
        // A context menu or a combo's list takes the focus only for a moment.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            putAsideLater();
    }
    return false;
}

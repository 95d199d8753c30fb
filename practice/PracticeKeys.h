#pragma once

#include "PracticeKeyMap.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;

// The keys of a page of question cells (the practice page, the review
// pages' one-question view): they act on the question in focus while the
// page is in view, and never while the user types in a text box. Watches
// the application's key events; made with the page as its parent.
class PracticeKeys : public QObject
{
    Q_OBJECT
public:
    using Cells = std::function<QList<QWidget*>()>;

    PracticeKeys(QWidget* page, const Cells& cells);

    // Previous and next page or question; without them the arrow keys and
    // PageUp/PageDown are left to the page.
    void setPaging(const std::function<void()>& previous, const std::function<void()>& next);

    // The cell the keys act on: the one holding the focus, else the last
    // one chosen, else the first.
    QWidget* currentCell() const;
    // New cells are in view: the first takes the focus and is announced.
    void pageShown();
    // Cells joined the page: they take the focus, have names and stand in
    // the Tab order.
    void prepareCells();
    // Tab goes from `before` to each cell in turn (the cell, then its own
    // controls) and from the last of them on to `after`, one by one.
    void setTabNeighbours(QWidget* before, const QList<QWidget*>& after);
    // One cell: it takes the focus and is named by its number ("第3题"), its
    // text and, once judged, its verdict as the description.
    static void prepareCell(QWidget* cell);

    static PracticeKeyMap::CellKind kindOf(const QWidget* cell);
    // The answer box of a B1 group that a letter fills: the question
    // holding the focus, else the first without an answer, else the last;
    // null for any other cell.
    static QComboBox* b1Answer(QWidget* cell);
    // True when `widget` takes typed text.
    static bool isTextBox(const QWidget* widget);
    // True when `focus` is a list that is no part of `cell` (a review page's
    // questions, the search results): its keys never answer the question.
    static bool isListBeside(const QWidget* focus, const QWidget* cell);
    // The key list shown by F1 for such a page.
    static QStringList keyList(bool paging);

    // Runs an action on `cell`; false when it did nothing.
    bool perform(const PracticeKeyMap::Action& action, QWidget* cell);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PracticeKeyMap::Action actionFor(QWidget* target, int key, Qt::KeyboardModifiers modifiers) const;
    void nameCells();
    void orderTabStops();
    void focusCell(QWidget* cell);
    void moveFocus(int step);

    QPointer<QWidget> m_page;
    Cells m_cells;
    std::function<void()> m_previous;
    std::function<void()> m_next;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_tabBefore;
    QList<QPointer<QWidget>> m_tabAfter;
};

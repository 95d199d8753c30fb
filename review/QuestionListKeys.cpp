#include "QuestionListKeys.h"

#include "CurrentCellFocus.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTableWidget>

QuestionListKeys::QuestionListKeys(QTableWidget* list, const ShowRow& show, const Question& question)
    : QObject(list)
    , m_list(list)
    , m_show(show)
    , m_question(question)
{
    list->setFocusPolicy(Qt::StrongFocus);
    list->setTabKeyNavigation(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->installEventFilter(this);
    connect(list, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The arrows (or a click) in the list; what the page set while the
        // list was out of focus is already shown.
        if (m_list && m_list->hasFocus() && row >= 0)
            chosen(row);
    });
}

void QuestionListKeys::chosen(int row)
{
    if (row == m_row)
        return;
    m_row = row;
    if (m_show)
        m_show(row);
}

void QuestionListKeys::showRow(int row)
{
    m_row = row;
    CurrentCellFocus::setCurrentRow(m_list, row);
}

void QuestionListKeys::forget()
{
    m_row = -1;
}

bool QuestionListKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list)
        return false;
    if (event->type() == QEvent::FocusIn) {
        // Entered by Tab: on the question in view, else the first.
        if (CurrentCellFocus::currentRow(m_list) < 0 && m_list->rowCount() > 0)
            m_list->setCurrentCell(m_row >= 0 && m_row < m_list->rowCount() ? m_row : 0, 0);
        return false;
    }
    const bool shortcut = event->type() == QEvent::ShortcutOverride;
    if (event->type() != QEvent::KeyPress && !shortcut)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    if (!plain || !enter)
        return false;
    // Enter here goes into the question, not to the window's buttons.
    event->accept();
    if (shortcut)
        return true;
    QWidget* question = m_question ? m_question() : nullptr;
    if (question) {
        // Just made for the row: the layout would show it on its next turn.
        if (!question->isVisible() && !question->testAttribute(Qt::WA_WState_ExplicitShowHide))
            question->show();
        if (question->focusPolicy() == Qt::NoFocus)
            question->setFocusPolicy(Qt::TabFocus);
        question->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

/*
 * Draws a window's style-sheet background from an event filter, then lets the paint event go on,
 * so that the window's own painting lands on top.
 */
#include "TranslucentStyledBackground.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

TranslucentStyledBackground::TranslucentStyledBackground(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

void TranslucentStyledBackground::install(QWidget* window)
{
    // The child object itself marks the window as done: a second filter would draw the background
    // twice and make half-transparent colours denser.
    if (!window || window->findChild<TranslucentStyledBackground*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new TranslucentStyledBackground(window);
}

bool TranslucentStyledBackground::eventFilter(QObject* watched, QEvent* event)
{
    // Only a window whose style sheet gives it a background of its own.
    if (watched == m_window && event->type() == QEvent::Paint && m_window->testAttribute(Qt::WA_StyledBackground)
        && m_window->testAttribute(Qt::WA_TranslucentBackground)) {
        QStyleOption option;
        option.initFrom(m_window);
        // Ends with this block, before the window opens its own painter: a widget takes one active
        // painter at a time.
        QPainter painter(m_window);
        m_window->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, m_window);
    }
    return QObject::eventFilter(watched, event);
}

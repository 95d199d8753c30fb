/*
 * Keeps a WaitingForm fitted over a page: the filter installed on the page passes its resizes on,
 * and every event still goes on to the page.
 */
#include "PageWaiting.h"

#include "WaitingForm.h"

#include <QEvent>
#include <QWidget>

PageWaiting::PageWaiting(QWidget* page)
    : QObject(page)
    , m_page(page)
{
    page->installEventFilter(this);
}

void PageWaiting::show()
{
    // The guarded pointer reads null once the form is destroyed, so a later show() makes another.
    if (!m_form)
        m_form = new WaitingForm(m_page);
    m_form->setGeometry(m_page->rect());
    m_form->show();
    m_form->raise();
}

void PageWaiting::close()
{
    if (m_form)
        m_form->close();
}

bool PageWaiting::isShown() const
{
    return m_form && !m_form->isHidden();
}

bool PageWaiting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_page && event->type() == QEvent::Resize && m_form)
        m_form->setGeometry(m_page->rect());
    return QObject::eventFilter(watched, event);
}

/*
 * Creates the message box on demand, then restyles, refills and shows it for each message.
 */
#include "PageMessageBox.h"

#include "MyMessageBox.h"

PageMessageBox::~PageMessageBox()
{
    delete m_box;
}

void PageMessageBox::show(const QString& skinColour, const QString& text)
{
    if (!m_box)
        m_box = new MyMessageBox(nullptr);
    m_box->setButtonColor(skinColour);
    m_box->setMessage(text);
    m_box->show();
}

#pragma once

#include <QString>

class MyMessageBox;

// The one message box of a page: made without parent on first need, reused
// for every message, deleted with its owner.
class PageMessageBox
{
public:
    PageMessageBox() = default;
    ~PageMessageBox();
    PageMessageBox(const PageMessageBox&) = delete;
    PageMessageBox& operator=(const PageMessageBox&) = delete;

    // Styles the button in the skin colour, sets the text and shows the box
    // without waiting for it.
    void show(const QString& skinColour, const QString& text);
    // Null until the first message.
    MyMessageBox* box() const { return m_box; }

private:
    MyMessageBox* m_box = nullptr;
};

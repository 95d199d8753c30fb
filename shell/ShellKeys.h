#pragma once

#include <QObject>
#include <QPointer>

class MainWidget;
class QWidget;

// The keys that work on every page of the main window: Ctrl+F the search
// page with its box in focus, Alt+1 … Alt+9 the sidebar's pages in order,
// Alt+0, Alt+Q and Alt+R the last three, Alt+M the more-functions popup,
// F1 the "快捷键" window of the page in view, and Esc closes a window of
// the program that stands in front as a dialog. A page opened by keys
// takes the focus.
class ShellKeys : public QObject
{
    Q_OBJECT
public:
    explicit ShellKeys(MainWidget* window);

    // The page index a key opens, -1 for none.
    static int pageOfKey(int key, Qt::KeyboardModifiers modifiers);
    static bool opensMoreFunctions(int key, Qt::KeyboardModifiers modifiers);
    // Gives the focus to the page's first control unless it holds it.
    static void focusPage(QWidget* page);
    // True for a window Esc closes: a dialog that is not a QDialog (those
    // close themselves) and not an exam window.
    static bool closesOnEscape(const QWidget* window);

    // The "快捷键" window for what is in view; null while none is open.
    QWidget* shortcutList() const;
    void showShortcutList();
    void openPage(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* pageInView() const;

    QPointer<MainWidget> m_window;
    QPointer<QWidget> m_list;
};

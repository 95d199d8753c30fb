/*
 * An application-wide event filter that turns key presses into page changes, the shortcut list,
 * the more-functions popup and the closing of side windows. The window of the pressed widget
 * decides first: Esc is looked at for windows other than the main one, the other keys only inside
 * the main window. A page key becomes an index in pageOfKey, openPage switches to it through the
 * sidebar's button, and focusPage then moves the focus in. A key can arrive twice, as
 * ShortcutOverride and then as KeyPress: both are claimed, only the second acts.
 */
#include "ShellKeys.h"

#include "KeyHelp.h"
#include "MainWidget.h"
#include "NavigationForm.h"
#include "ShortcutListDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The sidebar's pages, top to bottom; Alt+1 … Alt+9 reach the first nine.
const int kSidebarOrder[] = {0, 1, 11, 2, 3, 4, 5, 6, 7};
// Must not exceed the entries of kSidebarOrder: pageOfKey checks a key against this count alone
// before it indexes the table.
const int kSidebarKeys = 9;
const int kSearchPageIndex = 7;

// The last three entries: Alt+0 温故知新, Alt+Q 快速背题, Alt+R 学习报告.
struct LetterKey
{
    int key;
    int page;
};
const LetterKey kLetterKeys[] = {{Qt::Key_0, 8}, {Qt::Key_Q, 9}, {Qt::Key_R, 10}};

// The sidebar button of a page, pressed as a click would press it.
const char* sidebarButton(int page)
{
    switch (page) {
    case 0: return "pushButton_HomePage";
    case 1: return "pushButton_ExamQuestions";
    case 2: return "pushButton_ErrorQuestion";
    case 3: return "pushButton_Collection";
    case 4: return "pushButton_UserText";
    case 5: return "pushButton_SimulatedExamination";
    case 6: return "pushButton_Talk";
    case 7: return "pushButton_FindQuestion";
    case 8: return "pushButton_wenguzhixin";
    case 9: return "pushButton_kuaisubeiti";
    case 10: return "pushButton_xuexibaogao";
    case 11: return "pushButton_yati";
    default: return nullptr;
    }
}

} // namespace

ShellKeys::ShellKeys(MainWidget* window)
    : QObject(window)
    , m_window(window)
{
    // Installed on the application, so the keys work whichever widget has the focus.
    qApp->installEventFilter(this);
}

int ShellKeys::pageOfKey(int key, Qt::KeyboardModifiers modifiers)
{
    // A digit on the keypad carries this extra flag and would fail the exact comparisons below.
    // Example: Alt+3 gives kSidebarOrder[2], page 11.
    modifiers &= ~Qt::KeypadModifier;
    if (modifiers == Qt::AltModifier && key >= Qt::Key_1 && key < Qt::Key_1 + kSidebarKeys)
        return kSidebarOrder[key - Qt::Key_1];
    if (modifiers == Qt::AltModifier) {
        for (const LetterKey& letter : kLetterKeys) {
            if (key == letter.key)
                return letter.page;
        }
    }
    if (modifiers == Qt::ControlModifier && key == Qt::Key_F)
        return kSearchPageIndex;
    return -1;
}

bool ShellKeys::opensMoreFunctions(int key, Qt::KeyboardModifiers modifiers)
{
    return (modifiers & ~Qt::KeypadModifier) == Qt::AltModifier && key == Qt::Key_M;
}

void ShellKeys::focusPage(QWidget* page)
{
    if (!page || !page->isVisible())
        return;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && page->isAncestorOf(focus))
        return;
    // The page's first control in the Tab order.
    QWidget* w = page;
    // The focus chain is a ring through the whole window, so the walk normally ends back at the
    // page; the bound ends it in any case.
    for (int steps = 0; steps < 2000; ++steps) {
        w = w->nextInFocusChain();
        if (!w || w == page)
            break;
        // Widgets outside the page can be met on the ring and are skipped. Qt::TabFocus is
        // compared as a mask, so StrongFocus passes and ClickFocus does not.
        if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    // Nothing to focus yet: the title bar lets go, so that Tab starts in
    // the page.
    if (focus && focus->window() == page->window() && !page->isAncestorOf(focus))
        page->window()->setFocus(Qt::OtherFocusReason);
}

bool ShellKeys::closesOnEscape(const QWidget* window)
{
    if (!window || !window->isWindow() || qobject_cast<const QDialog*>(window)
        || qobject_cast<const MainWidget*>(window))
        return false;
    // A plain top-level window that is neither modal nor kept on top stays open on Esc.
    const Qt::WindowType type = window->windowType();
    return type == Qt::Dialog || type == Qt::Tool || type == Qt::Popup || window->isModal()
           || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

QWidget* ShellKeys::shortcutList() const
{
    return m_list;
}

QWidget* ShellKeys::pageInView() const
{
    if (!m_window)
        return nullptr;
    // The focused widget wins if it has keys of its own, then a visible practice page, then the
    // page the window shows.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == m_window && !KeyHelp::keysOf(focus).isEmpty())
        return focus;
    if (QWidget* practice = m_window->practicePage(); practice && practice->isVisible())
        return practice;
    return m_window->page(m_window->currentPageIndex());
}

void ShellKeys::showShortcutList()
{
    // m_list empties itself when the dialog is deleted on closing. Until then the open list comes
    // forward with the keys it was built with, even if the page has changed since.
    if (m_list) {
        m_list->raise();
        m_list->activateWindow();
        return;
    }
    auto* list = new ShortcutListDialog(KeyHelp::keysOf(pageInView()), m_window);
    m_list = list;
    list->show();
}

void ShellKeys::openPage(int index)
{
    if (!m_window || !m_window->hasPage(index))
        return;
    // Through the sidebar, so that its highlight follows; without one the
    // window switches itself.
    QAbstractButton* button = nullptr;
    if (m_window->navigation() && sidebarButton(index))
        button = m_window->navigation()->findChild<QAbstractButton*>(QLatin1String(sidebarButton(index)));
    // isHidden() is true only for a button hidden itself, so one inside a sidebar that is out of
    // view is still clicked.
    if (button && !button->isHidden() && button->isEnabled())
        button->click();
    else
        m_window->receiveButtonSlot(index);
    QWidget* page = m_window->page(index);
    // The old search text is selected so that typing replaces it. focusPage then finds the focus
    // inside the page and leaves it there.
    if (index == kSearchPageIndex && page) {
        if (auto* box = page->findChild<QLineEdit*>()) {
            box->setFocus(Qt::ShortcutFocusReason);
            box->selectAll();
        }
    }
    focusPage(page);
}

bool ShellKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Accepting the ShortcutOverride tells Qt to deliver the key as a KeyPress instead of
    // triggering a shortcut bound to it.
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || !m_window)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    const Qt::KeyboardModifiers modifiers = keyEvent->modifiers() & ~Qt::KeypadModifier;
    QWidget* window = target->window();

    // The main window is left out, so Esc there passes on to its widgets.
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier && window != m_window) {
        // Not consumed: a QDialog still gets the Esc it handles itself.
        if (!closesOnEscape(window))
            return false;
        if (type == QEvent::KeyPress)
            window->close();
        event->accept();
        return true;
    }
    if (window != m_window || !m_window->isVisible())
        return false;
    const int page = pageOfKey(key, modifiers);
    const bool help = key == Qt::Key_F1 && modifiers == Qt::NoModifier;
    const bool more = opensMoreFunctions(key, modifiers) && m_window->navigation();
    if (page < 0 && !help && !more)
        return false;
    if (type == QEvent::KeyPress) {
        if (help)
            showShortcutList();
        else if (more)
            m_window->navigation()->openMoveFunctions();
        else
            openPage(page);
    }
    event->accept();
    return true;
}

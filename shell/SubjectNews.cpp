#include "SubjectNews.h"

#include "MyMessageBox.h"
#include "PublicData.h"
#include "ShellKeys.h"
#include "StatusAnnouncer.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Watched as widgets: a box being destroyed is one no more, and its
// children's focus changes still come while it goes.
QPointer<QWidget>& shownNotice()
{
    static QPointer<QWidget> box;
    return box;
}

// Closes the notice once the student goes on in the window it stands over:
// it takes no focus, so keys never reach it. The keys of its 确定 (Enter,
// Space) and Esc close it and do nothing else: they are meant for the
// notice in sight, not for the control in focus under it.
class GoesOnInput : public QObject
{
public:
    GoesOnInput(MyMessageBox* box, QWidget* window)
        : QObject(box)
        , m_box(box)
        , m_window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::MouseButtonPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !m_window || widget->window() != m_window || !m_box)
            return false;
        const bool noticeKey = type != QEvent::MouseButtonPress && isNoticeKey(static_cast<QKeyEvent*>(event));
        if (type == QEvent::ShortcutOverride) {
            // No shortcut of the window takes them first.
            if (noticeKey)
                event->accept();
            return noticeKey;
        }
        m_box->close();
        return noticeKey;
    }

private:
    static bool isNoticeKey(const QKeyEvent* key)
    {
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Escape:
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> m_box;
    QPointer<QWidget> m_window;
};

MyMessageBox* showNotice(QWidget* window, const QString& news, const QString& skinColour)
{
    if (QWidget* old = shownNotice())
        old->close();
    auto* box = new MyMessageBox(nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Seen, not in the way: the window goes on taking keys and clicks, and
    // the focus stays on its page.
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    box->setTitle(QStringLiteral("提示"));
    box->setButtonColor(skinColour);
    box->setMessage(news);
    box->setWindowTitle(news);
    new GoesOnInput(box, window);
    QObject::connect(window, &QObject::destroyed, box, &QWidget::close);
    shownNotice() = box;
    WindowPlacement::place(box, window);
    box->show();
    return box;
}

// Tells `text` where the focus `now` is, when it is in `window` and has
// not been told it already.
void tellAt(QWidget* now, QWidget* window, const QString& text)
{
    if (now && now->window() == window && StatusAnnouncer::toldOn(now) != text)
        StatusAnnouncer::tell(now, text);
}

// Tells it again while `box` stands, should the focus come back to the
// window (from a window system that gave the notice the focus after all).
void retellWhileShown(const QPointer<QWidget>& box, QWidget* window, const QString& text)
{
    QObject::connect(qApp, &QApplication::focusChanged, box, [box, window, text](QWidget*, QWidget* now) {
        if (box && box->isVisible())
            tellAt(now, window, text);
    });
}

} // namespace

void SubjectNews::tellIn(QWidget* window, QWidget* firstPage, const QString& skinColour)
{
    PublicData* data = PublicData::getPublicData();
    const QString news = data->subjectNews;
    if (news.isEmpty() || !window)
        return;
    data->subjectNews.clear();
    const QPointer<QWidget> box = showNotice(window, news, skinColour);
    ShellKeys::focusPage(firstPage);
    // Heard where the focus is in the window, now or once it arrives, and
    // again should it come back while the notice stands.
    tellAt(QApplication::focusWidget(), window, news);
    retellWhileShown(box, window, news);
}

void SubjectNews::showOver(QWidget* window, const QString& text, const QString& skinColour)
{
    if (!window || text.isEmpty())
        return;
    retellWhileShown(showNotice(window, text, skinColour), window, text);
}

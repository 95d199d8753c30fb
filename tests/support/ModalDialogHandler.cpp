/*
 * Answers modal dialogs from a 5 ms timer that keeps firing in the event loop the dialog runs.
 * clickButton() and close() queue actions and start the timer; poll() gives the oldest action to
 * the next modal widget, records what it showed, then clicks or closes it. m_last holds the dialog
 * already answered and eventFilter() clears it when that dialog hides, so one showing uses up one
 * action.
 */
#include "ModalDialogHandler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QWidget>

namespace {
// Makes button texts comparable: "&Save  all" and "Save all" both become "Saveall".
QString normalised(QString text)
{
    text.remove(QLatin1Char('&'));
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}
}

ModalDialogHandler::ModalDialogHandler(int timeoutMs, QObject* parent)
    : QObject(parent), m_timeoutMs(timeoutMs)
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalDialogHandler::poll);
}

ModalDialogHandler::~ModalDialogHandler() = default;

ModalDialogHandler& ModalDialogHandler::clickButton(const QString& textOrObjectName, const Fields& fillIn)
{
    enqueue(Action{true, textOrObjectName, fillIn});
    return *this;
}

ModalDialogHandler& ModalDialogHandler::close()
{
    enqueue(Action{false, QString(), Fields()});
    return *this;
}

bool ModalDialogHandler::allHandled() const
{
    // An action still queued means an expected dialog did not come, so the answer is false even
    // when each dialog seen was handled.
    if (!m_actions.isEmpty())
        return false;
    for (const Seen& s : m_seen) {
        if (!s.handled)
            return false;
    }
    return true;
}

void ModalDialogHandler::enqueue(const Action& action)
{
    m_actions.append(action);
    m_timedOut = false;
    // Each new action restarts the clock, so the time limit counts from the last one queued.
    m_clock.start();
    m_timer.start();
}

QAbstractButton* ModalDialogHandler::findButton(QWidget* dialog, const QString& textOrObjectName)
{
    const QString wanted = normalised(textOrObjectName);
    const QList<QAbstractButton*> buttons = dialog->findChildren<QAbstractButton*>();
    // Object names win over texts: this loop goes through the buttons before any text is compared.
    for (QAbstractButton* b : buttons) {
        if (b->objectName() == textOrObjectName)
            return b;
    }
    for (QAbstractButton* b : buttons) {
        // A name of blanks or "&" alone normalises to nothing and would otherwise match the first
        // button without a text.
        if (!wanted.isEmpty() && normalised(b->text()) == wanted)
            return b;
    }
    return nullptr;
}

QStringList ModalDialogHandler::textsOf(QWidget* dialog)
{
    QStringList texts;
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        texts << box->text();
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->text().isEmpty() && !texts.contains(label->text()))
            texts << label->text();
    }
    return texts;
}

bool ModalDialogHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched == m_last) {
        watched->removeEventFilter(this);
        m_last = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

void ModalDialogHandler::poll()
{
    if (m_actions.isEmpty()) {
        m_timer.stop();
        return;
    }
    if (m_clock.elapsed() > m_timeoutMs) {
        // The actions left stay queued, so allHandled() remains false after a timeout.
        m_timedOut = true;
        m_timer.stop();
        return;
    }
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible() || dialog == m_last)
        return;

    const Action action = m_actions.takeFirst();
    // A reused dialog (hidden, shown again) counts as new once it was hidden.
    m_last = dialog;
    dialog->installEventFilter(this);
    Seen seen;
    seen.className = QString::fromLatin1(dialog->metaObject()->className());
    seen.objectName = dialog->objectName();
    seen.windowTitle = dialog->windowTitle();
    // Read before the button is pressed, as the dialog may be changed or gone afterwards.
    seen.texts = textsOf(dialog);

    QAbstractButton* button = action.click ? findButton(dialog, action.button) : nullptr;
    // One missing field also drops the button, so a half-filled form is not submitted: the dialog
    // is rejected and recorded as not handled.
    for (const auto& field : action.fillIn) {
        auto* edit = dialog->findChild<QLineEdit*>(field.first);
        if (edit)
            edit->setText(field.second);
        else
            button = nullptr;
    }
    seen.handled = !action.click || button;
    m_seen.append(seen);
    if (button) {
        button->click();
    } else if (auto* d = qobject_cast<QDialog*>(dialog)) {
        // Also when the button was not found, so the test does not hang.
        d->reject();
    } else {
        dialog->close();
    }
    if (m_actions.isEmpty())
        m_timer.stop();
}

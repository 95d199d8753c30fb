#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

// Answers modal dialogs from a timer while the code under test runs them
// (exec() or a shown modal window). Each queued action takes the next modal
// widget that appears: it clicks a button named by its text (ignoring "&"
// and blanks) or object name, or closes the dialog (reject() for a QDialog).
//
//     ModalDialogHandler dialogs;
//     dialogs.clickButton(QStringLiteral("确  定"));
//     page.doSomethingThatAsks();
//     QVERIFY(dialogs.allHandled());
//     QCOMPARE(dialogs.seen().first().texts.contains(...), true);
//
// A form is filled in first with clickButton(name, {{"lineEdit", "text"}}):
// a field that is missing counts as a missing button.
//
// Polling stops once every action is done or after `timeoutMs`.
class ModalDialogHandler : public QObject
{
    Q_OBJECT
public:
    struct Seen
    {
        QString className;
        QString objectName;
        QString windowTitle;
        QStringList texts;  // label and message-box texts, in child order
        // False when the named button was missing; the dialog was then
        // closed so that the test goes on.
        bool handled = false;
    };

    // Line edits to fill in, by object name, before the click.
    using Fields = QList<QPair<QString, QString>>;

    explicit ModalDialogHandler(int timeoutMs = 10000, QObject* parent = nullptr);
    ~ModalDialogHandler() override;

    ModalDialogHandler& clickButton(const QString& textOrObjectName, const Fields& fillIn = Fields());
    ModalDialogHandler& close();

    bool allHandled() const;
    int pendingCount() const { return m_actions.size(); }
    const QList<Seen>& seen() const { return m_seen; }
    bool timedOut() const { return m_timedOut; }

    // The button of `dialog` whose text or object name matches, or null.
    static class QAbstractButton* findButton(QWidget* dialog, const QString& textOrObjectName);
    // Texts of the labels (and a QMessageBox's text) inside `dialog`.
    static QStringList textsOf(QWidget* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void poll();

private:
    struct Action
    {
        bool click = false;
        QString button;
        Fields fillIn;
    };
    void enqueue(const Action& action);

    QList<Action> m_actions;
    QList<Seen> m_seen;
    QPointer<QWidget> m_last;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_timeoutMs;
    bool m_timedOut = false;
};

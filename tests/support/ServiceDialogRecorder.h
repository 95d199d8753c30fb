/*
 * Swaps the factory's openers for lambdas that log each request in calls and answer with a blank
 * widget or null. The lambdas capture this object, so the destructor puts empty openers in their
 * place before it deletes the widgets. Both steps walk allEntries(), so an entry missing from that
 * list would be neither recorded nor cleared.
 */
#pragma once

#include "ServiceDialogFactory.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// Plugs recording openers into the dialog factory for one test and takes
// them out again when it goes out of scope. An available entry answers
// with a plain shown widget that stands for the dialog.
class ServiceDialogRecorder
{
public:
    struct Call
    {
        ServiceDialogFactory::Entry entry;
        ServiceDialogFactory::Request request;
    };

    // Entries outside `available` are recorded too, but their opener returns null.
    explicit ServiceDialogRecorder(const QList<ServiceDialogFactory::Entry>& available = allEntries())
    {
        for (ServiceDialogFactory::Entry entry : allEntries()) {
            const bool opens = available.contains(entry);
            ServiceDialogFactory::setOpener(entry, [this, entry, opens](const ServiceDialogFactory::Request& request) -> QWidget* {
                calls.append(Call{entry, request});
                if (!opens)
                    return nullptr;
                QWidget* dialog = new QWidget;
                // Keeps the application from quitting when this widget is the last window closed
                // during a test.
                dialog->setAttribute(Qt::WA_QuitOnClose, false);
                dialog->show();
                dialogs.append(dialog);
                return dialog;
            });
        }
    }

    ~ServiceDialogRecorder()
    {
        // Openers set before this object was made are not brought back; the entries end up empty.
        for (ServiceDialogFactory::Entry entry : allEntries())
            ServiceDialogFactory::setOpener(entry, ServiceDialogFactory::Opener());
        // The pointer is null when the code under test has already deleted the widget, and
        // deleting null does nothing.
        for (const QPointer<QWidget>& dialog : qAsConst(dialogs))
            delete dialog.data();
    }

    static QList<ServiceDialogFactory::Entry> allEntries()
    {
        return {ServiceDialogFactory::SubjectChooser, ServiceDialogFactory::Synchronization,
                ServiceDialogFactory::DataRepair, ServiceDialogFactory::Backup,
                ServiceDialogFactory::Feedback, ServiceDialogFactory::ServerSettings};
    }

    // Keeps the order of the calls and repeats: Backup asked for twice is listed twice.
    QList<ServiceDialogFactory::Entry> entriesAsked() const
    {
        QList<ServiceDialogFactory::Entry> entries;
        for (const Call& call : calls)
            entries.append(call.entry);
        return entries;
    }

    QList<Call> calls;
    QList<QPointer<QWidget>> dialogs;
};

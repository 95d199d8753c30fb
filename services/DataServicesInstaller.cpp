/*
 * Fills the dialog factory with functions that build the data-service windows. Installing builds
 * no window: it stores closures that already hold the bank's store. When a request comes, the
 * matching opener creates its dialog, connects the dialog's signals to the request's receiver if
 * it has any to pass on, applies colour and start values, shows the window without blocking and
 * returns it as a plain QWidget.
 */
#include "DataServicesInstaller.h"

#include "ConfigDialog.h"
#include "DataRecoveryWidget.h"
#include "DataSynchronizationDialog.h"
#include "FeedBaceDialog.h"
#include "RemoveExtraDataDialog.h"
#include "SelectSubjectsDialog.h"
#include "ServerSettingsDialog.h"
#include "ServiceDialogFactory.h"

namespace {

QWidget* openSubjectChooser(SqliteClass& store, const ServiceDialogFactory::Request& request)
{
    auto* dialog = new SelectSubjectsDialog(store, nullptr);
    // Connected by name, so the receiver's class need not be known here. Qt matches the signatures
    // only at run time: a renamed slot still compiles, but the signal then reaches nobody.
    if (request.receiver)
        QObject::connect(dialog, SIGNAL(sendCurrentDBPath(QString)), request.receiver, SLOT(receiveCurrentDBPath(QString)));
    if (!request.skinColor.isEmpty())
        dialog->setSkinColor(request.skinColor);
    dialog->startSelectSubjects(request.downloadUrl, request.mode);
    if (!request.bankFolder.isEmpty())
        dialog->downloadAgain(request.bankFolder);
    dialog->show();
    return dialog;
}

// A receiver that is null or no widget makes the cast null, and the dialog then opens without a
// parent.
QWidget* openSynchronization(SqliteClass& store, const ServiceDialogFactory::Request& request)
{
    // Its window's own: above it, never above other programs.
    auto* dialog = new DataSynchronizationDialog(store, qobject_cast<QWidget*>(request.receiver));
    if (request.receiver) {
        QObject::connect(dialog, SIGNAL(sendDataSychronizationClose()), request.receiver,
                         SLOT(receiveDataSynchronization()));
        QObject::connect(dialog, SIGNAL(sendDataSynchronized()), request.receiver, SLOT(receiveDataSynchronized()));
    }
    // True starts the run inside this call, before the window is shown, so the receiver is
    // connected first.
    dialog->setAutoSynchronization(request.automatic);
    if (!request.skinColor.isEmpty())
        dialog->setSkinColor(request.skinColor);
    dialog->show();
    return dialog;
}

QWidget* openDataRepair(SqliteClass& store, const ServiceDialogFactory::Request& request)
{
    auto* dialog = new DataRecoveryWidget(store, nullptr);
    if (request.receiver)
        QObject::connect(dialog, SIGNAL(sendDataRecovery()), request.receiver, SLOT(receiveDataRecovery()));
    // Passed on even when empty: the widget checks the colour itself before styling anything.
    dialog->setSkinColor(request.skinColor);
    // False only notes the bank's folder and sets the idle state; the repair waits for its button.
    dialog->initDataRecovery(false);
    dialog->show();
    return dialog;
}

QWidget* openBackup(SqliteClass& store, const ServiceDialogFactory::Request& request)
{
    auto* dialog = new ConfigDialog(store, nullptr);
    if (request.receiver)
        QObject::connect(dialog, SIGNAL(sendRestored()), request.receiver, SLOT(receiveRestored()));
    if (!request.bankFolder.isEmpty())
        dialog->setBankFolder(request.bankFolder);
    dialog->setSkinColor(request.skinColor);
    dialog->show();
    return dialog;
}

QWidget* openFeedback(SqliteClass& store, const ServiceDialogFactory::Request& request)
{
    auto* dialog = new FeedBaceDialog(store, nullptr);
    // The chooser reads this same request field as its start mode.
    dialog->setFeedbackMode(request.mode);
    if (!request.skinColor.isEmpty())
        dialog->setSkinColor(request.skinColor);
    dialog->show();
    return dialog;
}

QWidget* openServerSettings(const ServiceDialogFactory::Request& request)
{
    auto* dialog = new ServerSettingsDialog(nullptr);
    dialog->setSkinColor(request.skinColor);
    dialog->show();
    return dialog;
}

} // namespace

void DataServicesInstaller::install(SqliteClass& store)
{
    // The inner closure outlives this call, so it copies the function pointer; its reference is to
    // the caller's store itself.
    auto handed = [&store](QWidget* (*open)(SqliteClass&, const ServiceDialogFactory::Request&)) {
        return [&store, open](const ServiceDialogFactory::Request& request) { return open(store, request); };
    };
    ServiceDialogFactory::setBankCleanUp([&store] { return RemoveExtraDataDialog::runHidden(store); });
    ServiceDialogFactory::setOpener(ServiceDialogFactory::SubjectChooser, handed(&openSubjectChooser));
    ServiceDialogFactory::setOpener(ServiceDialogFactory::Synchronization, handed(&openSynchronization));
    ServiceDialogFactory::setOpener(ServiceDialogFactory::DataRepair, handed(&openDataRepair));
    ServiceDialogFactory::setOpener(ServiceDialogFactory::Backup, handed(&openBackup));
    ServiceDialogFactory::setOpener(ServiceDialogFactory::Feedback, handed(&openFeedback));
    // Needs no store, so its signature already fits and it goes in unwrapped.
    ServiceDialogFactory::setOpener(ServiceDialogFactory::ServerSettings, &openServerSettings);
}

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

QWidget* openSubjectChooser(const ServiceDialogFactory::Request& request)
{
    auto* dialog = new SelectSubjectsDialog(nullptr);
    if (request.receiver)
        QObject::connect(dialog, SIGNAL(sendCurrentDBPath(QString)), request.receiver, SLOT(receiveCurrentDBPath(QString)));
    if (!request.skinColor.isEmpty())
        dialog->setSkinColor(request.skinColor);
    dialog->startSelectSubjects(request.downloadUrl, request.mode);
    dialog->show();
    return dialog;
}

QWidget* openSynchronization(const ServiceDialogFactory::Request& request)
{
    auto* dialog = new DataSynchronizationDialog(nullptr);
    if (request.receiver) {
        QObject::connect(dialog, SIGNAL(sendDataSychronizationClose()), request.receiver,
                         SLOT(receiveDataSynchronization()));
        QObject::connect(dialog, SIGNAL(sendDataSynchronized()), request.receiver, SLOT(receiveDataSynchronized()));
    }
    dialog->setAutoSynchronization(request.automatic);
    if (!request.skinColor.isEmpty())
        dialog->setSkinColor(request.skinColor);
    dialog->show();
    return dialog;
}

QWidget* openDataRepair(const ServiceDialogFactory::Request& request)
{
    auto* dialog = new DataRecoveryWidget(nullptr);
    if (request.receiver)
        QObject::connect(dialog, SIGNAL(sendDataRecovery()), request.receiver, SLOT(receiveDataRecovery()));
    dialog->setSkinColor(request.skinColor);
    dialog->initDataRecovery(false);
    dialog->show();
    return dialog;
}

QWidget* openBackup(const ServiceDialogFactory::Request& request)
{
    auto* dialog = new ConfigDialog(nullptr);
    if (request.receiver)
        QObject::connect(dialog, SIGNAL(sendRestored()), request.receiver, SLOT(receiveRestored()));
    if (!request.bankFolder.isEmpty())
        dialog->setBankFolder(request.bankFolder);
    dialog->setSkinColor(request.skinColor);
    dialog->show();
    return dialog;
}

QWidget* openFeedback(const ServiceDialogFactory::Request& request)
{
    auto* dialog = new FeedBaceDialog(nullptr);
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

void DataServicesInstaller::install()
{
    ServiceDialogFactory::setBankCleanUp(&RemoveExtraDataDialog::runHidden);
    ServiceDialogFactory::setOpener(ServiceDialogFactory::SubjectChooser, &openSubjectChooser);
    ServiceDialogFactory::setOpener(ServiceDialogFactory::Synchronization, &openSynchronization);
    ServiceDialogFactory::setOpener(ServiceDialogFactory::DataRepair, &openDataRepair);
    ServiceDialogFactory::setOpener(ServiceDialogFactory::Backup, &openBackup);
    ServiceDialogFactory::setOpener(ServiceDialogFactory::Feedback, &openFeedback);
    ServiceDialogFactory::setOpener(ServiceDialogFactory::ServerSettings, &openServerSettings);
}

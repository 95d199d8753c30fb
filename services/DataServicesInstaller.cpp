#include "DataServicesInstaller.h"

#include "DataSynchronizationDialog.h"
#include "FeedBaceDialog.h"
#include "HomePageWidget.h"
#include "RemoveExtraDataDialog.h"
#include "ServiceDialogFactory.h"

namespace {

QWidget* openSynchronization(const ServiceDialogFactory::Request& request)
{
    auto* dialog = new DataSynchronizationDialog(nullptr);
    if (request.receiver)
        QObject::connect(dialog, SIGNAL(sendDataSychronizationClose()), request.receiver,
                         SLOT(receiveDataSynchronization()));
    dialog->setAutoSynchronization(request.automatic);
    if (!request.skinColor.isEmpty())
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

} // namespace

void DataServicesInstaller::install()
{
    HomePageWidget::setQuestionBankCleanUp(&RemoveExtraDataDialog::runHidden);
    ServiceDialogFactory::setOpener(ServiceDialogFactory::Synchronization, &openSynchronization);
    ServiceDialogFactory::setOpener(ServiceDialogFactory::Feedback, &openFeedback);
}

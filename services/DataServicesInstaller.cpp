#include "DataServicesInstaller.h"

#include "HomePageWidget.h"
#include "RemoveExtraDataDialog.h"

void DataServicesInstaller::install()
{
    HomePageWidget::setQuestionBankCleanUp(&RemoveExtraDataDialog::runHidden);
}

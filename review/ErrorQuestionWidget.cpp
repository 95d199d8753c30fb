/*
 * Ties a worker that loads wrong questions to the shared list page. The base class is given the
 * job, the constructor hands it the form's widgets, and the two slots forward rows and the result
 * to it.
 */
#include "ErrorQuestionWidget.h"

#include "DataToUiThreadClass.h"
#include "ui_ErrorQuestionWidget.h"

ErrorQuestionWidget::ErrorQuestionWidget(SqliteClass& store, QWidget* parent)
    : ReviewListWidget(store, parent, WorkerJob::WrongQuestions)
    , ui(new Ui::ErrorQuestionWidget)
{
    ui->setupUi(this);
    // Must follow setupUi(), which creates these widgets.
    attachForm({ui->label_message, ui->widget, ui->tableWidget, ui->splitter, ui->widget_cell});
    // Both signals share one name, so qOverload picks each by its parameters.
    connect(worker(), qOverload<int, MainQuestion*>(&DataToUiThreadClass::sendErrorQuestion), this, &ErrorQuestionWidget::receiveErrorQuestion);
    connect(worker(), qOverload<int>(&DataToUiThreadClass::sendErrorQuestion), this, &ErrorQuestionWidget::receiveThreadErrorQuestion);
}

ErrorQuestionWidget::~ErrorQuestionWidget()
{
    delete ui;
}

void ErrorQuestionWidget::receiveErrorQuestion(int index, MainQuestion* group)
{
    receiveRow(index, group);
}

void ErrorQuestionWidget::receiveThreadErrorQuestion(int result)
{
    receiveCount(result);
}

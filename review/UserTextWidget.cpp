/*
 * Ties the shared list page to the notes job: the worker's two sendNoteQuestion overloads, one per
 * row and one with the result, pass through the slots here to receiveRow and receiveCount.
 */
#include "UserTextWidget.h"

#include "DataToUiThreadClass.h"
#include "ui_UserTextWidget.h"

UserTextWidget::UserTextWidget(SqliteClass& store, QWidget* parent)
    : ReviewListWidget(store, parent, WorkerJob::Notes)
    , ui(new Ui::UserTextWidget)
{
    ui->setupUi(this);
    // Needs setupUi first, which creates these widgets.
    attachForm({ui->label_message, ui->widget, ui->tableWidget, ui->splitter, ui->widget_cell});
    connect(worker(), qOverload<int, MainQuestion*>(&DataToUiThreadClass::sendNoteQuestion), this, &UserTextWidget::receiveNoteQuestion);
    connect(worker(), qOverload<int>(&DataToUiThreadClass::sendNoteQuestion), this, &UserTextWidget::receiveThreadNoteQuestion);
}

UserTextWidget::~UserTextWidget()
{
    // Frees only the struct of pointers; the base destructor still uses the widgets.
    delete ui;
}

void UserTextWidget::receiveNoteQuestion(int index, MainQuestion* group)
{
    receiveRow(index, group);
}

void UserTextWidget::receiveThreadNoteQuestion(int result)
{
    receiveCount(result);
}

#include "CollectionWidget.h"

#include "DataToUiThreadClass.h"
#include "ui_CollectionWidget.h"

CollectionWidget::CollectionWidget(QWidget* parent)
    : ReviewListWidget(parent, 4)
    , ui(new Ui::CollectionWidget)
{
    ui->setupUi(this);
    attachForm({ui->label_message, ui->widget, ui->tableWidget, ui->splitter, ui->widget_cell});
    connect(worker(), &DataToUiThreadClass::sendCollectoQuestion, this, &CollectionWidget::receiveMarkQuestion);
    connect(worker(), &DataToUiThreadClass::sendMarkQuestion, this, &CollectionWidget::receiveThreadMarkQuestion);
}

CollectionWidget::~CollectionWidget()
{
    delete ui;
}

void CollectionWidget::receiveMarkQuestion(int index, MainQuestion* group)
{
    receiveRow(index, group);
}

void CollectionWidget::receiveThreadMarkQuestion(int result)
{
    receiveCount(result);
}

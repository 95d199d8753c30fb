#include "CollectionWidget.h"

#include "DataToUiThreadClass.h"
#include "MainQuestion.h"
#include "ReviewByHand.h"
#include "SubQuestion.h"
#include "ui_CollectionWidget.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

CollectionWidget::CollectionWidget(QWidget* parent)
    : ReviewListWidget(parent, 4)
    , ui(new Ui::CollectionWidget)
{
    ui->setupUi(this);
    attachForm({ui->label_message, ui->widget, ui->tableWidget, ui->splitter, ui->widget_cell});
    connect(worker(), &DataToUiThreadClass::sendCollectoQuestion, this, &CollectionWidget::receiveMarkQuestion);
    connect(worker(), &DataToUiThreadClass::sendMarkQuestion, this, &CollectionWidget::receiveThreadMarkQuestion);

    m_addToReview = new QPushButton(ReviewByHand::actionText(), ui->widget);
    m_addToReview->setObjectName(QStringLiteral("pushButton_addReview"));
    m_addToReview->setToolTip(QStringLiteral("把右侧这道题加入复习计划，今天就可以复习"));
    m_reviewMessage = new QLabel(ui->widget);
    m_reviewMessage->setObjectName(QStringLiteral("label_review"));
    m_reviewMessage->setTextFormat(Qt::PlainText);
    m_reviewMessage->setWordWrap(true);
    m_reviewMessage->hide();
    ui->verticalLayout->addWidget(m_addToReview);
    ui->verticalLayout->addWidget(m_reviewMessage);
    connect(m_addToReview, &QPushButton::clicked, this, &CollectionWidget::addShownToReview);

    auto* action = new QAction(ReviewByHand::actionText(), ui->tableWidget);
    ui->tableWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
    ui->tableWidget->addAction(action);
    connect(action, &QAction::triggered, this, [this] {
        // The row under the menu is the one meant: show it first.
        const int row = ui->tableWidget->currentRow();
        if (row >= 0)
            on_tableWidget_clicked(ui->tableWidget->model()->index(row, 0));
        addShownToReview();
    });
}

void CollectionWidget::addShownToReview()
{
    const MainQuestion* group = shownQuestion();
    if (!group || group->subQuestions.isEmpty())
        return;
    const ReviewByHand::Result result = ReviewByHand::add(group->subQuestions.first()->queId);
    m_reviewMessage->setText(ReviewByHand::message(result));
    m_reviewMessage->show();
}

CollectionWidget::~CollectionWidget()
{
    delete ui;
}

void CollectionWidget::receiveMarkQuestion(int index, MainQuestion* group)
{
    m_reviewMessage->hide();
    receiveRow(index, group);
}

void CollectionWidget::receiveThreadMarkQuestion(int result)
{
    receiveCount(result);
}

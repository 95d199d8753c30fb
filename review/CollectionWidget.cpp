/*
 * Shows the list filled by the favourites worker and lets the user put the question on display
 * into the review book. The constructor builds the form, hands its widgets to ReviewListWidget and
 * adds a button, a message line and a row menu. The worker's signals come in through two slots
 * that pass rows and counts to the base class. The button and the menu both end in
 * addShownToReview(), which works on whatever shownQuestion() gives at that moment.
 */
#include "CollectionWidget.h"

#include "DataToUiThreadClass.h"
#include "MainQuestion.h"
#include "ReviewBook.h"
#include "ReviewByHand.h"
#include "SkinColor.h"
#include "SqliteClass.h"
#include "StatusAnnouncer.h"
#include "SubQuestion.h"
#include "ui_CollectionWidget.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

CollectionWidget::CollectionWidget(SqliteClass& store, QWidget* parent)
    : ReviewListWidget(store, parent, WorkerJob::Favourites)
    , ui(new Ui::CollectionWidget)
{
    ui->setupUi(this);
    // Must follow setupUi(), which creates these widgets.
    attachForm({ui->label_message, ui->widget, ui->tableWidget, ui->splitter, ui->widget_cell});
    connect(worker(), &DataToUiThreadClass::sendCollectoQuestion, this, &CollectionWidget::receiveMarkQuestion);
    connect(worker(), &DataToUiThreadClass::sendMarkQuestion, this, &CollectionWidget::receiveThreadMarkQuestion);

    m_addToReview = new QPushButton(ReviewByHand::actionText(), ui->widget);
    m_addToReview->setObjectName(QStringLiteral("pushButton_addReview"));
    m_addToReview->setToolTip(QStringLiteral("把右侧这道题加入复习计划，今天就可以复习"));
    m_addToReview->setMinimumHeight(32);
    // Shown empty from the start, so the list does not jump when it speaks.
    m_reviewMessage = new QLabel(ui->widget);
    m_reviewMessage->setObjectName(QStringLiteral("label_review"));
    m_reviewMessage->setTextFormat(Qt::PlainText);
    m_reviewMessage->setWordWrap(true);
    m_reviewMessage->setMinimumHeight(m_reviewMessage->fontMetrics().height() * 2);
    ui->verticalLayout->addWidget(m_addToReview);
    ui->verticalLayout->addWidget(m_reviewMessage);
    connect(m_addToReview, &QPushButton::clicked, this, &CollectionWidget::addShownToReview);

    m_reviewAction = new QAction(ReviewByHand::actionText(), ui->tableWidget);
    ui->tableWidget->addAction(m_reviewAction);
    connect(m_reviewAction, &QAction::triggered, this, [this] {
        // The row under the menu is the one meant: show it first.
        const int row = ui->tableWidget->currentRow();
        // Without this step the question still on display from another row would be added.
        if (row >= 0)
            on_tableWidget_clicked(ui->tableWidget->model()->index(row, 0));
        addShownToReview();
    });
    // A menu of its own: the page's transparent style must not reach it.
    ui->tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->tableWidget, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = ui->tableWidget->indexAt(pos);
        // A click below the last row opens no menu.
        if (!index.isValid())
            return;
        // The action reads currentRow(), so the row under the pointer has to become current before
        // the menu opens.
        ui->tableWidget->setCurrentIndex(index);
        QMenu menu(this);
        menu.setStyleSheet(QStringLiteral("QMenu{background-color: white; border: 1px solid rgb(200, 200, 200);}"
                                          "QMenu::item{padding: 6px 24px; color: black;}"
                                          "QMenu::item:selected{background-color: rgba(%1); color: white;}")
                               .arg(m_skinColor));
        // The menu does not take ownership, so the action outlives this local object and serves
        // the next menu too.
        menu.addAction(m_reviewAction);
        // A scroll area reports the position in its viewport's coordinates, so the viewport has to
        // map it.
        menu.exec(ui->tableWidget->viewport()->mapToGlobal(pos));
    });
}

void CollectionWidget::setSkinColor(const QString& colour)
{
    ReviewListWidget::setSkinColor(colour);
    // An invalid colour leaves the menu with the last valid one, while the button loses its style
    // sheet.
    if (SkinColor::isValid(colour))
        m_skinColor = colour;
    m_addToReview->setStyleSheet(SkinColor::isValid(colour) ? SkinColor::buttonStyleSheet(colour) : QString());
}

void CollectionWidget::addShownToReview()
{
    const MainQuestion* group = shownQuestion();
    // first() below needs a non-empty list; only that first sub-question's id is passed on.
    if (!group || group->subQuestions.isEmpty())
        return;
    const ReviewByHand::Result result = ReviewByHand::add(store().reviewBook(), group->subQuestions.first()->queId);
    m_reviewMessage->setText(ReviewByHand::message(result));
    // Heard where the focus is: on 加入复习, or on the list its menu was
    // opened from.
    StatusAnnouncer::tell(m_reviewMessage, m_reviewMessage->text());
}

CollectionWidget::~CollectionWidget()
{
    // Frees only the struct of pointers; the widgets themselves go with their Qt parents.
    delete ui;
}

void CollectionWidget::receiveMarkQuestion(int index, MainQuestion* group)
{
    // The message spoke of the question shown before, so it goes when another arrives.
    m_reviewMessage->clear();
    receiveRow(index, group);
}

void CollectionWidget::receiveThreadMarkQuestion(int result)
{
    receiveCount(result);
}

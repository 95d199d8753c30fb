#include "ReviewListWidget.h"

#include "AccessibleNames.h"
#include "DataToUiThreadClass.h"
#include "MainQuestion.h"
#include "PracticeKeys.h"
#include "QuestionListKeys.h"
#include "QuestionTextRendering.h"
#include "ReviewQuestionView.h"
#include "ScrollAreaCellForm.h"
#include "SqliteClass.h"
#include "SubQuestion.h"
#include "PageWaiting.h"

#include <QApplication>
#include <QDebug>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>

ReviewListWidget::ReviewListWidget(SqliteClass& store, QWidget* parent, WorkerJob taskCode)
    : QWidget(parent)
    , m_store(store)
    , m_worker(new DataToUiThreadClass(store))
    , m_taskCode(taskCode)
    , m_waiting(new PageWaiting(this))
{
}

ReviewListWidget::~ReviewListWidget()
{
    // Rows not yet delivered are freed by the worker.
    m_worker->stop();
    delete m_worker;
    emptyList();
}

void ReviewListWidget::attachForm(const Form& form)
{
    m_form = form;
    QTableWidget* table = m_form.table;
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setShowGrid(false);
    m_form.splitter->setStretchFactor(1, 3);
    m_form.message->hide();
    // Tab reaches the message while it stands for an empty list.
    m_form.message->setFocusPolicy(Qt::TabFocus);
    ScrollAreaCellForm* view = m_form.cell;
    view->setStore(m_store);
    m_keys = new PracticeKeys(this, [view] {
        QWidget* cell = view->currentCell();
        return cell ? QList<QWidget*>{cell} : QList<QWidget*>();
    });
    m_keys->setPaging([this] { showRow(m_shownRow - 1); },
                      [this] { showRow(m_shownRow + 1); });
    m_listKeys = new QuestionListKeys(
        table, [this](int row) { on_tableWidget_clicked(m_form.table->model()->index(row, 0)); },
        [view] { return view->currentCell(); });
}

void ReviewListWidget::showRow(int row)
{
    if (row < 0 || row >= m_form.table->rowCount())
        return;
    on_tableWidget_clicked(m_form.table->model()->index(row, 0));
}

void ReviewListWidget::setSkinColor(const QString& colour)
{
    QString copy = colour;
    m_form.table->setStyleSheet(m_store.getTableWidgetStyle(copy));
    m_form.cell->setSkinColor(colour, 1);
}

int ReviewListWidget::rowCount() const
{
    return m_form.table->rowCount();
}

bool ReviewListWidget::isLoading() const
{
    return m_worker->isRunning() || m_waiting->isShown();
}

const MainQuestion* ReviewListWidget::shownQuestion() const
{
    return m_questions.value(m_shownRow, nullptr);
}

void ReviewListWidget::reloadQuestions()
{
    // The latest load wins: what a stopped one has not delivered is dropped.
    m_worker->stop();
    QTableWidget* table = m_form.table;
    table->verticalHeader()->hide();
    table->horizontalHeader()->hide();
    table->clear();
    table->setColumnCount(1);
    table->setRowCount(0);
    emptyList();
    m_waiting->show();
    m_worker->setTask(m_taskCode, -1);
    m_worker->start(QThread::InheritPriority);
}

void ReviewListWidget::clearQuestions()
{
    m_worker->stop();
    m_waiting->close();
    m_form.table->clear();
    m_form.table->setRowCount(0);
    emptyList();
}

void ReviewListWidget::emptyList()
{
    // The view must not show a group that is about to be freed.
    if (m_form.cell)
        m_form.cell->clearQuestions();
    qDeleteAll(m_questions);
    m_questions.clear();
    m_shownRow = -1;
    if (m_listKeys)
        m_listKeys->forget();
}

void ReviewListWidget::receiveRow(int index, MainQuestion* group)
{
    if (!group)
        return;
    m_questions.append(group);
    QTableWidget* table = m_form.table;
    const int row = qBound(0, index, table->rowCount());
    const QString text = group->subQuestions.isEmpty() ? QString() : group->subQuestions.first()->queText;
    table->insertRow(row);
    auto* item = new QTableWidgetItem(QuestionTextRendering::removeImageTags(QStringLiteral("[%1]%2").arg(index + 1).arg(text)));
    // The list leaves the pictures out; a reader hears where they stand.
    item->setData(Qt::AccessibleTextRole, AccessibleNames::plain(QStringLiteral("[%1]%2").arg(index + 1).arg(
                                              QuestionTextRendering::nameImageTags(text))));
    table->setItem(row, 0, item);
}

void ReviewListWidget::receiveCount(int result)
{
    m_worker->wait();
    m_waiting->close();
    if (result == -1)
        qDebug() << "[Error:]" << m_worker->jobError();
    if (m_questions.isEmpty()) {
        // The list in focus goes: the message takes the focus, and is read,
        // where the focus passed to the title bar's first button.
        const QWidget* focus = QApplication::focusWidget();
        const bool focusGoes = focus && (m_form.tableBox->isAncestorOf(focus) || m_form.cell->isAncestorOf(focus));
        m_form.message->show();
        if (focusGoes)
            m_form.message->setFocus(Qt::OtherFocusReason);
        m_form.tableBox->hide();
        m_form.cell->hide();
        return;
    }
    m_form.cell->show();
    on_tableWidget_clicked(m_form.table->model()->index(0, 0));
    m_form.message->hide();
    m_form.tableBox->show();
}

void ReviewListWidget::on_tableWidget_clicked(const QModelIndex& index)
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_questions.size())
        return;
    // A click on the list has shown its row already as it became current.
    if (row == m_shownRow && m_form.cell->currentCell())
        return;
    ReviewQuestionView::showInPractice(m_store, m_form.cell, m_questions.at(row), row);
    m_shownRow = row;
    if (m_listKeys)
        m_listKeys->showRow(row);
    if (!m_keys)
        return;
    // Chosen in the list by its arrows: the focus stays there.
    if (m_form.table->hasFocus())
        m_keys->prepareCells();
    else
        m_keys->pageShown();
}

/*
 * Lists the sections of the chapter chosen in the tree and passes the one opened on by signal. A
 * click, a key or the first showing leads to loadSections, which empties the table and starts the
 * worker; each section delivered becomes a row, and the rows' signals come back with their index.
 * Table rows, m_rowCount and the rows' own indexes have to agree, since rowAt turns an index back
 * into a widget. m_currentRow names the row opened or cleared last, which refreshCurrentRow reads
 * again from the bank on the calling thread.
 */
#include "ExamQuestionsWidget.h"

#include "AccessibleNames.h"
#include "ChapterTree.h"
#include "CurrentCellFocus.h"
#include "ClearQuestionsRecord.h"
#include "DataToUiThreadClass.h"
#include "ExamCellForm.h"
#include "PracticeTexts.h"
#include "SkinColor.h"
#include "SectionRow.h"
#include "SqliteClass.h"
#include "ui_ExamQuestionsWidget.h"

#include <QDebug>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTextDocument>

ExamQuestionsWidget::ExamQuestionsWidget(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::ExamQuestionsWidget)
{
    ui->setupUi(this);
    // One worker serves every load, so its signals are connected just once.
    m_worker = new DataToUiThreadClass(m_store);
    connect(m_worker, &DataToUiThreadClass::sendSqliteClass, this, &ExamQuestionsWidget::receiveSqliteClass);
    connect(m_worker, &DataToUiThreadClass::sendQuestionBycateId, this,
            &ExamQuestionsWidget::receiveQuestionBycateId);
    buildChapterTree();
    ui->tableWidget->setFocusPolicy(Qt::NoFocus);
    // Tab goes on to the next section's buttons; the table would otherwise
    // take it to move its own current cell and keep the focus where it is.
    ui->tableWidget->setTabKeyNavigation(false);
    // ↑/↓ move along the chapters, Space or Enter opens one as a click does.
    ui->treeWidget->setFocusPolicy(Qt::StrongFocus);
    ui->treeWidget->installEventFilter(this);
}

bool ExamQuestionsWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->treeWidget && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool press = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Other key presses, and these with a modifier, keep the tree's own handling.
        if (press && key->modifiers() == Qt::NoModifier && ui->treeWidget->currentIndex().isValid()) {
            on_treeWidget_clicked(ui->treeWidget->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

ExamQuestionsWidget::~ExamQuestionsWidget()
{
    // Sections not yet delivered are freed by the worker.
    m_worker->stop();
    delete m_worker;
    delete ui;
}

void ExamQuestionsWidget::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    SkinColor::paintAccentBars({ui->label_10, ui->label_11}, colour);
    // Rows already shown follow at once.
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        if (ExamCellForm* cell = rowAt(row))
            cell->setSkinColor(colour);
    }
}

int ExamQuestionsWidget::currentRow() const
{
    return m_currentRow;
}

bool ExamQuestionsWidget::isLoading() const
{
    return m_worker->isRunning();
}

ExamCellForm* ExamQuestionsWidget::rowAt(int row) const
{
    // Indexes come from signals and from m_currentRow, which is -1 when no row is chosen; both may
    // miss the table.
    if (row < 0 || row >= ui->tableWidget->rowCount())
        return nullptr;
    return qobject_cast<ExamCellForm*>(ui->tableWidget->cellWidget(row, 0));
}

void ExamQuestionsWidget::buildChapterTree()
{
    QTreeWidget* tree = ui->treeWidget;
    tree->clear();
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setHeaderHidden(true);
    tree->setColumnCount(2);
    tree->setColumnWidth(0, 220);
    // The hidden column holds the category id that loadSections needs.
    tree->setColumnHidden(1, true);

    ChapterTree::fill(tree, m_store);
}

void ExamQuestionsWidget::showCurrentChapter()
{
    // Once a chapter has been opened it stays chosen, and only the row last used is read again.
    if (ui->tableWidget->rowCount() > 0 || m_shown) {
        if (m_currentRow != -1)
            refreshCurrentRow();
        return;
    }
    QTreeWidgetItem* subject = ui->treeWidget->topLevelItem(0);
    // A bank without subjects or chapters has nothing to select.
    if (!subject || subject->childCount() == 0)
        return;
    subject->setExpanded(true);
    // The first chapter is chosen without telling a reader that it took a
    // focus the tree does not hold.
    QAbstractItemModel* model = ui->treeWidget->model();
    // The inner index is the first subject, the outer one its first chapter.
    const QModelIndex first = model->index(0, 0, model->index(0, 0));
    CurrentCellFocus::setCurrentIndex(ui->treeWidget, first);
    // Setting the current index does not count as a click, so the signal is sent by hand to load
    // the sections.
    emit ui->treeWidget->clicked(first);
    m_shown = true;
}

void ExamQuestionsWidget::on_treeWidget_clicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Only chapters have a parent: a subject click merely folds or unfolds its branch.
    if (index.parent().isValid()) {
        // The chapter clicked (or chosen while the tree is out of focus,
        // when it is not the tree's current item yet).
        const QModelIndex name = index.sibling(index.row(), 0);
        // Both columns are fetched by sibling, so the column clicked makes no difference.
        loadSections(index.sibling(index.row(), 1).data().toString().toInt(), name.data().toString());
        return;
    }
    QTreeWidgetItem* subject = ui->treeWidget->topLevelItem(index.row());
    if (subject)
        subject->setExpanded(!subject->isExpanded());
}

void ExamQuestionsWidget::loadSections(int cateId, const QString& chapterName)
{
    // The latest click wins: a load still running is stopped and what it
    // has not delivered yet is dropped.
    m_worker->stop();
    m_chapterName = chapterName;

    QTableWidget* table = ui->tableWidget;
    // Removing a row also disposes of its cell widget, so the pointers below must be reset with
    // it.
    while (table->rowCount() > 0)
        table->removeRow(0);
    m_currentRow = -1;
    m_currentRowWidget = nullptr;
    m_lastRow = nullptr;
    table->clear();
    table->setColumnCount(1);
    table->setRowCount(0);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setColumnWidth(0, table->width());
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Numbering starts afresh, as receiveQuestionBycateId derives each row's place from this
    // count.
    m_rowCount = 0;

    // The task is set only after stop, when no run is using the old one.
    m_worker->setTask(WorkerJob::Sections, cateId);
    m_worker->start(QThread::InheritPriority);
}

void ExamQuestionsWidget::receiveQuestionBycateId(const SectionRow& section)
{
    auto* row = new ExamCellForm(this, m_skinColor);
    connect(row, &ExamCellForm::sendSingle, this, &ExamQuestionsWidget::receiveSingle);
    connect(row, &ExamCellForm::sendclear, this, &ExamQuestionsWidget::receiveClear);
    // The third section raises the count to 3, gets index 2, is titled "3." and lands in table row
    // 2.
    ++m_rowCount;
    row->setIndex(m_rowCount);
    row->setCateId(section.cateId);
    row->setTitle(section.name);
    row->setTotal(QString::number(section.questions));
    row->setCounts(QString::number(section.answered), QString::number(section.right));
    row->setLastTime(PracticeTexts::lastPractice(section.lastAnswered));

    QTableWidget* table = ui->tableWidget;
    table->insertRow(m_rowCount - 1);
    // The table takes ownership of the row widget here.
    table->setCellWidget(m_rowCount - 1, 0, row);
    AccessibleNames::nameCell(row);
    table->setRowHeight(m_rowCount - 1, 54);
    m_lastRow = row;
}

void ExamQuestionsWidget::receiveSqliteClass(int result)
{
    // The thread may still be finishing when its result arrives; after the wait isLoading is false
    // and the error text is final.
    m_worker->wait();
    if (result == -1)
        qDebug() << "[Error:]" << m_worker->jobError();
}

void ExamQuestionsWidget::receiveSingle(int row)
{
    ExamCellForm* cell = rowAt(row);
    // Only rows of the table can be opened.
    if (!cell)
        return;
    m_currentRow = row;
    m_currentRowWidget = cell;
    // A row practised through the report's "下一节" was never read again;
    // the page must start from the section's present counts.
    refreshCurrentRow();

    // Filled from the row after the refresh, so the counts match what it now shows.
    SectionRow section;
    section.cateId = cell->getCateId();
    section.name = cell->getTitle();
    section.questions = cell->getTotal().toInt();
    section.answered = cell->getLearnedCount();
    section.right = cell->getCorrectCount();
    // Mode 1 marks the last row: of 5 rows, index 4 gives 1 and 0 to 3 give 0.
    const int mode = row >= m_rowCount - 1 ? 1 : 0;
    const QString chapter = m_chapterName;
    emit sendDataToSingleQuestionForm(section, mode, chapter);
}

void ExamQuestionsWidget::on_tableWidget_doubleClicked(const QModelIndex& index)
{
    receiveSingle(index.row());
}

void ExamQuestionsWidget::refreshCurrentRow()
{
    ExamCellForm* cell = rowAt(m_currentRow);
    if (!cell)
        return;
    m_currentRowWidget = cell;
    SectionRow figures;
    QString error;
    const int read = m_store.selectCateStatistics(figures, cell->getCateId(), &error);
    if (read == -1) {
        qDebug() << "[Error:]" << error;
        return;
    }
    // With 0 the row keeps the figures it shows.
    if (read == 0)
        return;
    // The total goes first because setCounts scales the rings by it.
    cell->setTotal(QString::number(figures.questions));
    cell->setCounts(QString::number(figures.answered), QString::number(figures.right));
    cell->setLastTime(PracticeTexts::lastPractice(figures.lastAnswered));
    cell->repaint();
}

void ExamQuestionsWidget::receiveClear(int cateId, int row)
{
    if (!rowAt(row))
        return;
    // Set before the dialog opens, because receiveUpdateClear refreshes whichever row is current.
    m_currentRow = row;
    // Made without a parent; its constructor asks for deletion on close.
    m_clearDialog = new ClearQuestionsRecord(m_store);
    connect(m_clearDialog.data(), &ClearQuestionsRecord::sendUpdateClear, this,
            &ExamQuestionsWidget::receiveUpdateClear);
    m_clearDialog->setSkinColor(m_skinColor);
    m_clearDialog->setCateId(cateId);
    m_clearDialog->setModal(true);
    m_clearDialog->show();
}

void ExamQuestionsWidget::receiveUpdateClear()
{
    refreshCurrentRow();
}

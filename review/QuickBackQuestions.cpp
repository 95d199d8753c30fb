/*
 * Fills a table with the sections of the chapter chosen in a tree and opens a section's questions
 * in a separate viewer. A click, or Enter or Space through the event filter, reaches
 * loadSubChapters(), which empties the table and starts the worker. The worker hands back one
 * section per signal, and each becomes a row holding a cell widget. The cell's button and a double
 * click on the row both end in openChapterQuestions(). m_rowCount is shared by clearing and
 * filling and must stay equal to the table's rows.
 */
#include "QuickBackQuestions.h"

#include "KeyHelp.h"
#include "AccessibleNames.h"
#include "ChapterTree.h"
#include "DataToUiThreadClass.h"
#include "QuickBackQuestionsCell.h"
#include "SectionRow.h"
#include "SqliteClass.h"
#include "ViewReport.h"
#include "ui_QuickBackQuestions.h"

#include <QDebug>
#include <QHeaderView>
#include <QTextDocument>

#include <QKeyEvent>

QuickBackQuestions::QuickBackQuestions(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::QuickBackQuestions)
{
    // setupUi() also connects the on_treeWidget_clicked and on_tableWidget_doubleClicked slots by
    // their names, so renaming a slot or its widget silently cuts the connection.
    ui->setupUi(this);
    ui->tableWidget->setFocusPolicy(Qt::NoFocus);
    // Tab goes on to each section's button, as on the chapter browser.
    ui->tableWidget->setTabKeyNavigation(false);
    // ↑/↓ move along the chapters, Space or Enter opens one as a click does.
    ui->treeWidget->setFocusPolicy(Qt::StrongFocus);
    ui->treeWidget->installEventFilter(this);
    KeyHelp::setKeys(this, {KeyHelp::line(QStringLiteral("↑ / ↓"), QStringLiteral("在科目与章节中移动")),
                            KeyHelp::line(QStringLiteral("Enter / Space"), QStringLiteral("列出所选章节的各节")),
                            KeyHelp::line(QStringLiteral("Tab"), QStringLiteral("到各节的“背题入口”，Enter 打开"))});
    buildChapterTree();
}

bool QuickBackQuestions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->treeWidget && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool press = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad's Enter carries KeypadModifier, so that bit is masked out before testing for
        // a bare key; Ctrl+Enter and the like go on to the tree.
        if (press && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && ui->treeWidget->currentIndex().isValid()) {
            on_treeWidget_clicked(ui->treeWidget->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QuickBackQuestions::~QuickBackQuestions()
{
    // Sections not yet delivered are freed by the worker.
    if (m_worker)
        m_worker->stop();
    // The viewer and the worker are created without a parent, so nothing else in this class frees
    // them; deleting a null pointer is harmless when no section was ever opened.
    delete m_viewer;
    delete m_worker;
    delete ui;
}

void QuickBackQuestions::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    // Each style call gets its own copy, so whatever it does to its argument, m_skinColor keeps
    // the text as given. Rows read m_skinColor when they are made.
    QString treeCopy = colour;
    QString tableCopy = colour;
    SqliteClass* store = &m_store;
    ui->treeWidget->setStyleSheet(store->getTreeWidgetStyle(treeCopy));
    ui->tableWidget->setStyleSheet(store->getTableWidgetStyle(tableCopy));
}

// Null for a row outside the table, and also for a row whose widget is not a
// QuickBackQuestionsCell, so callers need only one test.
QuickBackQuestionsCell* QuickBackQuestions::rowAt(int row) const
{
    if (row < 0 || row >= ui->tableWidget->rowCount())
        return nullptr;
    return qobject_cast<QuickBackQuestionsCell*>(ui->tableWidget->cellWidget(row, 0));
}

bool QuickBackQuestions::isLoading() const
{
    return m_loading;
}

void QuickBackQuestions::buildChapterTree()
{
    QTreeWidget* tree = ui->treeWidget;
    tree->clear();
    // Made once and kept: building the tree again must not connect the signals a second time, or
    // each section would arrive as two rows. loadSubChapters() relies on the worker existing from
    // here on.
    if (!m_worker) {
        m_worker = new DataToUiThreadClass(m_store);
        connect(m_worker, &DataToUiThreadClass::sendQuickQuestionBycateId, this,
                &QuickBackQuestions::receiveQuestionBycate_Id);
        // A failed read only shows as a short table.
        connect(m_worker, &DataToUiThreadClass::sendSqliteClass, this, [this] { m_loading = false; });
    }
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setHeaderHidden(true);
    tree->setColumnCount(3);
    tree->setColumnWidth(0, 220);
    tree->setColumnWidth(1, 1);
    tree->setColumnWidth(2, 1);
    // The id columns carry data only; a 1-pixel column still shows its text.
    tree->setColumnHidden(1, true);
    tree->setColumnHidden(2, true);

    ChapterTree::fill(tree, m_store);
    // Chapters have no children: this opens every subject.
    tree->expandAll();
}

// The tree has two levels, told apart by the parent. A row with a parent is a chapter and loads
// its sections by the id in hidden column 1; a row without one is a subject and only folds or
// unfolds. The chapter is taken from the tree's current item rather than from the index, so a
// caller must pass the current index.
void QuickBackQuestions::on_treeWidget_clicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    if (index.parent().isValid()) {
        if (QTreeWidgetItem* item = ui->treeWidget->currentItem())
            loadSubChapters(item->text(1).toInt());
        return;
    }
    if (QTreeWidgetItem* subject = ui->treeWidget->topLevelItem(index.row()))
        subject->setExpanded(!subject->isExpanded());
}

void QuickBackQuestions::resetTable()
{
    QTableWidget* table = ui->tableWidget;
    table->clear();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setColumnCount(1);
    // Removing the rows also destroys their cell widgets, which the table owns, so pointers
    // obtained from rowAt() are invalid after this.
    table->setRowCount(0);
    // The next section is then inserted at row 0 and numbered 1 again.
    m_rowCount = 0;
}

void QuickBackQuestions::loadSubChapters(int cateId)
{
    // The latest click wins: a load still running is stopped and its
    // undelivered sections dropped, so the table holds one chapter.
    m_worker->stop();
    resetTable();
    // Set before the thread starts, so that the worker's closing signal, which resets it, can only
    // come afterwards.
    m_loading = true;
    m_worker->setTask(WorkerJob::QuickSections, cateId);
    m_worker->start(QThread::InheritPriority);
}

// The skin colour goes unchanged inside rgba(), so it must be a list of components:
// "0,120,215,255" gives a border of rgba(0,120,215,255), and the same colour as text and as the
// hover background.
QString QuickBackQuestions::cellButtonStyle() const
{
    return QStringLiteral("QPushButton{max-width:80px;font: 75 12pt \"微软雅黑\";max-height:23px;border-radius:5px;"
                          "border:1px solid rgba(%1);color:rgba(%2);}"
                          "QPushButton:hover{color:rgb(255,255,255);background-color: rgba(%3);}")
        .arg(m_skinColor, m_skinColor, m_skinColor);
}

// Appends one section. m_rowCount serves as the index of the new row and, plus one, as the number
// shown: with two rows present, the section is shown as 3 and inserted at index 2, then the count
// becomes 3 and the widget goes to index 3 - 1 = 2.
void QuickBackQuestions::receiveQuestionBycate_Id(QuickSectionRow section)
{
    auto* cell = new QuickBackQuestionsCell(nullptr);
    connect(cell, &QuickBackQuestionsCell::sendQuickBackQuestionCateId, this,
            &QuickBackQuestions::receiveQuickBackQuestionCateId);
    cell->setButtonStyle(cellButtonStyle());
    cell->setText(m_rowCount + 1, section.cateName);
    cell->setCateId(QString::number(section.cateId));
    QTableWidget* table = ui->tableWidget;
    // The row has to exist before setCellWidget() can place the cell in it; from then on the table
    // owns the cell, which was made without a parent.
    table->insertRow(m_rowCount);
    ++m_rowCount;
    table->setCellWidget(m_rowCount - 1, 0, cell);
    AccessibleNames::nameCell(cell);
    table->setRowHeight(m_rowCount - 1, 42);
}

void QuickBackQuestions::receiveQuickBackQuestionCateId(int cateId, QString title)
{
    // The signal carries the id first, the viewer call takes the title first.
    openChapterQuestions(title, cateId);
}

void QuickBackQuestions::on_tableWidget_doubleClicked(const QModelIndex& index)
{
    // An invalid index has row -1, for which rowAt() returns null, so looking the cell up before
    // the validity test does no harm.
    QuickBackQuestionsCell* cell = rowAt(index.row());
    if (!index.isValid() || !cell)
        return;
    openChapterQuestions(cell->text(), cell->cateId().toInt());
}

// The viewer is made on the first opening and has no parent, which makes it a window of its own.
// Title and colour are set at every opening because the same window serves the next section,
// perhaps after a change of skin.
void QuickBackQuestions::openChapterQuestions(const QString& title, int cateId)
{
    if (!m_viewer)
        m_viewer = new ViewReport(m_store, nullptr);
    m_viewer->setTitle(title);
    m_viewer->setSkinColor(m_skinColor);
    m_viewer->show();
    m_viewer->loadQuickQuestions(cateId);
}

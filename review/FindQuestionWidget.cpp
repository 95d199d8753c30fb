/*
 * Searches the bank for a keyword on a worker thread and opens a chosen hit in an embedded
 * question view. on_btnSearch_clicked() empties the page and starts the worker,
 * recieveFindQuestion() adds a table row per hit, and receiveFindQuestions() ends the search and
 * announces the count. Row n of the table and entry n of m_results stand for the same hit, so they
 * must be filled and cleared together. receiveClicked() builds a group from such an entry and
 * keeps it in m_group while the view shows it.
 */
#include "FindQuestionWidget.h"

#include "KeyHelp.h"
#include "AccessibleNames.h"
#include "CurrentCellFocus.h"
#include "DataToUiThreadClass.h"
#include "MainQuestion.h"
#include "MyMessageBox.h"
#include "QuestionTextRendering.h"
#include "SkinColor.h"
#include "SqliteClass.h"
#include "StatusAnnouncer.h"
#include "SubQuestion.h"
#include "TableHeaderLine.h"
#include "PageWaiting.h"
#include "PracticeKeys.h"
#include "ui_FindQuestionWidget.h"

#include <QApplication>
#include <QDebug>
#include <QHeaderView>
#include <QKeyEvent>

FindQuestionWidget::FindQuestionWidget(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::FindQuestionWidget)
    , m_worker(new DataToUiThreadClass(store))
    , m_waiting(new PageWaiting(this))
{
    ui->setupUi(this);
    connect(m_worker, &DataToUiThreadClass::sendFindQuestions, this, &FindQuestionWidget::receiveFindQuestions);
    connect(m_worker, &DataToUiThreadClass::sendFindQuestion, this, &FindQuestionWidget::recieveFindQuestion);
    // The results are a Tab stop (or ↓ from the search box): ↑/↓ choose a
    // row and Enter or Space opens it.
    ui->tableWidget->setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the table instead of walking through its cells.
    ui->tableWidget->setTabKeyNavigation(false);
    ui->tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->tableWidget->installEventFilter(this);
    ui->lineEdit->installEventFilter(this);
    ui->tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->tableWidget->setShowGrid(false);
    KeyHelp::setKeys(this, {KeyHelp::line(QStringLiteral("Enter"), QStringLiteral("在搜索框中：开始查找（找到的题数会读出）")),
                            KeyHelp::line(QStringLiteral("↓ / Tab"), QStringLiteral("从搜索框到查找结果")),
                            KeyHelp::line(QStringLiteral("↑ / ↓"), QStringLiteral("在结果中选择一题")),
                            KeyHelp::line(QStringLiteral("Enter / Space"), QStringLiteral("打开所选的题"))});
    // The progress and count line stands above the table, the whole width.
    ui->verticalLayout->insertWidget(ui->verticalLayout->indexOf(ui->tableWidget),
                                     new TableHeaderLine(ui->tableWidget, this));
    ui->widget_cell->setStore(m_store);
    ui->widget_cell->hide();
    // The question found is answered by the practice page's keys, while
    // the focus is in it: elsewhere the letters are the search box's.
    auto* keys = new PracticeKeys(this, [this]() -> QList<QWidget*> {
        QWidget* cell = ui->widget_cell->currentCell();
        const QWidget* focus = QApplication::focusWidget();
        // isAncestorOf() is false for the widget itself, so focus on the cell needs its own test.
        if (cell && focus && (cell == focus || cell->isAncestorOf(focus)))
            return {cell};
        return {};
    });
    Q_UNUSED(keys);
}

FindQuestionWidget::~FindQuestionWidget()
{
    // The order matters: the view drops its questions before the group is freed, the thread is
    // stopped before its object is deleted, and the form goes last because the first step still
    // uses it.
    ui->widget_cell->clearQuestions();
    delete m_group;
    m_worker->stop();
    delete m_worker;
    delete ui;
}

bool FindQuestionWidget::isSearching() const
{
    // The waiting display stays up until receiveFindQuestions() closes it, so a search also counts
    // as running when its thread has ended but its result has not been handled.
    return m_worker->isRunning() || m_waiting->isShown();
}

void FindQuestionWidget::setSkinColor(const QString& colour)
{
    QString copy = colour;
    ui->tableWidget->setStyleSheet(m_store.getTableWidgetStyle(copy));
    m_skinColor = colour;
    const QString hover = SkinColor::hover(colour);
    ui->btnSearch->setStyleSheet(
        QStringLiteral("QPushButton{background-color: rgba(%1);border-top-right-radius:5px;border-bottom-right-radius:5px;}"
                       "QPushButton:hover{ background-color: rgba(%2);};")
            .arg(colour, hover));
    ui->label->setStyleSheet(QStringLiteral("font: 75 12pt \"微软雅黑\";color: rgba(%1);").arg(colour));
    ui->widget_cell->setSkinColor(colour, 1);
}

void FindQuestionWidget::on_btnSearch_clicked()
{
    // Trims the ends and joins inner runs of white space, so "  a   b " becomes "a b" and a
    // keyword of blanks alone is refused as empty.
    const QString keyword = ui->lineEdit->text().simplified();
    if (keyword.isEmpty()) {
        MyMessageBox box;
        box.setButtonColor(m_skinColor);
        box.setMessage(QStringLiteral("查找的关健字不能为空."));
        box.exec();
        return;
    }
    // A second click during a search is ignored, so the hits of two searches cannot mix in the
    // table.
    if (isSearching())
        return;
    ui->widget_cell->hide();
    // Only the view is emptied. The group stays in m_group until another hit is opened, the
    // results are cleared or the page is destroyed.
    ui->widget_cell->clearQuestions();
    QTableWidget* table = ui->tableWidget;
    table->clear();
    deleteResults();
    m_row = 0;
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({QStringLiteral("正在查找..."), QString()});
    // clear() removes cells and headers but keeps the rows. They have to go as well, since new
    // hits are inserted from m_row = 0 on.
    table->setRowCount(0);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_waiting->show();
    // The job must be set before the thread starts.
    m_worker->setTaskText(WorkerJob::Search, keyword);
    m_worker->start(QThread::InheritPriority);
}

void FindQuestionWidget::recieveFindQuestion(SearchHit hit)
{
    SqliteClass* store = &m_store;
    QuestionTextRendering rendering(store->getDBPath());
    const QString keyword = ui->lineEdit->text().simplified();
    QTableWidget* table = ui->tableWidget;
    // The row has to exist before setItem() can fill it. At this point m_row equals the index that
    // the hit gets in m_results, which is how receiveClicked() finds it again.
    table->insertRow(m_row);
    m_results.append(hit);
    table->setItem(m_row, 1, new QTableWidgetItem(QStringLiteral("【%1】").arg(hit.cateName)));
    const QString text = QuestionTextRendering::removeImageTags(hit.queText);
    auto* item = new QTableWidgetItem(text);
    // The list leaves the pictures out; a reader hears where they stand.
    item->setData(Qt::AccessibleTextRole, AccessibleNames::plain(QuestionTextRendering::nameImageTags(hit.queText)));
    item->setToolTip(rendering.highlightKeyword(text, keyword));
    table->setItem(m_row, 0, item);
    ++m_row;
}

void FindQuestionWidget::receiveFindQuestions(int result)
{
    // start() does nothing on a thread that is still running, so the thread must have ended before
    // another search is allowed.
    m_worker->wait();
    m_waiting->close();
    // After a failure the hits received so far stay in the table and are counted in the message
    // below.
    if (result == -1)
        qDebug() << "[Error:]" << m_worker->jobError();
    const QString found = QStringLiteral("关键字【%1】:搜索到[%2]个相关项")
                              .arg(ui->lineEdit->text())
                              .arg(ui->tableWidget->rowCount());
    ui->tableWidget->setHorizontalHeaderItem(0, new QTableWidgetItem(found));
    ui->tableWidget->setAccessibleDescription(found);
    // No current row until the results take the focus: a reader would take
    // it for a second object in focus beside the search box.
    StatusAnnouncer::tell(this, found);
}

bool FindQuestionWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Gives the arrow keys and Enter a row to start from when the focus arrives. The event is not
    // consumed and goes on to the table as usual.
    if (watched == ui->tableWidget && event->type() == QEvent::FocusIn && ui->tableWidget->currentRow() < 0
        && ui->tableWidget->rowCount() > 0)
        ui->tableWidget->setCurrentCell(0, 0);
    const bool shortcut = event->type() == QEvent::ShortcutOverride;
    if (event->type() != QEvent::KeyPress && !shortcut)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The Enter key of the number pad carries the keypad modifier and must still count as plain;
    // combinations with Ctrl, Shift or Alt do not.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    QTableWidget* table = ui->tableWidget;
    // Enter on the results opens one; it is not 搜索's key there.
    if (shortcut) {
        // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes
        // the key arrive as an ordinary KeyPress, which the code below uses to open the row.
        if (watched == table && plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            event->accept();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // Without results the key is left to the search box.
    if (watched == ui->lineEdit && plain && key->key() == Qt::Key_Down && table->rowCount() > 0) {
        if (table->currentRow() < 0)
            table->setCurrentCell(0, 0);
        table->setFocus(Qt::TabFocusReason);
        return true;
    }
    const bool open = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    if (watched == table && plain && open) {
        if (table->currentRow() >= 0)
            receiveClicked(table->currentRow());
        // The key is consumed even when no row is current, so the table does not act on it as
        // well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FindQuestionWidget::on_tableWidget_clicked(const QModelIndex& index)
{
    if (index.isValid())
        receiveClicked(index.row());
}

void FindQuestionWidget::receiveClicked(int row)
{
    if (m_busy || row < 0 || row >= m_results.size())
        return;
    // Blocks a second call while a hit is being opened. Each way out below has to reset it, or no
    // further hit could be opened.
    m_busy = true;
    // A copy, so it stays valid even if m_results is cleared in the meantime.
    const SearchHit hit = m_results.at(row);
    SqliteClass* store = &m_store;

    // The view lets go of the previous group before it is freed.
    ui->widget_cell->clearQuestions();
    delete m_group;
    // The failure path below returns without a new group; a stale pointer would then be deleted a
    // second time by the next click or the destructor.
    m_group = nullptr;

    SubQuestion* question = nullptr;
    const int queId = hit.queId;
    QString error;
    // Three cases end here: the query fails, it yields no question, or it yields one with a
    // different id. The last is told apart only for the log.
    if (store->selectQueUserState(question, queId, &error) == -1 || !question || question->queId != queId) {
        if (question && question->queId != queId)
            qDebug() << "no question" << queId;
        else
            qDebug() << "[Error:]" << error;
        // No group has taken the question yet, so it has to be freed here; deleting null is
        // harmless.
        delete question;
        ui->widget_cell->hide();
        m_busy = false;
        return;
    }
    auto* group = new MainQuestion;
    group->publicQueText = hit.stem;
    group->cateId = hit.cateId;
    // The question comes from the user state query, while its texts are taken from the hit found
    // by the search.
    question->queText = hit.queText;
    question->prompt = hit.prompt;
    question->stem = hit.stem;
    // A type the map lacks still opens in the cell its id names.
    const int typeId = hit.queTypeId;
    QuestionType* type = nullptr;
    store->getQueType(type, typeId);
    group->queType = type;
    group->queTypeId = type ? type->queTypeId : typeId;
    group->setQueType(group->queTypeId);
    group->subQuestions << question;
    m_group = group;

    ui->widget_cell->setFindText(ui->lineEdit->text());
    ui->widget_cell->addQuestion(group, row, 1);
    ui->widget_cell->show();
    m_busy = false;
}

void FindQuestionWidget::receiveUpQuestion()
{
    const int row = CurrentCellFocus::currentRow(ui->tableWidget) - 1;
    // Nothing happens on the first row or in an empty table, so stepping does not wrap round.
    if (row < 0 || row >= ui->tableWidget->rowCount())
        return;
    ui->tableWidget->setCurrentCell(row, 1);
    // setCurrentCell() does not emit clicked(), so it is emitted by hand and the row opens by the
    // same path as a mouse click.
    emit ui->tableWidget->clicked(ui->tableWidget->currentIndex());
}

void FindQuestionWidget::receiveDownQuestion()
{
    const int row = CurrentCellFocus::currentRow(ui->tableWidget) + 1;
    // On the last row, row equals rowCount() and the call ends here.
    if (row < 0 || row >= ui->tableWidget->rowCount())
        return;
    ui->tableWidget->setCurrentCell(row, 1);
    emit ui->tableWidget->clicked(ui->tableWidget->currentIndex());
}

void FindQuestionWidget::clearResults()
{
    // Must come before m_group is deleted below, because the view may still show that group.
    ui->widget_cell->clearQuestions();
    // A search still running is given up; its hits are dropped.
    m_worker->stop();
    m_waiting->close();
    deleteResults();
    delete m_group;
    m_group = nullptr;
    ui->widget_cell->hide();
    ui->tableWidget->clearContents();
    ui->tableWidget->setRowCount(0);
    // Keeps the insert position in step with the emptied table; otherwise the next hit would be
    // aimed at a row that does not exist.
    m_row = 0;
}

void FindQuestionWidget::deleteResults()
{
    // The hits are held by value, so clearing the list is enough. The caller has to reset the
    // table rows and m_row along with it.
    m_results.clear();
}

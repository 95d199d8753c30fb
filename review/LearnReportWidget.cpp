/*
 * Lists stored exam records of one kind and opens or deletes the chosen one. A kind button leads
 * to loadRecords, which queries the store and gives each record a LearnReportCell in the table.
 * Mouse clicks, key presses and the cells' delete buttons all meet in receiveCellState: state 0
 * loads the report into the viewer, state 1 opens a confirmation dialog. That dialog's answer
 * arrives later in receiveOK, which finds its target in pendingRecordId and pendingRow and changes
 * the store before the table.
 */
#include "LearnReportWidget.h"

#include "KeyHelp.h"
#include "AccessibleNames.h"
#include "ChoiceDialog.h"
#include "CurrentCellFocus.h"
#include "LearnReportCell.h"
#include "ReportColour.h"
#include "ReportLines.h"
#include "SkinColor.h"
#include "SqliteClass.h"
#include "ViewReport.h"
#include "ui_LearnReportWidget.h"

#include <QDebug>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace {

// These values go to selectExamRecords as the kind and are kept in m_shownKind, where -1 means
// nothing is listed yet, so a kind must not be negative.
const int kTalkKind = 0;
const int kMockKind = 1;
const int kRowHeight = 28;

} // namespace

LearnReportWidget::LearnReportWidget(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , ui(new Ui::LearnReportWidget)
{
    ui->setupUi(this);
    ui->tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tableWidget->horizontalHeader()->hide();
    // The records are one Tab stop: ↑/↓ choose a record and Enter or Space
    // opens it, as a click does.
    ui->tableWidget->setFocusPolicy(Qt::StrongFocus);
    ui->tableWidget->setTabKeyNavigation(false);
    ui->tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The filter sees the table's events first, so Enter and Space can open a record before the
    // table acts on them.
    ui->tableWidget->installEventFilter(this);
    KeyHelp::setKeys(this, {KeyHelp::line(QStringLiteral("Tab"), QStringLiteral("到记录列表")),
                            KeyHelp::line(QStringLiteral("↑ / ↓"), QStringLiteral("在记录中选择")),
                            KeyHelp::line(QStringLiteral("Enter / Space"), QStringLiteral("打开所选记录的报告"))});
    ui->tableWidget->verticalHeader()->hide();
    ui->tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->widget_view->hideTitleBar();
    ui->label_title->setTextFormat(Qt::RichText);
    ui->label_question->setTextFormat(Qt::RichText);
}

bool LearnReportWidget::eventFilter(QObject* watched, QEvent* event)
{
    QTableWidget* table = ui->tableWidget;
    // Gives the arrows and Enter a starting row when the table gains focus with none current. The
    // event is passed on, so the table still handles its focus as usual.
    if (watched == table && event->type() == QEvent::FocusIn && table->currentRow() < 0 && table->rowCount() > 0)
        table->setCurrentCell(0, 0);
    if (watched == table && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool press = key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the number pad carries KeypadModifier, so that bit is masked out before the
        // test. Ctrl+Enter or Shift+Space still has a modifier left and goes on to the table.
        if (press && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (table->currentRow() >= 0)
                receiveCellState(0, 0, table->currentRow());
            // The key is consumed even when no row is current, so it does nothing in an empty
            // list.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

LearnReportWidget::~LearnReportWidget()
{
    delete ui;
}

void LearnReportWidget::setSkinColor(const QString& colour)
{
    skinColor = colour;
    SkinColor::paintAccentBars({ui->label_10, ui->label_12}, colour);
    ui->widget_view->setComboBoxColor(colour);
    // A skin picked while a kind is listed reaches its button at once.
    if (m_shownKind >= 0)
        styleKindButtons();
}

void LearnReportWidget::styleKindButtons()
{
    // Exactly one of the two buttons gets the selected look, since m_shownKind holds one kind;
    // callers set it before they call this.
    ui->pushButton_talk->setStyleSheet(kindButtonStyle(m_shownKind == kTalkKind));
    ui->pushButton_noni->setStyleSheet(kindButtonStyle(m_shownKind == kMockKind));
}

void LearnReportWidget::showTalkRecords()
{
    on_pushButton_talk_clicked();
}

QString LearnReportWidget::kindButtonStyle(bool selected) const
{
    if (selected) {
        return QStringLiteral("QPushButton{border-radius:5px;min-height:25px;min-width:90px;max-height:25px;"
                              "max-width:90px;font: 75 11pt \"微软雅黑\";color: rgb(255, 255, 255);"
                              "background-color: rgba(%1);border:1px solid  rgba(%1);}")
            .arg(ReportColour::checked(skinColor));
    }
    return QStringLiteral("QPushButton{border-radius:5px;min-height:25px;min-width:90px;max-height:25px;"
                          "max-width:90px;font: 75 11pt \"微软雅黑\";border:1px solid  rgb(120, 120, 120);"
                          "color: rgb(120, 120, 120);}");
}

void LearnReportWidget::on_pushButton_talk_clicked()
{
    m_shownKind = kTalkKind;
    styleKindButtons();
    loadRecords(kTalkKind);
    ui->widget_view->setHtml(QString());
}

void LearnReportWidget::on_pushButton_noni_clicked()
{
    m_shownKind = kMockKind;
    styleKindButtons();
    loadRecords(kMockKind);
}

void LearnReportWidget::loadRecords(int kind)
{
    SqliteClass* store = &m_store;
    QList<ExamRecordRow> records;
    QString error;
    // The table is cleared after a successful read, so a failed query leaves the present rows in
    // place.
    if (store->selectExamRecords(records, kind, &error) == -1) {
        qDebug() << "[Error:]" << error;
        return;
    }
    QTableWidget* table = ui->tableWidget;
    table->setRowCount(0);
    table->clear();
    table->setColumnCount(1);
    table->setRowCount(records.size());
    for (int i = 0; i < records.size(); ++i) {
        // Created without a parent because setCellWidget below hands the cell to the table, which
        // then owns and deletes it.
        auto* cell = new LearnReportCell(nullptr, skinColor);
        connect(cell, &LearnReportCell::sendCellState, this, &LearnReportWidget::receiveCellState);
        cell->setReport(records.at(i));
        // The cell reports this number with its delete button, and receiveCellState uses it to
        // find the cell again.
        cell->setRow(i);
        table->setCellWidget(i, 0, cell);
        AccessibleNames::nameCell(cell);
        table->setRowHeight(i, kRowHeight);
    }
}

void LearnReportWidget::on_tableWidget_clicked(const QModelIndex& index)
{
    receiveCellState(0, 0, index.row());
}

// Callers that open a record pass 0 as reportId, since just the row counts here.
void LearnReportWidget::receiveCellState(int state, int reportId, int row)
{
    Q_UNUSED(reportId)
    auto* cell = qobject_cast<LearnReportCell*>(ui->tableWidget->cellWidget(row, 0));
    // cellWidget gives null for a row outside the table, so a stale or invalid row ends here
    // without effect.
    if (!cell)
        return;
    const int id = cell->reportId();
    if (state == 0) {
        SqliteClass* store = &m_store;
        QString report;
        QString counts;
        QString error;
        if (store->selectExamRecord(id, report, counts, &error) == -1) {
            qDebug() << "[Error:]" << error;
            return;
        }
        // The label shows rich text, so the record's text is escaped before it goes into the
        // markup; otherwise a < in it would be read as a tag.
        ui->label_title->setText(
            QStringLiteral("<html><head/><body><p><span style=\" font-size:14pt; font-weight:600;\">%1</span></p>"
                           "</body></html>")
                .arg(cell->reportText().toHtmlEscaped()));
        ui->label_question->setText(ReportLines::storedSummary(counts));
        ui->widget_view->setSkinColor(skinColor);
        ui->widget_view->setHtml(report);
    } else if (state == 1) {
        auto* dialog = new ChoiceDialog(nullptr);
        m_choice = dialog;
        connect(dialog, &ChoiceDialog::sendOk, this, &LearnReportWidget::receiveOK);
        dialog->setSkinColor(skinColor);
        dialog->setMessage(QStringLiteral("您确定要删除该学习记录吗？"));
        // show() returns at once, so the target must be kept in members until receiveOK runs. The
        // id names the record in the store, the row names its place in the table.
        pendingRecordId = id;
        pendingRow = row;
        dialog->show();
    }
}

void LearnReportWidget::receiveOK()
{
    QTableWidget* table = ui->tableWidget;
    // pendingRow is -1 once a deletion has been handled, so a second OK stops here. The upper
    // bound covers a table that has become shorter since the question was asked.
    if (pendingRow < 0 || pendingRow >= table->rowCount())
        return;
    qDebug() << "pRow:" << pendingRow << CurrentCellFocus::currentRow(table);
    if (pendingRecordId <= 0) {
        // Only stored records carry a positive number; nothing to delete.
        qDebug() << "learning record without a valid number:" << pendingRecordId;
        pendingRow = -1;
        return;
    }
    SqliteClass* store = &m_store;
    QString error;
    if (store->deleteExamRecord(pendingRecordId, &error) == -1) {
        // The row stays, so the list keeps showing what is still stored.
        qDebug() << "[Error:]" << error;
        pendingRow = -1;
        return;
    }
    // Must come before removeRow, which can move the current row. The viewer is emptied when the
    // deleted record is the current one and otherwise keeps its report.
    if (pendingRow == CurrentCellFocus::currentRow(table))
        ui->widget_view->setHtml(QString());
    table->removeRow(pendingRow);
    // The cells below the gap still hold their old positions. After row 2 of 5 is removed, the
    // cells numbered 3 and 4 become 2 and 3; without this their delete buttons would point one row
    // too far.
    for (int i = 0; i < table->rowCount(); ++i) {
        if (auto* cell = qobject_cast<LearnReportCell*>(table->cellWidget(i, 0)))
            cell->setRow(i);
    }
    pendingRow = -1;
}

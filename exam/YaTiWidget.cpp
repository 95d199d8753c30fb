/*
 * Lists the predicted papers and opens the one picked, by its row button or by activating the row.
 * Editions that split papers by level first need a level: it is read from the configuration file,
 * or asked for in a choice window and then confirmed before it is stored. Both ways of opening
 * meet in openPaper, which refuses while an exam room is open.
 */
#include "YaTiWidget.h"

#include "AccessibleNames.h"
#include "ChoiceDialog.h"
#include "ConfigFile.h"
#include "EditionCode.h"
#include "ExamRoomOpener.h"
#include "SqliteClass.h"
#include "WindowPlacement.h"
#include "YaTiCell.h"
#include "YtRadioExamForm.h"

#include <QDebug>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kLevelKey = QStringLiteral("AppModel/IsChoose");
}

YaTiWidget::YaTiWidget(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("YaTiWidget"));
    resize(800, 500);
    // Without a selector these declarations reach the child widgets too, so the table's own style
    // sheet below adds only what differs.
    setStyleSheet(QStringLiteral("border-image: none;background: transparent;"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setAccessibleName(QStringLiteral("押题试卷"));
    m_table->setStyleSheet(QStringLiteral(
        "QTableWidget{border:0px;}"
        "QTableWidget::item{color: rgb(22,154,218);border-bottom:1px solid rgb(201,226,226);}"
        "QTableWidget::item:hover, QTableWidget::item:selected{background-color: rgba(240,240,240,125);"
        "color: rgb(22,154,218);}"));
    m_table->setColumnCount(1);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_table);
    // Connects the table's activated signal to on_tableWidget_activated through the object name
    // "tableWidget", so the table must be created and named before this call.
    QMetaObject::connectSlotsByName(this);
}

YaTiWidget::~YaTiWidget() = default;

void YaTiWidget::setSkinColor(const QString& colour)
{
    // Only stored here: the colour is handed to cells, dialogs and the exam room as they are
    // created.
    m_skinColor = colour;
}

// Picks one of three routes: editions without levels list with level 0, a stored level lists at
// once, and otherwise the choice window opens and the listing waits for receiveChooseOK.
void YaTiWidget::showPapers()
{
    // toInt gives 0 for a missing or non-numeric entry, so 0 stands for "not chosen yet" and leads
    // to the question.
    m_level = ConfigFile::value(kLevelKey).toInt();
    const QString code = EditionCode::read(m_store);
    if (!EditionCode::splitsPapersByLevel(code)) {
        listPapers(0);
        return;
    }
    if (m_level != 0) {
        listPapers(m_level);
        return;
    }
    m_levelChoice = new YtRadioExamForm(nullptr);
    m_levelChoice->setButtonColor(m_skinColor);
    connect(m_levelChoice, &YtRadioExamForm::sendRadioExam, this, &YaTiWidget::receiveRadioExam);
    // A window of its own: it opens over the main window, not in a corner.
    WindowPlacement::place(m_levelChoice, this);
    m_levelChoice->show();
}

// Takes the answer of the choice window but saves nothing yet. With result 0 and level 2, m_level
// becomes 2 and the confirmation opens; if that is not confirmed, the file is unchanged and the
// next showPapers reads it afresh and asks again.
void YaTiWidget::receiveRadioExam(int result, int level, QString levelName)
{
    if (result != 0 || level == 0)
        return;
    m_level = level;
    if (m_levelChoice)
        m_levelChoice->close();
    m_confirmation = new ChoiceDialog(nullptr);
    connect(m_confirmation, &ChoiceDialog::sendOk, this, &YaTiWidget::receiveChooseOK);
    m_confirmation->setSkinColor(m_skinColor);
    m_confirmation->setMessage(QStringLiteral("您选择的是[%1]请再次确认,一旦确认不可更改.").arg(levelName));
    m_confirmation->show();
}

void YaTiWidget::receiveChooseOK()
{
    // A failed write is only logged: the papers are still listed for this level, but the next
    // showPapers goes by what the file holds.
    if (!ConfigFile::setValue(kLevelKey, QString::number(m_level)))
        qDebug() << "the predicted-paper level could not be written to" << ConfigFile::fileName();
    listPapers(m_level);
}

void YaTiWidget::listPapers(int level)
{
    m_papers.clear();
    QString error;
    // On failure the table is left untouched, so earlier rows stay visible, and their buttons
    // still work because each cell keeps its own paper id.
    if (m_store.selectYtCate(m_papers, 0, level, &error) == -1) {
        qDebug() << QStringLiteral("[Error:]") + error;
        return;
    }
    m_table->clearContents();
    m_table->setColumnCount(1);
    m_table->setRowCount(m_papers.size());
    // Table row i and m_papers entry i are the same paper; on_tableWidget_activated relies on this
    // match to find the id.
    for (int i = 0; i < m_papers.size(); ++i) {
        const PredictedPaperRow& paper = m_papers.at(i);
        auto* cell = new YaTiCell(nullptr);
        cell->setSkinColor(m_skinColor);
        connect(cell, &YaTiCell::sendYaTiCell, this, &YaTiWidget::receiveCellState);
        cell->setData(i, paper.cateId, paper.name);
        // The table takes ownership of the cell here, which is why it can be created without a
        // parent.
        m_table->setCellWidget(i, 0, cell);
        AccessibleNames::nameCell(cell);
        m_table->setRowHeight(i, 50);
    }
}

void YaTiWidget::receiveCellState(int row, int paperId)
{
    Q_UNUSED(row)
    openPaper(paperId, ExamRoomOpener::twoWindowsMessage());
}

void YaTiWidget::on_tableWidget_activated(const QModelIndex& index)
{
    // Rows kept from an earlier listing whose papers could not be read
    // again have no record: nothing to open.
    if (!index.isValid() || index.row() >= m_papers.size())
        return;
    openPaper(m_papers.at(index.row()).cateId, QStringLiteral("不能同时打开两个考试窗口!"));
}

// The caller supplies the refusal text because the button and the row activation word it
// differently.
void YaTiWidget::openPaper(int paperId, const QString& refusal)
{
    if (ExamRoomOpener::isOpen(m_store)) {
        m_messages.show(m_skinColor, refusal);
        return;
    }
    m_examWindow = ExamRoomOpener::openPredictedPaper(m_store, m_skinColor, paperId, 2);
}

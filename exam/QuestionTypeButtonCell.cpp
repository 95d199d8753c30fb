/*
 * Shows a run of question numbers in a table without headers and reports a click as a position in
 * that run. setNumbers sizes the table and fills it row by row; selectNumber and setNumberState
 * then find a cell from the same zero-based index, and a clicked cell is turned back into it.
 * setNumbers has to come first, since before it there are no cells to select or colour.
 */
#include "QuestionTypeButtonCell.h"

#include <QColor>
#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QColor colourOf(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Fewer than four fields give opaque black; a field that is not a whole number becomes 0
    // through toInt.
    if (parts.size() < 4)
        return QColor(0, 0, 0, 255);
    return QColor(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3).toInt());
}

} // namespace

QuestionTypeButtonCell::QuestionTypeButtonCell(QWidget* parent, const QString& skinColour)
    : QWidget(parent)
    , m_skinColor(skinColour)
{
    setObjectName(QStringLiteral("QuestionTypeButtonCell"));
    resize(280, 404);
    setStyleSheet(QStringLiteral("border:0px;\nfont: 75 12pt \"微软雅黑\";\n"));
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setAccessibleName(QStringLiteral("题目列表"));
    m_table->setMinimumHeight(350);
    m_table->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    layout->addWidget(m_table);

    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setColumnCount(m_columns);
    // Connects on_tableWidget_clicked by matching the child's object name, so the table must
    // already exist and its name must stay in step with the slot's.
    QMetaObject::connectSlotsByName(this);
}

void QuestionTypeButtonCell::setNumbers(int first, int count)
{
    m_count = count;
    // Rounds up to full rows: in a table of five columns, 12 numbers would take 12 / 5 + 1 = 3
    // rows.
    m_table->setRowCount(count / m_columns + (count % m_columns ? 1 : 0));
    for (int i = 0; i < count; ++i) {
        auto* item = new QTableWidgetItem(QString::number(first + i));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // The table owns its items and deletes the one being replaced, so a repeated call is fine,
        // but the new items come without the colours that setNumberState gave.
        m_table->setItem(i / m_columns, i % m_columns, item);
    }
}

void QuestionTypeButtonCell::selectNumber(int index)
{
    m_table->setCurrentCell(index / m_columns, index % m_columns);
}

void QuestionTypeButtonCell::setNumberState(int index, int state)
{
    QTableWidgetItem* item = m_table->item(index / m_columns, index % m_columns);
    // Cells after the last number in a partly filled row have no item, and neither does an index
    // outside the table.
    if (!item)
        return;
    const QColor skin = colourOf(m_skinColor);
    const QColor white(255, 255, 255, 255);
    switch (state) {
    case 0:
        item->setBackground(white);
        item->setForeground(skin);
        break;
    case 1:
        item->setBackground(QColor(255, 96, 0, 255));
        item->setForeground(white);
        break;
    case 2:
        item->setBackground(skin);
        item->setForeground(white);
        break;
    default:
        item->setBackground(white);
        item->setForeground(QColor(0, 0, 0, 255));
        break;
    }
}

int QuestionTypeButtonCell::cellPosition(int index, int& row, int& column) const
{
    row = index / m_columns;
    column = index % m_columns;
    return row;
}

void QuestionTypeButtonCell::on_tableWidget_clicked(const QModelIndex& index)
{
    // Reverses the split used when filling: with five columns, row 2 and column 3 give 13. A click
    // on an empty cell after the last number gives an index of m_count or more.
    emit sendClicked(index.row() * m_columns + index.column());
}

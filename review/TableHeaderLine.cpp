/*
 * Mirrors a table's first column header in a label of at most two lines. Signals from the model
 * lead to follow(), which stores the full text, and refit() then shows as much of it as the
 * current width allows. The height functions run the same fitting for the width they are asked
 * about, so a layout reserves room for the text that will be shown.
 */
#include "TableHeaderLine.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <QTextLayout>

namespace {

const int kLines = 2;
const int kPadding = 8;   // left and right, as the style sheet gives it

} // namespace

TableHeaderLine::TableHeaderLine(QTableWidget* table, QWidget* parent)
    : QLabel(parent)
    , m_model(table->model())
{
    setObjectName(QStringLiteral("tableHeaderLine"));
    // Header text is shown literally, so a "<" in it is not taken for markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStyleSheet(QStringLiteral("#tableHeaderLine{background-color: rgb(240, 240, 240);color: rgb(0, 0, 0);"
                                 "font: 75 12pt \"微软雅黑\";padding: 6px %1px;}")
                      .arg(kPadding));
    // Layouts ask heightForWidth() only when the size policy carries this flag.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    table->horizontalHeader()->hide();
    QAbstractItemModel* model = m_model.data();
    connect(model, &QAbstractItemModel::headerDataChanged, this, &TableHeaderLine::follow);
    connect(model, &QAbstractItemModel::modelReset, this, &TableHeaderLine::follow);
    connect(model, &QAbstractItemModel::columnsInserted, this, &TableHeaderLine::follow);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &TableHeaderLine::follow);
    follow();
}

// With two lines, a text of 50 characters whose first line takes 20 comes back as those 20 plus
// the other 30 elided to one line's width. A width or line count of zero or less returns the text
// uncut.
QString TableHeaderLine::fitted(const QString& text, const QFont& font, int width, int lines)
{
    const QFontMetrics metrics(font);
    if (width <= 0 || lines <= 0)
        return text;
    // Lay the text out as the label will and see whether it ends in time.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int used = 0;
    int end = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ++used;
        end = line.textStart() + line.textLength();
        if (used == lines)
            break;
    }
    layout.endLayout();
    if (end >= text.size())
        return text;
    // Whole lines up to the last, which is cut to its width with "…".
    int lastStart = 0;
    if (lines > 1) {
        // The line before the last one allowed ends where the last one starts; with a single line
        // the cut starts at 0.
        QTextLine before = layout.lineAt(lines - 2);
        lastStart = before.textStart() + before.textLength();
    }
    return text.left(lastStart) + metrics.elidedText(text.mid(lastStart), Qt::ElideRight, width);
}

int TableHeaderLine::textWidth() const
{
    return qMax(1, width() - 2 * kPadding);
}

void TableHeaderLine::follow()
{
    // Without a model or a column the text is empty, which hides the line.
    m_full = m_model && m_model->columnCount() > 0
                 ? m_model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString()
                 : QString();
    setToolTip(m_full);
    setVisible(!m_full.isEmpty());
    refit();
    updateGeometry();
}

void TableHeaderLine::refit()
{
    const QString shown = fitted(m_full, font(), textWidth(), kLines);
    if (text() != shown)
        setText(shown);
}

bool TableHeaderLine::hasHeightForWidth() const
{
    return true;
}

int TableHeaderLine::heightForWidth(int width) const
{
    // A width of 400 leaves 384 for the text after the padding. The height of 10000 only gives the
    // measuring room to wrap.
    const QFontMetrics metrics = fontMetrics();
    const QString shown = fitted(m_full, font(), width - 2 * kPadding, kLines);
    const QRect needed = metrics.boundingRect(QRect(0, 0, qMax(1, width - 2 * kPadding), 10000),
                                              Qt::TextWordWrap | Qt::AlignLeft, shown);
    // 6 px above and below, at least the old header's 35 px.
    return qMax(35, needed.height() + 12);
}

QSize TableHeaderLine::sizeHint() const
{
    const int w = qMax(100, width());
    return QSize(w, heightForWidth(w));
}

QSize TableHeaderLine::minimumSizeHint() const
{
    return QSize(50, heightForWidth(qMax(100, width())));
}

void TableHeaderLine::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // A new layout pass is asked for only when the fitted text changed.
    const QString before = text();
    refit();
    if (text() != before)
        updateGeometry();
}

/*
 * Builds a read-only table of shortcuts entirely in its constructor: the page's lines come first,
 * KeyHelp's global ones after them. Nothing refreshes it later, so another page's keys need a new
 * dialog.
 */
#include "ShortcutListDialog.h"

#include "KeyHelp.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

ShortcutListDialog::ShortcutListDialog(const QStringList& pageKeys, QWidget* parent)
    : QDialog(parent)
    , m_table(new QTableWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("快捷键"));
    setAccessibleName(QStringLiteral("快捷键"));
    resize(520, 460);

    // No blank row between the page's keys and the global ones: a reader
    // would meet two cells without a name.
    QStringList lines = pageKeys;
    lines << KeyHelp::globalKeys();

    m_table->setAccessibleName(QStringLiteral("快捷键列表"));
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({QStringLiteral("按键"), QStringLiteral("作用")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The rows must exist before setItem can fill them.
    m_table->setRowCount(lines.size());
    for (int row = 0; row < lines.size(); ++row) {
        // "F1\thelp" fills the cells with "F1" and "help". For a line without a tab, value(1)
        // gives an empty text rather than reading past the list.
        const QStringList parts = lines.at(row).split(QLatin1Char('\t'));
        m_table->setItem(row, 0, new QTableWidgetItem(parts.value(0)));
        m_table->setItem(row, 1, new QTableWidgetItem(parts.value(1)));
    }

    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    // The same way out as Esc; WA_DeleteOnClose then frees the dialog with its table.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(pageKeys.isEmpty() ? QStringLiteral("全局快捷键") : QStringLiteral("当前页面与全局快捷键"),
                             this);
    layout->addWidget(title);
    layout->addWidget(m_table);
    layout->addWidget(close, 0, Qt::AlignRight);
    // Puts the arrow keys on the rows at once instead of on the button.
    m_table->setFocus();
}

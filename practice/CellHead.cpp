/*
 * Rebuilds the head of a cell inside the layouts its form came with, moving the existing labels
 * rather than creating new ones. arrange finds the row through the number label and does nothing
 * if there is none. setStem then only fills the stem and shows or hides it, wherever arrange left
 * it.
 */
#include "CellHead.h"

#include "AccessibleNames.h"

#include "ButtonRowLayout.h"

#include <QBoxLayout>
#include <QLabel>

void CellHead::arrange(QLabel* number, QLabel* type, QLabel* stem, int indent)
{
    QWidget* holder = number ? number->parentWidget() : nullptr;
    auto* row = holder ? qobject_cast<QBoxLayout*>(ButtonRowLayout::holding(holder->layout(), number)) : nullptr;
    if (!row)
        return;
    if (stem && row->indexOf(stem) >= 0) {
        // A nested layout's parent is the layout around it; for a top-level one the cast gives
        // null and the stem stays in the row.
        auto* column = qobject_cast<QBoxLayout*>(row->parent());
        if (column) {
            row->removeWidget(stem);
            auto* line = new QHBoxLayout;
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(0);
            line->addSpacing(indent);
            line->addWidget(stem, 1);
            // Directly under the head: a row at index 0 puts the stem at 1.
            column->insertLayout(column->indexOf(row) + 1, line);
        }
    }
    row->setSpacing(0);
    // The number keeps the width of the question's indent, so that a short
    // number puts the type name where the text starts; a longer one grows
    // and keeps its gap.
    number->setMinimumWidth(indent);
    number->setMaximumWidth(QWIDGETSIZE_MAX);
    number->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    number->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    number->setIndent(NumberInset);
    number->setContentsMargins(0, 0, Gap, 0);
    if (type) {
        type->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        type->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    row->addStretch(1);
}

void CellHead::setStem(QLabel* stem, const QString& html)
{
    if (!stem)
        return;
    AccessibleNames::setRichText(stem, html);
    stem->setVisible(!html.isEmpty());
}

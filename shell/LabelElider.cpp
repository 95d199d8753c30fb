#include "LabelElider.h"

#include <QLabel>

namespace {
// A tooltip is not a document: beyond this the rest is left out.
const int kMaxTooltip = 500;
}

void LabelElider::setText(QLabel* label, const QString& text, int maxWidth)
{
    const int width = maxWidth < 0 ? label->width() : maxWidth;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, qMax(0, width)));
    label->setToolTip(text.size() > kMaxTooltip ? text.left(kMaxTooltip) + QStringLiteral("…") : text);
}

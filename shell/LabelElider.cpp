/*
 * Cuts label texts to the pixels available and puts the text in the tooltip. The static setters
 * measure once and keep nothing. An instance keeps the full text and always cuts from that, so a
 * label that grows shows more again. New text and the label's own events both lead to update().
 */
#include "LabelElider.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

namespace {
// A tooltip is not a document: beyond this the rest is left out.
const int kMaxTooltip = 500;

QString tooltipOf(const QString& text)
{
    return text.size() > kMaxTooltip ? text.left(kMaxTooltip) + QStringLiteral("…") : text;
}
}

void LabelElider::setText(QLabel* label, const QString& text, int maxWidth)
{
    const int width = maxWidth < 0 ? label->width() : maxWidth;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setText(elide(text, label->font(), width));
    label->setToolTip(tooltipOf(text));
}

QString LabelElider::setWrappedText(QLabel* label, const QString& text)
{
    // Polishing applies the style sheet's font, which the metrics below must measure with.
    label->ensurePolished();
    const QRect box = label->contentsRect();
    const QFontMetrics metrics(label->font());
    const int flags = Qt::TextWordWrap | int(label->alignment());
    const auto fits = [&](const QString& candidate) {
        // The rectangle is practically unlimited in height, so the result is the full wrapped
        // height, compared with the box afterwards.
        return metrics.boundingRect(QRect(0, 0, box.width(), 1 << 20), flags, candidate).height() <= box.height();
    };
    QString shown = text;
    if (!fits(text)) {
        // The longest start of the text that fits with the mark after it.
        int low = 0;
        int high = text.size();
        while (low < high) {
            // Rounded up so that the search ends: with low 3 and high 4 it tries 4, while rounding
            // down would try 3 and leave low at 3 forever.
            const int middle = (low + high + 1) / 2;
            if (fits(text.left(middle) + QStringLiteral("…")))
                low = middle;
            else
                high = middle - 1;
        }
        // A cut between the two halves of a surrogate pair would leave a broken character.
        if (low > 0 && text.at(low - 1).isHighSurrogate())
            --low;
        shown = text.left(low) + QStringLiteral("…");
    }
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : tooltipOf(text));
    return shown;
}

LabelElider::LabelElider(QLabel* label)
    : QObject(label)
    , m_label(label)
{
    m_label->setWordWrap(false);
    QSizePolicy policy = m_label->sizePolicy();
    // Ignored makes the layout disregard the size hint, which grows with the text.
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    m_label->setSizePolicy(policy);
    m_label->setMinimumWidth(1);
    m_label->installEventFilter(this);
}

void LabelElider::setFullText(const QString& text)
{
    m_fullText = text;
    update();
}

QString LabelElider::fullText() const
{
    return m_fullText;
}

QString LabelElider::elide(const QString& text, const QFont& font, int width)
{
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, qMax(width, 0));
}

bool LabelElider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
            update();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void LabelElider::update()
{
    m_label->ensurePolished();
    const QString shown = elide(m_fullText, m_label->font(), m_label->contentsRect().width());
    // A new text can make the layout resize the label and lead back here; at an unchanged width
    // the same text results and nothing is set again.
    if (m_label->text() != shown)
        m_label->setText(shown);
    const QString tip = shown == m_fullText ? QString() : tooltipOf(m_fullText);
    if (m_label->toolTip() != tip)
        m_label->setToolTip(tip);
}

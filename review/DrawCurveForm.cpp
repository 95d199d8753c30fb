/*
 * Draws the total, wrong and right counts as three filled shapes over a grid with a labelled
 * scale. setData() stores the range, the slot count and the buckets and asks for a repaint;
 * paintEvent() derives every coordinate from them and from the current size, so a resize needs no
 * new data. The colour setters only store their values, which show at the next repaint.
 */
#include "DrawCurveForm.h"

#include "CurveBuckets.h"

#include <QPainter>
#include <QPolygon>
#include <QStringList>

DrawCurveForm::DrawCurveForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DrawCurveForm"));
    resize(618, 236);
    setWindowTitle(QStringLiteral("Form"));
}

void DrawCurveForm::setCurveColors(const QColor& total, const QColor& right, const QColor& wrong)
{
    m_totalColor = total;
    m_rightColor = right;
    m_wrongColor = wrong;
}

void DrawCurveForm::setAxisColor(const QString& colour)
{
    m_axisColor = colour;
}

QString DrawCurveForm::setData(int range, const QList<MainQuestion*>& groups)
{
    m_range = range;
    m_slots = CurveBuckets::slotCount(range);
    m_buckets = CurveBuckets::fill(range, groups);
    update();
    return CurveBuckets::totals(m_buckets);
}

void DrawCurveForm::paintEvent(QPaintEvent*)
{
    const QStringList parts = m_axisColor.split(QLatin1Char(','));
    // A missing or non-numeric part becomes 0, alpha included, so a colour of only three parts
    // draws an invisible axis.
    auto part = [&parts](int i) { return i < parts.size() ? qBound(0, parts.at(i).trimmed().toInt(), 255) : 0; };
    const QColor axis(part(0), part(1), part(2), part(3));

    QPainter painter(this);
    const QFontMetrics metrics = painter.fontMetrics();
    const int t = metrics.ascent() + metrics.descent();
    const int m = metrics.horizontalAdvance(QStringLiteral("200")) + 5;
    const int r = metrics.horizontalAdvance(QStringLiteral("(日)"));
    const double X = width() - m - r - 20;
    const double Y = height() - 3 * t;
    const double Yi = Y - 10;
    const int M = CurveBuckets::scaleMaximum(m_range);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(axis, 1, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    // From here on y still grows downwards, so heights are negative, and the zero line of the
    // chart lies at y = -10.
    painter.translate(m, 1.75 * t + Yi);

    const double s = m_slots > 0 ? X / m_slots : 0;
    const double g = Yi / 20;
    const double p = Yi / M;

    painter.drawLine(QPointF(20, -10), QPointF(20, -Y));
    for (int k = 1; k <= 20; ++k) {
        const int y = int(-(k * g) - 10);
        painter.drawLine(QPointF(16, y), QPointF(X, y));
        const QString label = QString::number(k * M / 20);
        const int baseline = int(-10 - (k * g + t / 2.0 - metrics.ascent()));
        painter.drawText(QPointF(16 - metrics.horizontalAdvance(label), baseline), label);
    }
    painter.drawLine(QPointF(20, -10), QPointF(X, -10));

    QPolygon total, wrong, right;
    if (m_slots >= 1) {
        for (int i = 0; i < m_buckets.size() && i + 1 <= m_slots; ++i) {
            const CurveBucket& bucket = m_buckets.at(i);
            // The tick marks where the next slot begins, so the last slot has none.
            if (i + 1 < m_slots) {
                painter.setPen(QPen(axis, 0.5));
                const int x = int((i + 1) * s + 20);
                painter.drawLine(x, -10, x, -6);
            }
            painter.drawText(QPointF(int(i * s) + 20, t), bucket.label);
            const int x = int(i * s + 20);
            // The end markers count 0, so the first and last points lie on the zero line and the
            // shape closes along it.
            total << QPoint(x, int(-(bucket.total * p + 10)));
            wrong << QPoint(x, int(-(bucket.wrong * p + 10)));
            right << QPoint(x, int(-(bucket.right * p + 10)));
        }
    }
    // The order is the stacking order: the total goes first, or it would cover the two smaller
    // series.
    const QPair<QPolygon*, QColor> series[] = {{&total, m_totalColor}, {&wrong, m_wrongColor}, {&right, m_rightColor}};
    for (const auto& one : series) {
        if (one.first->isEmpty())
            continue;
        painter.setPen(QPen(one.second, 1));
        painter.setBrush(QBrush(one.second, Qt::SolidPattern));
        painter.drawConvexPolygon(*one.first);
    }
}

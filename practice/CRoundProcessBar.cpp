/*
 * Paints a progress ring in three layers: a grey disc, a pie over it for the value's share of the
 * maximum, and a smaller disc on top that leaves the pie visible mainly as a ring. The value is
 * kept as text, drawn as it is in the middle and read as a number for the pie. Only
 * setCurrentValue() asks for a repaint, so the colour and maximum should be set before it.
 */
#include "CRoundProcessBar.h"

#include <QPainter>
#include <QRadialGradient>
#include <QStringList>

#include <cmath>

namespace {

// Qt measures pie angles in sixteenths of a degree, so a full turn is 5760.
const int kFullTurn = 360 * 16;

} // namespace

CRoundProcessBar::CRoundProcessBar(QWidget* parent, const QString& colour)
    : QProgressBar(parent)
    , m_value(QStringLiteral("90"))
    , m_colour(colour.isEmpty() ? QStringLiteral("0,0,0,0") : colour)
{
    setFixedSize(52, 52);
    repaint();
}

CRoundProcessBar::~CRoundProcessBar() = default;

void CRoundProcessBar::setCurrentValue(const QString& value)
{
    m_value = value;
    repaint();
}

void CRoundProcessBar::setBarColor(const QString& colour)
{
    m_colour = colour;
}

void CRoundProcessBar::setMaxValue(float maximum)
{
    m_maximum = maximum;
}

// A value of 25 out of 100 gives (270 - 360) * 16 = -1440, a quarter turn clockwise. Values above
// the maximum stop at one full turn. The test is written as a negation so that a maximum that is
// not a number also gives 0.
int CRoundProcessBar::pieSpan(float value, float maximum)
{
    // A section without questions has no ratio to show.
    if (!(maximum > 0))
        return 0;
    const double span = ((360.0 - double(value) / double(maximum) * 360.0) - 360.0) * 16.0;
    // Text such as "inf" or "nan" converts to a float, and casting a non-finite result to int
    // would be undefined.
    if (!std::isfinite(span))
        return 0;
    if (span <= -kFullTurn)
        return -kFullTurn;
    if (span >= kFullTurn)
        return kFullTurn;
    return int(span);   // truncated toward zero
}

QColor CRoundProcessBar::colourOf(const QString& colour)
{
    // The text "300,-5,x" becomes 255, 0, 0 with alpha 0: parts are clamped to a byte, and a
    // missing alpha makes the colour fully transparent.
    const QStringList parts = colour.split(QLatin1Char(','));
    auto part = [&parts](int i) {
        const int v = i < parts.size() ? parts.at(i).trimmed().toInt() : 0;
        return qBound(0, v, 255);
    };
    return QColor(part(0), part(1), part(2), part(3));
}

QRectF CRoundProcessBar::square(const QPointF& centre, qreal halfSize)
{
    return QRectF(centre.x() - halfSize, centre.y() - halfSize, 2 * halfSize, 2 * halfSize);
}

void CRoundProcessBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // Worked out afresh from the widget's size at each paint. At 52 by 52 the integer divisions
    // give radius 26 and centre 25,25, and the disc, pie and inner radii come to 20.8, 18.2 and
    // 12.74.
    m_radius = qMin(width(), height()) / 2;
    m_centre = QPointF((width() - 1) / 2, (height() - 1) / 2);
    m_backRadius = 0.8 * m_radius;
    m_pieRadius = 0.7 * m_radius;
    m_innerRadius = 0.7 * m_pieRadius;
    m_pieRect = square(m_centre, m_pieRadius);

    painter.save();
    painter.setPen(Qt::NoPen);
    QRadialGradient back(m_centre, m_backRadius, m_centre);
    back.setColorAt(0, QColor(240, 240, 240, 255));
    back.setColorAt(1, QColor(220, 220, 220, 255));
    painter.setBrush(back);
    painter.drawEllipse(square(m_centre, m_backRadius));
    painter.restore();

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colourOf(m_colour));
    // Text that is not a plain number, such as "85%", reads as 0 here: it is still written in the
    // middle, but no pie is drawn.
    const int span = pieSpan(m_value.toFloat(), m_maximum);
    if (span != 0)
        painter.drawPie(m_pieRect, 90 * 16, span);
    painter.restore();

    painter.save();
    painter.setOpacity(0.7);
    painter.setPen(Qt::NoPen);
    painter.setPen(QPen(QColor(200, 200, 200, 255), 1));
    QRadialGradient inner(m_centre, m_innerRadius, m_centre);
    inner.setColorAt(0, QColor(220, 220, 220, 255));
    inner.setColorAt(0.5, QColor(220, 220, 220, 255));
    inner.setColorAt(0.8, QColor(240, 240, 240, 255));
    inner.setColorAt(1, QColor(220, 220, 220, 255));
    painter.setBrush(inner);
    const QRectF innerRect = square(m_centre, m_innerRadius);
    painter.drawEllipse(innerRect);
    // Back to full opacity for the text; the inner disc is drawn at 0.7.
    painter.setOpacity(1);
    painter.setPen(QColor(120, 120, 120, 255));
    painter.setFont(QFont(QStringLiteral("微软雅黑"), 11));
    painter.drawText(innerRect, Qt::AlignHCenter | Qt::AlignVCenter, m_value);
    painter.restore();
}

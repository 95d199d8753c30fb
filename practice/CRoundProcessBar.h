#pragma once

#include <QColor>
#include <QPointF>
#include <QProgressBar>
#include <QRectF>
#include <QString>

// Round progress ring of the chapter rows and the practice page: a grey
// disc with a pie in the skin colour that grows clockwise from twelve
// o'clock with value / maximum, and the value written in the middle. It
// paints everything itself; the progress bar's own value is not used.
class CRoundProcessBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit CRoundProcessBar(QWidget* parent = nullptr, const QString& colour = QString());
    ~CRoundProcessBar() override;

    // Stores the text and repaints at once.
    void setCurrentValue(const QString& value);
    // Take effect at the next paint.
    void setBarColor(const QString& colour);
    void setMaxValue(float maximum);

    QString currentValue() const { return m_value; }
    QString barColor() const { return m_colour; }
    float maxValue() const { return m_maximum; }

    // Span of the pie in sixteenths of a degree, negative for clockwise;
    // 0 when the maximum is 0 or less.
    static int pieSpan(float value, float maximum);
    // "r,g,b,a"; a part that is no number reads 0.
    static QColor colourOf(const QString& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QRectF square(const QPointF& centre, qreal halfSize);

    QString m_value;
    QString m_colour;
    float m_maximum = 100;
    qreal m_radius = 0;
    qreal m_backRadius = 0;
    qreal m_pieRadius = 0;
    qreal m_innerRadius = 0;
    QPointF m_centre;
    QRectF m_pieRect;
};

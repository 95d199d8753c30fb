/*
 * Paints one bar per day from a list of due counts. refresh() takes the schedule from the book,
 * hides the widget if there is none, and otherwise passes today's date and the counts to
 * setCounts(), which stores them, renews the tooltip and the accessible description and asks for a
 * repaint. paintEvent() works from the stored values alone, so refresh() has to run again before a
 * changed schedule shows.
 */
#include "DueForecastChart.h"

#include "ReviewBook.h"
#include "ReviewSchedule.h"

#include <QPainter>
#include <QStringList>

namespace {

const QColor kTitleColor(107, 107, 107, 255);
const int kGridSteps = 5;

QColor parseColour(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Missing red, green or blue parts become 0 but a missing alpha becomes 255, so "10,20,30" is
    // opaque. Values are clamped: 300 gives 255.
    auto part = [&parts](int i, int missing) {
        return i < parts.size() ? qBound(0, parts.at(i).trimmed().toInt(), 255) : missing;
    };
    return QColor(part(0, 0), part(1, 0), part(2, 0), part(3, 255));
}

} // namespace

DueForecastChart::DueForecastChart(ReviewBook& book, QWidget* parent)
    : QWidget(parent)
    , m_book(book)
{
    setObjectName(QStringLiteral("DueForecastChart"));
    setMinimumHeight(150);
    setMaximumHeight(170);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("未来30天复习到期题数"));
}

void DueForecastChart::setAxisColor(const QString& colour)
{
    m_axisColor = colour;
    update();
}

void DueForecastChart::refresh()
{
    const std::shared_ptr<ReviewSchedule> schedule = m_book.schedule();
    if (!schedule) {
        hide();
        return;
    }
    // One date serves both as the start of the counts and as the first label, so the two cannot
    // disagree if midnight passes in between.
    const QDate today = ReviewBook::today();
    setCounts(today, schedule->dueCounts(today, kDays));
    show();
}

void DueForecastChart::setCounts(const QDate& from, const QVector<int>& counts)
{
    m_from = from;
    m_counts = counts;
    setToolTip(title());
    setAccessibleDescription(title());
    update();
}

QString DueForecastChart::title() const
{
    int total = 0;
    for (int count : m_counts)
        total += count;
    return QStringLiteral("未来%1天复习到期题数:%2").arg(kDays).arg(total);
}

int DueForecastChart::scaleMaximum(const QVector<int>& counts)
{
    // Starting from 0 gives an empty or all-zero list the smallest scale, 5.
    int largest = 0;
    for (int count : counts)
        largest = qMax(largest, count);
    // 5, 10, 20, 25, 50, 100, 200, 250, 500, ...: each a multiple of five.
    static const int steps[] = {5, 10, 20, 25};
    // For a largest count of 37 the steps 5 to 25 are too small at base 1 and 10 to 25 are not
    // reached at base 10, as 5 * 10 = 50 already fits. The grid lines then read 10, 20, 30, 40 and
    // 50.
    for (qint64 base = 1; base <= 100000000; base *= 10) {
        for (int step : steps) {
            if (step * base >= largest)
                return int(step * base);
        }
    }
    return largest;
}

QString DueForecastChart::dayLabel(const QDate& from, int index)
{
    // Every fifth bar gets a label, so 30 bars have six. From 16 December, index 5 gives "12/21"
    // and index 20 gives "1/5".
    if (!from.isValid() || index < 0 || index % 5 != 0)
        return QString();
    const QDate day = from.addDays(index);
    return QStringLiteral("%1/%2").arg(day.month()).arg(day.day());
}

void DueForecastChart::paintEvent(QPaintEvent*)
{
    const QColor axis = parseColour(m_axisColor);
    QColor bar = axis;
    // The bars take the axis colour with a fixed alpha, so the alpha of the skin colour affects
    // only the axis, the grid and the labels.
    bar.setAlpha(170);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetrics metrics = painter.fontMetrics();
    const int t = metrics.ascent() + metrics.descent();

    // The title in the counters' look above the chart.
    QFont titleFont = painter.font();
    titleFont.setFamily(QStringLiteral("微软雅黑"));
    titleFont.setPointSize(12);
    // The title's font and pen must not reach the labels below, which are measured with the
    // metrics of the original font.
    painter.save();
    painter.setFont(titleFont);
    painter.setPen(kTitleColor);
    const QFontMetrics titleMetrics(titleFont);
    painter.drawText(QPointF(8, titleMetrics.ascent() + 2), title());
    painter.restore();
    const int top = titleMetrics.height() + 12;

    const int scale = scaleMaximum(m_counts);
    // The scale itself is the widest label, so it sets the left margin; the extra 12 leaves room
    // for the tick and the gap before it.
    const int left = metrics.horizontalAdvance(QString::number(scale)) + 12;
    const double X = width() - left - 20;
    const double bottom = height() - t - 6;
    const double Y = bottom - top;
    // A widget too small for a plot shows just the title; the sizes below would otherwise be zero
    // or negative.
    if (X <= 0 || Y <= 0)
        return;

    painter.setPen(QPen(axis, 1, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.drawLine(QPointF(left, bottom), QPointF(left, top));
    for (int k = 1; k <= kGridSteps; ++k) {
        const double y = bottom - k * Y / kGridSteps;
        painter.drawLine(QPointF(left - 4, y), QPointF(left + X, y));
        const QString label = QString::number(k * scale / kGridSteps);
        painter.drawText(QPointF(left - 6 - metrics.horizontalAdvance(label), y + metrics.ascent() - t / 2.0), label);
    }
    painter.drawLine(QPointF(left, bottom), QPointF(left + X, bottom));

    const double slot = X / kDays;
    for (int i = 0; i < kDays; ++i) {
        const double x = left + i * slot;
        const QString label = dayLabel(m_from, i);
        if (!label.isEmpty()) {
            painter.setPen(QPen(axis, 0.5));
            painter.drawLine(QPointF(x + slot / 2, bottom), QPointF(x + slot / 2, bottom + 4));
            painter.drawText(QPointF(x + slot / 2 - metrics.horizontalAdvance(label) / 2.0, bottom + t), label);
        }
        // A list shorter than 30 days counts as 0 for the rest, and entries beyond day 30 are not
        // drawn.
        const int count = i < m_counts.size() ? m_counts.at(i) : 0;
        if (count <= 0 || scale <= 0)
            continue;
        // With Y = 100 and a scale of 50, a count of 10 is 20 pixels high. The bar fills 70% of
        // its slot, with 15% free on each side.
        const double h = Y * count / scale;
        painter.setPen(Qt::NoPen);
        painter.setBrush(bar);
        painter.drawRect(QRectF(x + slot * 0.15, bottom - h, slot * 0.7, h));
    }
}

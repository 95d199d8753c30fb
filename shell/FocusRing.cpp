#include "FocusRing.h"

#include "SkinColor.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <QVariant>

#include <cmath>

namespace {

FocusRing* g_ring = nullptr;
const char* const kColourProperty = "focusRingColour";
// Wide enough to be seen beside a control of about the ring's colour.
const int kRingWidth = 3;
// While the colours under the ring are read, the ring draws nothing.
bool g_sampling = false;

double luminance(const QColor& colour)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

class Frame : public QWidget
{
public:
    Frame(QWidget* parent, const QColor* colour)
        : QWidget(parent)
        , m_colour(colour)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("focusRing"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (g_sampling)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(*m_colour, kRingWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal half = kRingWidth / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 3, 3);
    }

private:
    const QColor* m_colour;
};

// Widgets that show their own text cursor or selection need no frame.
bool wantsRing(const QWidget* widget)
{
    return widget && !widget->isWindow() && widget->parentWidget() && widget->focusPolicy() != Qt::NoFocus;
}

} // namespace

double FocusRing::contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor FocusRing::visibleOn(const QColor& wanted, const QColor& under)
{
    // The skin's colour where it shows; else white or near black, whichever
    // stands out more (a skin-coloured button, the skin-coloured sidebar).
    if (!under.isValid() || contrast(wanted, under) >= 3.0)
        return wanted;
    const QColor light(Qt::white);
    const QColor dark(34, 34, 34);
    return contrast(light, under) >= contrast(dark, under) ? light : dark;
}

QColor FocusRing::colourUnder(const QWidget* parent, const QRect& ring)
{
    if (!parent || ring.width() <= 2 * kRingWidth || ring.height() <= 2 * kRingWidth)
        return QColor();
    // The four strips the ring covers, drawn as they are without the ring.
    const QRect strips[] = {QRect(ring.left(), ring.top(), ring.width(), kRingWidth),
                            QRect(ring.left(), ring.bottom() - kRingWidth + 1, ring.width(), kRingWidth),
                            QRect(ring.left(), ring.top() + kRingWidth, kRingWidth, ring.height() - 2 * kRingWidth),
                            QRect(ring.right() - kRingWidth + 1, ring.top() + kRingWidth, kRingWidth,
                                  ring.height() - 2 * kRingWidth)};
    double red = 0;
    double green = 0;
    double blue = 0;
    double weight = 0;
    g_sampling = true;
    // Grabbed from the window: a parent without a background of its own
    // (the sidebar's buttons over the skin's picture) grabs as transparent,
    // which would read as black.
    QWidget* window = const_cast<QWidget*>(parent)->window();
    const QPoint offset = parent->mapTo(window, QPoint(0, 0));
    for (const QRect& strip : strips) {
        const QImage image = window->grab(strip.translated(offset)).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.redF() * c.alphaF();
                green += c.greenF() * c.alphaF();
                blue += c.blueF() * c.alphaF();
                weight += c.alphaF();
            }
        }
    }
    g_sampling = false;
    if (weight <= 0)
        return QColor();
    return QColor::fromRgbF(red / weight, green / weight, blue / weight);
}

FocusRing::FocusRing(QObject* parent)
    : QObject(parent)
    , m_colour(41, 157, 216)
{
}

void FocusRing::install(const QString& skinColour)
{
    if (!qApp)
        return;
    if (!g_ring) {
        g_ring = new FocusRing(qApp);
        connect(qApp, &QApplication::focusChanged, g_ring, [](QWidget*, QWidget* now) { g_ring->follow(now); });
        connect(g_ring, &QObject::destroyed, [] { g_ring = nullptr; });
    }
    if (SkinColor::isValid(skinColour)) {
        const QStringList parts = skinColour.split(QLatin1Char(','));
        // Opaque whatever the skin's alpha: the frame must be seen.
        g_ring->m_colour = QColor(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
        g_ring->follow(g_ring->m_target);
    }
    if (g_ring->m_frame)
        g_ring->m_frame->update();
}

FocusRing* FocusRing::instance()
{
    return g_ring;
}

QWidget* FocusRing::frame() const
{
    return m_frame;
}

QWidget* FocusRing::target() const
{
    return m_target;
}

void FocusRing::follow(QWidget* focus)
{
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = wantsRing(focus) ? focus : nullptr;
    if (!m_target) {
        if (m_frame)
            m_frame->hide();
        return;
    }
    m_target->installEventFilter(this);
    // A part painted in the skin's own colour (the sidebar) asks for
    // another colour, or the frame would not be seen there.
    m_wanted = m_colour;
    for (const QWidget* w = m_target; w; w = w->parentWidget()) {
        const QVariant own = w->property(kColourProperty);
        if (own.isValid()) {
            m_wanted = own.value<QColor>();
            break;
        }
    }
    m_shown = m_wanted;
    // What lies under the ring is read once it is placed.
    m_sampleDue = true;
    QWidget* parent = m_target->parentWidget();
    if (!m_frame)
        m_frame = new Frame(parent, &m_shown);
    else if (m_frame->parentWidget() != parent)
        m_frame->setParent(parent);
    place();
}

void FocusRing::place()
{
    if (!m_target || !m_frame)
        return;
    if (!m_target->isVisible()) {
        m_frame->hide();
        return;
    }
    // Kept inside the parent: a control as wide as its parent (a question
    // of the practice page) shows the frame on its own edges.
    QRect place = m_target->geometry().adjusted(-kRingWidth, -kRingWidth, kRingWidth, kRingWidth);
    QWidget* parent = m_frame->parentWidget();
    if (parent)
        place &= parent->rect();
    if (m_sampleDue) {
        m_sampleDue = false;
        m_shown = visibleOn(m_wanted, colourUnder(parent, place));
    }
    m_frame->setGeometry(place);
    m_frame->update();
    m_frame->show();
    m_frame->raise();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Resize:
            m_sampleDue = true;
            place();
            break;
        case QEvent::Move:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    return false;
}

#include "FocusRing.h"

#include "SkinColor.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <QVariant>

namespace {

FocusRing* g_ring = nullptr;
const char* const kColourProperty = "focusRingColour";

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
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(*m_colour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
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
    m_shown = m_colour;
    for (const QWidget* w = m_target; w; w = w->parentWidget()) {
        const QVariant own = w->property(kColourProperty);
        if (own.isValid()) {
            m_shown = own.value<QColor>();
            break;
        }
    }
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
    QRect place = m_target->geometry().adjusted(-2, -2, 2, 2);
    if (QWidget* parent = m_frame->parentWidget())
        place &= parent->rect();
    m_frame->setGeometry(place);
    m_frame->update();
    m_frame->show();
    m_frame->raise();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    return false;
}

/*
 * Lends a widget's accessible description to a status text and takes it back later. tell picks the
 * carrier, keeps the widget's own description in a property and sends the change; the single
 * Restorer remembers the carrier and puts the old description back when the focus goes to another
 * widget or another carrier is chosen.
 */
#include "StatusAnnouncer.h"

#include "AccessibleNames.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

const char* const kOwnDescription = "kestrovaOwnDescription";
const char* const kTold = "kestrovaToldStatus";

// The widget that carries a told text gets its own description back once
// the focus leaves it.
class Restorer : public QObject
{
public:
    explicit Restorer(QObject* parent)
        : QObject(parent)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (m_carrier && now != m_carrier)
                restore();
        });
    }

    void carry(QWidget* widget)
    {
        if (m_carrier && m_carrier != widget)
            restore();
        m_carrier = widget;
    }

private:
    void restore()
    {
        QWidget* widget = m_carrier;
        m_carrier = nullptr;
        // No told text means the description is already the widget's own, or the widget is gone.
        if (!widget || widget->property(kTold).toString().isEmpty())
            return;
        widget->setAccessibleDescription(widget->property(kOwnDescription).toString());
        widget->setProperty(kTold, QVariant());
        widget->setProperty(kOwnDescription, QVariant());
    }

    QPointer<QWidget> m_carrier;
};

Restorer* restorer()
{
    // The application owns the object; the QPointer turns null when it is destroyed, so no
    // dangling pointer is handed out.
    static QPointer<Restorer> one;
    if (!one && qApp)
        one = new Restorer(qApp);
    return one;
}

} // namespace

void StatusAnnouncer::tell(QWidget* source, const QString& text)
{
    const QString plain = AccessibleNames::plain(text);
    if (!source || plain.isEmpty())
        return;
    QWidget* focus = QApplication::focusWidget();
    QWidget* carrier = focus && focus->window() == source->window() ? focus : source;
    Restorer* keeper = restorer();
    if (!keeper)
        return;
    keeper->carry(carrier);
    // Saved for the first text only: a second one told on the same carrier would otherwise store
    // the first as the widget's own description.
    if (carrier->property(kTold).toString().isEmpty())
        carrier->setProperty(kOwnDescription, carrier->accessibleDescription());
    carrier->setProperty(kTold, plain);
    // The same text told again leaves the description alone but is still announced.
    if (carrier->accessibleDescription() != plain)
        carrier->setAccessibleDescription(plain);
    AccessibleNames::announce(carrier, QAccessible::DescriptionChanged);
}

QString StatusAnnouncer::toldOn(const QWidget* widget)
{
    return widget ? widget->property(kTold).toString() : QString();
}

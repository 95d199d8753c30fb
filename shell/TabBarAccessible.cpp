/*
 * Supplies the accessible objects for a QTabBar and its tabs. After install has registered the
 * factory, Qt gets a TabBarAccessible for such a bar; its child method makes a TabAccessible when
 * an index is first asked for, registers it and keeps the id in m_tabs. A tab object holds just
 * the bar and an index and reads text, place and state from the bar at each call, so a change in
 * the bar needs no update here.
 */
#include "TabBarAccessible.h"

#include "AccessibleNames.h"

#include <QPointer>
#include <QTabBar>

namespace {

// One tab of the bar.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TabAccessible(QTabBar* bar, int index)
        : m_bar(bar)
        , m_index(index)
    {
    }

    // The index names a place, not a certain tab: after tabs are inserted, moved or removed, the
    // object speaks for whichever tab now stands there, and is invalid once the bar is gone or too
    // short.
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_bar.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        if (t == QAccessible::Name)
            return AccessibleNames::plain(m_bar->tabText(m_index));
        if (t == QAccessible::Description)
            return AccessibleNames::plain(m_bar->tabToolTip(m_index));
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid() || !m_bar->isVisible())
            return QRect();
        // tabRect is in the bar's coordinates, while accessibility clients expect screen ones.
        const QRect tab = m_bar->tabRect(m_index);
        return QRect(m_bar->mapToGlobal(tab.topLeft()), tab.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = m_bar->focusPolicy() != Qt::NoFocus;
        s.selectable = true;
        s.selected = m_bar->currentIndex() == m_index;
        s.focused = s.selected && m_bar->hasFocus();
        s.disabled = !m_bar->isTabEnabled(m_index);
        s.invisible = !m_bar->isVisible() || !m_bar->isTabVisible(m_index);
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Without this cast a reader would not find the press action offered below.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // The bar may have changed since the reader asked for the tab, so a press on a vanished or
        // disabled one does nothing.
        if (name == pressAction() && isValid() && m_bar->isTabEnabled(m_index))
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int index() const { return m_index; }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

} // namespace

void TabBarAccessible::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&TabBarAccessible::factory);
}

TabBarAccessible::TabBarAccessible(QTabBar* bar)
    : QAccessibleWidget(bar, QAccessible::PageTabList)
{
}

TabBarAccessible::~TabBarAccessible()
{
    // Qt's accessibility cache holds the registered tabs, not this object; left undeleted, they
    // would outlive the bar's interface.
    for (QAccessible::Id id : qAsConst(m_tabs))
        QAccessible::deleteAccessibleInterface(id);
}

QTabBar* TabBarAccessible::bar() const
{
    return static_cast<QTabBar*>(widget());
}

QString TabBarAccessible::text(QAccessible::Text t) const
{
    // Without a name of its own, read as its current tab, as Qt reads it.
    QString own = QAccessibleWidget::text(t);
    // The current index is -1 in a bar without tabs, and the name then stays empty.
    if (t == QAccessible::Name && own.isEmpty() && bar() && bar()->currentIndex() >= 0)
        own = AccessibleNames::plain(bar()->tabText(bar()->currentIndex()));
    return own;
}

int TabBarAccessible::childCount() const
{
    return bar() ? bar()->count() : 0;
}

QAccessibleInterface* TabBarAccessible::child(int index) const
{
    // Tested against the present count before the lookup, as m_tabs may still hold an id for an
    // index the bar no longer has.
    if (!bar() || index < 0 || index >= bar()->count())
        return nullptr;
    const auto it = m_tabs.constFind(index);
    if (it != m_tabs.constEnd()) {
        // An id whose interface has been deleted gives null here; a new tab is then made and its
        // id replaces the old one under the same index.
        if (QAccessibleInterface* tab = QAccessible::accessibleInterface(*it))
            return tab;
    }
    auto* tab = new TabAccessible(bar(), index);
    m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
}

int TabBarAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Compares pointers, which works because child returns the same object for an index while it
    // lives; a tab never handed out is not found and gives -1.
    for (auto it = m_tabs.constBegin(); it != m_tabs.constEnd(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    }
    return -1;
}

QAccessibleInterface* TabBarAccessible::factory(const QString& className, QObject* object)
{
    // Null leaves the object to the other factories and Qt's own.
    if (className != QLatin1String("QTabBar") || !object || !object->isWidgetType())
        return nullptr;
    return new TabBarAccessible(static_cast<QTabBar*>(object));
}

#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QTabBar;

// Qt 5 reads a tab bar's current tab as focused whether or not the bar holds
// the focus: 温故知新's "温故已做题" read as focused beside the question in
// focus. Here a tab reads as focused only while its bar holds the focus; it
// is selected while it is the current one.
class TabBarAccessible : public QAccessibleWidget
{
public:
    // Once per program, before the tab bars are first read.
    static void install();

    explicit TabBarAccessible(QTabBar* bar);
    ~TabBarAccessible() override;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    static QAccessibleInterface* factory(const QString& className, QObject* object);
    QTabBar* bar() const;

    mutable QHash<int, QAccessible::Id> m_tabs;
};

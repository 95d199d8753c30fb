/*
 * Attaches shortcut descriptions to widgets as a dynamic property and finds those that apply to a
 * given widget.
 */
#include "KeyHelp.h"

#include <QVariant>
#include <QWidget>

namespace {

const char* const kProperty = "kestrovaKeys";

} // namespace

void KeyHelp::setKeys(QWidget* widget, const QStringList& lines)
{
    if (widget)
        widget->setProperty(kProperty, lines);
}

QStringList KeyHelp::keysOf(const QWidget* widget)
{
    // The nearest widget with keys wins, so a page's list covers its children. An empty list also
    // counts as set and ends the search.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant keys = w->property(kProperty);
        if (keys.isValid())
            return keys.toStringList();
    }
    return {};
}

// The tab separates key from meaning, so neither text should contain one.
QString KeyHelp::line(const QString& key, const QString& meaning)
{
    return key + QLatin1Char('\t') + meaning;
}

// These lines only describe the shortcuts; changing one here rebinds nothing.
QStringList KeyHelp::globalKeys()
{
    return {line(QStringLiteral("Ctrl+F"), QStringLiteral("打开搜索页，光标在搜索框")),
            line(QStringLiteral("Alt+1 … Alt+9"), QStringLiteral("侧边栏自上而下第 1 到第 9 个页面")),
            line(QStringLiteral("Alt+0 / Alt+Q / Alt+R"), QStringLiteral("温故知新 / 快速背题 / 学习报告")),
            line(QStringLiteral("Alt+M"), QStringLiteral("更多功能（↑ / ↓ 选择，Enter 打开）")),
            line(QStringLiteral("Enter / Space"), QStringLiteral("按下焦点所在的按钮")),
            line(QStringLiteral("F1"), QStringLiteral("本窗口：列出当前页面的快捷键")),
            line(QStringLiteral("Esc"), QStringLiteral("关闭最前面的对话框")),
            line(QStringLiteral("Tab / Shift+Tab"),
                 QStringLiteral("焦点移到下一个 / 上一个控件（标题栏按钮、侧边栏各项也可到达）"))};
}

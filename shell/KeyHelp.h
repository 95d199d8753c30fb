#pragma once

#include <QStringList>

class QWidget;

// The keys a page or window answers, kept on the widget so that the "快捷键"
// window lists those of whatever is in view. A line is "key\tmeaning".
class KeyHelp
{
public:
    static void setKeys(QWidget* widget, const QStringList& lines);
    // The lines of `widget` or of its nearest ancestor that has some.
    static QStringList keysOf(const QWidget* widget);
    // The keys that work on every page of the main window.
    static QStringList globalKeys();
    static QString line(const QString& key, const QString& meaning);
};

#pragma once

#include <QAccessible>
#include <QString>

class QLabel;
class QTableWidget;
class QWidget;

// Chinese names for screen readers. Buttons with a text are read by their
// text; the image buttons, boxes and tables that have none are named
// in their own forms or by the code that makes them; what has none is
// named before it is first shown from its tool tip or placeholder.
class AccessibleNames
{
public:
    // Once per program: names every widget polished from then on, and lets
    // the text buttons of dialogs take the focus.
    static void install();
    // The name the table or the widget's hints give; empty when none.
    static QString nameFor(const QWidget* widget);
    // Names `widget` when it has no name of its own.
    static void nameIfMissing(QWidget* widget);
    static void reachByKeys(QWidget* widget);

    // Tells a screen reader that `widget` changed (a new question in view,
    // an answer judged).
    static void announce(QWidget* widget, QAccessible::Event type);
    // Rich text as a screen reader should read it.
    static QString plain(const QString& text);
    // Shows `html` in `label`; a picture in it is read by its name, where Qt
    // would read a rich label's picture as U+FFFC.
    static void setRichText(QLabel* label, const QString& html);
    // An option row: "选项 A：text", and what it shows once judged (3 right,
    // 2 wrong, as the row marks them).
    static QString optionName(const QString& letter, const QString& text);
    static QString optionState(bool checked, int mark, bool shown);

    // The table cell that `cellWidget` is drawn over takes the widget's
    // name and description (its shown texts when it has no name); nothing
    // happens while the widget is not a table's cell widget.
    static void nameCell(QWidget* cellWidget);
    static void nameCell(QTableWidget* table, int row, int column, const QString& name,
                         const QString& description = QString());
    // The texts a widget's labels and buttons show, plain, in order.
    static QString shownText(const QWidget* widget);
};

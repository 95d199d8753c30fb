#include "AccessibleNames.h"

#include "CurrentCellFocus.h"
#include "QuestionTextRendering.h"
#include "TabBarAccessible.h"
#include "ViewportAccessible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWidget>

namespace {

bool isProgressBar(const QWidget* widget)
{
    return qobject_cast<const QProgressBar*>(widget) || widget->inherits("CRoundProcessBar");
}

bool needsName(const QWidget* widget)
{
    if (!widget->accessibleName().isEmpty())
        return false;
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().trimmed().isEmpty();
    return widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractItemView*>(widget)
           || isProgressBar(widget) || qobject_cast<const QScrollBar*>(widget);
}

// A button text padded with blanks for looks is read without them.
void trimButtonName(QWidget* widget)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || !button->accessibleName().isEmpty())
        return;
    const QString text = button->text();
    const QString plain = AccessibleNames::plain(text);
    if (!plain.isEmpty() && plain != text)
        button->setAccessibleName(plain);
}

// A caption padded with blanks ("已做题正确率:  ") is read without them.
void trimLabelName(QWidget* widget)
{
    auto* label = qobject_cast<QLabel*>(widget);
    if (!label || !label->accessibleName().isEmpty())
        return;
    const QString text = label->text();
    if (text.isEmpty() || text == text.trimmed())
        return;
    const QString plain = AccessibleNames::plain(text);
    if (!plain.isEmpty())
        label->setAccessibleName(plain);
}

// Qt reads a widget's tool tip as its description; a rich-text tip would
// be read out as markup. The plain text it shows is kept as the description,
// marked so that a later tip replaces it.
const char* const kDescriptionFromTip = "kestrovaDescriptionFromTip";
// The tip a reader may have read as the description, from the first show on.
const char* const kToldTip = "kestrovaToldTip";

void describeFromToolTip(QWidget* widget)
{
    const QString tip = widget->toolTip();
    const QString mine = widget->property(kDescriptionFromTip).toString();
    if (!widget->accessibleDescription().isEmpty() && widget->accessibleDescription() != mine)
        return;
    const QString plain = tip.isEmpty() ? QString() : AccessibleNames::plain(tip);
    if (plain == tip && mine.isEmpty())
        return;
    widget->setProperty(kDescriptionFromTip, plain);
    widget->setAccessibleDescription(plain);
}

class Namer : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            AccessibleNames::nameIfMissing(widget);
            trimButtonName(widget);
            trimLabelName(widget);
            describeFromToolTip(widget);
            widget->setProperty(kToldTip, widget->toolTip());
            AccessibleNames::reachByKeys(widget);
        } else if (event->type() == QEvent::ToolTipChange && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            describeFromToolTip(widget);
            // Read as the description, which a reader keeps until it is
            // told of a change (开始今日复习's "今天没有到期的复习题" once a
            // question is due). A tip set before the widget was first
            // shown, or set again the same, changes nothing it was told.
            const QVariant before = widget->property(kToldTip);
            if (!before.isValid())
                return false;
            widget->setProperty(kToldTip, widget->toolTip());
            if (before.toString() != widget->toolTip() && widget->accessibleDescription().isEmpty())
                AccessibleNames::announce(widget, QAccessible::DescriptionChanged);
        }
        return false;
    }
};

} // namespace

void AccessibleNames::install()
{
    static Namer* namer = nullptr;
    if (namer || !qApp)
        return;
    namer = new Namer(qApp);
    qApp->installEventFilter(namer);
    CurrentCellFocus::install();
    ViewportAccessible::install();
    TabBarAccessible::install();
}

QString AccessibleNames::nameFor(const QWidget* widget)
{
    if (!widget->toolTip().isEmpty())
        return plain(widget->toolTip());
    if (auto* bar = qobject_cast<const QScrollBar*>(widget))
        return bar->orientation() == Qt::Vertical ? QStringLiteral("垂直滚动条") : QStringLiteral("水平滚动条");
    // The box inside a combo box or an item view's editor is read as its owner.
    if (qobject_cast<const QLineEdit*>(widget) && widget->parentWidget()) {
        const QWidget* owner = widget->parentWidget();
        if (qobject_cast<const QComboBox*>(owner) || qobject_cast<const QAbstractSpinBox*>(owner))
            return owner->accessibleName().isEmpty() ? QStringLiteral("输入框") : owner->accessibleName();
        if (owner->objectName() == QLatin1String("qt_scrollarea_viewport"))
            return QStringLiteral("编辑");
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        if (!edit->placeholderText().isEmpty())
            return edit->placeholderText();
    }
    if (auto* edit = qobject_cast<const QTextEdit*>(widget)) {
        if (!edit->placeholderText().isEmpty())
            return edit->placeholderText();
    }
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) {
        if (!edit->placeholderText().isEmpty())
            return edit->placeholderText();
    }
    return QString();
}

void AccessibleNames::nameIfMissing(QWidget* widget)
{
    if (!widget || !needsName(widget))
        return;
    const QString name = nameFor(widget);
    if (!name.isEmpty())
        widget->setAccessibleName(name);
}

void AccessibleNames::reachByKeys(QWidget* widget)
{
    // Dialog buttons were kept out of the focus chain for looks only; the
    // focus frame now shows where the focus is.
    auto* button = qobject_cast<QPushButton*>(widget);
    if (button && button->focusPolicy() == Qt::NoFocus && !button->text().isEmpty()
        && qobject_cast<QDialog*>(button->window()))
        button->setFocusPolicy(Qt::StrongFocus);
}

void AccessibleNames::announce(QWidget* widget, QAccessible::Event type)
{
    if (!widget)
        return;
    QAccessibleEvent event(widget, type);
    QAccessible::updateAccessibility(&event);
}

QString AccessibleNames::plain(const QString& text)
{
    QString html = text;
    if (Qt::mightBeRichText(text)) {
        // Each picture is read by its caption (alt or title), else as
        // "题目图片 N".
        static const QRegularExpression picture(QStringLiteral("<img\\b[^>]*>"),
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression caption(QStringLiteral("\\b(?:alt|title)\\s*=\\s*\"([^\"]*)\""),
                                                QRegularExpression::CaseInsensitiveOption);
        int number = 0;
        QString named;
        int from = 0;
        QRegularExpressionMatchIterator it = picture.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            named += text.mid(from, match.capturedStart() - from);
            const QString own = caption.match(match.captured()).captured(1).trimmed();
            named += QStringLiteral(" %1 ").arg(own.isEmpty() ? QuestionTextRendering::pictureName(++number)
                                                              : own.toHtmlEscaped());
            from = match.capturedEnd();
        }
        html = named + text.mid(from);
    }
    QString result = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(html).toPlainText() : text;
    // A picture stands in the text as U+FFFC, which a reader spells out.
    result.remove(QChar::ObjectReplacementCharacter);
    return result.simplified();
}

void AccessibleNames::setRichText(QLabel* label, const QString& html)
{
    if (!label)
        return;
    label->setText(html);
    // A cell reused for a question without pictures is read from its text.
    static const QRegularExpression picture(QStringLiteral("<img\\b"), QRegularExpression::CaseInsensitiveOption);
    label->setAccessibleName(html.contains(picture) ? plain(html) : QString());
}

QString AccessibleNames::optionName(const QString& letter, const QString& text)
{
    return QStringLiteral("选项 %1：%2").arg(letter, plain(text));
}

QString AccessibleNames::optionState(bool checked, int mark, bool shown)
{
    QString state = checked ? QStringLiteral("已选") : QStringLiteral("未选");
    if (shown && mark == 3)
        state += checked ? QStringLiteral("，回答正确") : QStringLiteral("，正确答案");
    else if (shown && mark == 2)
        state += QStringLiteral("，回答错误");
    return state;
}

void AccessibleNames::nameCell(QWidget* cellWidget)
{
    // A screen reader walks a table by its cells and never reaches the
    // widgets drawn over them: the cell carries the widget's name and state.
    QWidget* viewport = cellWidget ? cellWidget->parentWidget() : nullptr;
    auto* table = viewport ? qobject_cast<QTableWidget*>(viewport->parentWidget()) : nullptr;
    if (!table || table->viewport() != viewport)
        return;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (table->cellWidget(row, column) != cellWidget)
                continue;
            QString name = cellWidget->accessibleName();
            if (name.isEmpty())
                name = shownText(cellWidget);
            nameCell(table, row, column, name, cellWidget->accessibleDescription());
            return;
        }
    }
}

void AccessibleNames::nameCell(QTableWidget* table, int row, int column, const QString& name,
                               const QString& description)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        if (name.isEmpty() && description.isEmpty())
            return;
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        table->setItem(row, column, item);
    }
    if (item->data(Qt::AccessibleTextRole).toString() != name)
        item->setData(Qt::AccessibleTextRole, name);
    if (item->data(Qt::AccessibleDescriptionRole).toString() != description)
        item->setData(Qt::AccessibleDescriptionRole, description);
}

QString AccessibleNames::shownText(const QWidget* widget)
{
    QStringList parts;
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    QList<const QWidget*> all{widget};
    for (const QWidget* child : children)
        all << child;
    for (const QWidget* w : all) {
        if (w != widget && w->isHidden())
            continue;
        QString text;
        if (auto* label = qobject_cast<const QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<const QAbstractButton*>(w))
            text = button->text();
        text = plain(text);
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QStringLiteral("，"));
}

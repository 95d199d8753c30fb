/*
 * Lays buttons out flush right and wraps them onto further lines when the width runs out.
 * replace() puts such a layout where a box row stood, by finding the row's parent box and moving
 * the widgets over. After that place() does the measuring and positioning: heightForWidth() runs
 * it without moving anything and setGeometry() runs it for real, so both agree on where lines
 * break. Items that report themselves empty, such as hidden buttons, take no room.
 */
#include "ButtonRowLayout.h"

#include <QBoxLayout>
#include <QWidget>

ButtonRowLayout::ButtonRowLayout(int spacing)
{
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

ButtonRowLayout::~ButtonRowLayout()
{
    // Frees the layout items only; the widgets they wrap belong to their parent widget.
    qDeleteAll(m_items);
}

QLayout* ButtonRowLayout::holding(QLayout* root, QWidget* widget)
{
    if (!root)
        return nullptr;
    if (root->indexOf(widget) >= 0)
        return root;
    for (int i = 0; i < root->count(); ++i) {
        if (QLayout* found = holding(root->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}

namespace {

QBoxLayout* parentBoxOf(QLayout* root, QLayout* child)
{
    if (!root)
        return nullptr;
    // Widget and spacer items have a null layout(), which ends the recursion. A row held by
    // something other than a box, such as a grid, gives null, and replace() then changes nothing.
    for (int i = 0; i < root->count(); ++i) {
        QLayout* inner = root->itemAt(i)->layout();
        if (inner == child)
            return qobject_cast<QBoxLayout*>(root);
        if (QBoxLayout* found = parentBoxOf(inner, child))
            return found;
    }
    return nullptr;
}

} // namespace

ButtonRowLayout* ButtonRowLayout::replace(QLayout* root, QBoxLayout* row)
{
    QBoxLayout* parent = parentBoxOf(root, row);
    if (!parent)
        return nullptr;
    const int at = parent->indexOf(row);
    auto* flow = new ButtonRowLayout(row->spacing() < 0 ? 6 : row->spacing());
    flow->setContentsMargins(row->contentsMargins());
    // Spacers only pushed the buttons to the right; the row does that itself.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (item->widget())
            flow->addWidget(item->widget());
        delete item;
    }
    // The row is taken out before it is deleted, so the parent keeps no dangling item. A layout is
    // its own item, so one delete is enough.
    parent->takeAt(at);
    delete row;
    parent->insertLayout(at, flow);
    return flow;
}

void ButtonRowLayout::addItem(QLayoutItem* item)
{
    m_items << item;
}

int ButtonRowLayout::count() const
{
    return m_items.size();
}

QLayoutItem* ButtonRowLayout::itemAt(int index) const
{
    // Null for an index out of range: Qt's layout code walks the items until it gets null.
    return m_items.value(index);
}

QLayoutItem* ButtonRowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations ButtonRowLayout::expandingDirections() const
{
    return {};
}

bool ButtonRowLayout::hasHeightForWidth() const
{
    // Makes the parent layout ask heightForWidth(), so the cell grows when the row wraps.
    return true;
}

int ButtonRowLayout::heightForWidth(int width) const
{
    return place(QRect(0, 0, width, 0), false);
}

QSize ButtonRowLayout::minimumSize() const
{
    // As narrow as its widest button: the rest wraps.
    QSize size;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize ButtonRowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // The hint is for one unwrapped line: three items 100 wide with spacing 6 ask for 312.
        width += hint.width() + (shown++ ? spacing() : 0);
        height = qMax(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void ButtonRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

int ButtonRowLayout::place(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = qMax(0, spacing());
    // Lines of items, filled left to right, each then set flush right.
    QList<QList<QLayoutItem*>> lines{{}};
    int lineWidth = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const int w = item->sizeHint().width();
        // With 300 available, a gap of 6 and four items 92 wide, the line grows 92, 190, 288; the
        // fourth would make 386 and starts a new line. The first item of a line is taken
        // unchecked, so one wider than the area still gets a line.
        if (!lines.last().isEmpty() && lineWidth + gap + w > area.width()) {
            lines.append(QList<QLayoutItem*>());
            lineWidth = 0;
        }
        lineWidth += (lines.last().isEmpty() ? 0 : gap) + w;
        lines.last() << item;
    }
    int y = area.top();
    for (const QList<QLayoutItem*>& line : qAsConst(lines)) {
        if (line.isEmpty())
            continue;
        int width = 0;
        int height = 0;
        for (QLayoutItem* item : line) {
            width += item->sizeHint().width();
            height = qMax(height, item->sizeHint().height());
        }
        width += gap * (line.size() - 1);
        // QRect::right() is the last column inside, hence the + 1. A line of 288 in an area of 300
        // starts 12 in; one too wide starts at the left edge and is cut to the area below.
        int x = area.right() + 1 - qMin(width, area.width());
        for (QLayoutItem* item : line) {
            const QSize hint = item->sizeHint();
            const int w = qMin(hint.width(), area.right() + 1 - x);
            if (apply)
                item->setGeometry(QRect(x, y + (height - hint.height()) / 2, w, hint.height()));
            x += w + gap;
        }
        y += height + gap;
    }
    const int used = y - area.top() - (y > area.top() ? gap : 0);
    const QMargins m = contentsMargins();
    return used + m.top() + m.bottom();
}

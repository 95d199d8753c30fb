#pragma once

#include <QLayout>
#include <QList>

class QBoxLayout;

// A question cell's row of action buttons, right-aligned, that wraps onto a
// further line when the cell is too narrow for all of them: a large font or
// a narrow page never cuts a button at the cell's edge.
class ButtonRowLayout : public QLayout
{
public:
    explicit ButtonRowLayout(int spacing);
    ~ButtonRowLayout() override;

    // Moves the widgets of `row` (a horizontal box inside the layout `root`)
    // into a ButtonRowLayout in its place. Returns the new layout, or null
    // when `row` is not found under `root`.
    static ButtonRowLayout* replace(QLayout* root, QBoxLayout* row);
    // The layout under `root` that holds `widget` directly.
    static QLayout* holding(QLayout* root, QWidget* widget);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the visible items out in `rect`, right-aligned; returns the
    // height used. Only measures when `apply` is false.
    int place(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
};

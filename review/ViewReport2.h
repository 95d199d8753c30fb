#pragma once

#include <QWidget>

namespace Ui {
class ViewReport2;
}

// Transparent veil over the report viewer's text: it keeps clicks off the
// text (no caret, no selection) and passes the wheel on to the viewer.
class ViewReport2 : public QWidget
{
    Q_OBJECT
public:
    explicit ViewReport2(QWidget* parent = nullptr);
    ~ViewReport2() override;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    Ui::ViewReport2* ui;
};

#pragma once

#include <QWidget>

namespace Ui {
class FontBk;
}

// Font-size popup of the practice page: "大", "中" and "小" send 14, 12
// and 10 points. It hides itself when the mouse leaves it.
class FontBk : public QWidget
{
    Q_OBJECT
public:
    explicit FontBk(QWidget* parent = nullptr);
    ~FontBk() override;

signals:
    void sendFontData(int size);

public slots:
    void receiveButtonSLot();

protected:
    void leaveEvent(QEvent* event) override;

private:
    Ui::FontBk* ui;
};

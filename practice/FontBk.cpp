/*
 * Turns a click on one of three buttons into a font size sent through sendFontData(), and closes
 * the popup once the mouse leaves it.
 */
#include "FontBk.h"

#include "WindowTranslucency.h"
#include "ui_FontBk.h"

FontBk::FontBk(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::FontBk)
{
    ui->setupUi(this);
    WindowTranslucency::apply(this);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    for (QPushButton* button : {ui->pushButton_1, ui->pushButton_2, ui->pushButton_3})
        connect(button, SIGNAL(clicked(bool)), this, SLOT(receiveButtonSLot()));
}

FontBk::~FontBk()
{
    delete ui;
}

void FontBk::receiveButtonSLot()
{
    // The three buttons share this slot, so sender() tells them apart; a direct call has no sender
    // and sends nothing.
    const QObject* button = sender();
    if (button == ui->pushButton_1)
        emit sendFontData(14);
    else if (button == ui->pushButton_2)
        emit sendFontData(12);
    else if (button == ui->pushButton_3)
        emit sendFontData(10);
}

void FontBk::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    close();
}

#include "MyMessageBox.h"

#include "FramelessDialogLook.h"
#include "SkinColor.h"
#include "ui_MyMessageBox.h"

MyMessageBox::MyMessageBox(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::MyMessageBox)
    , m_drag(this)
{
    ui->setupUi(this);
    FramelessDialogLook::apply(this);
    ui->label_message->setWordWrap(true);
    // Messages may carry text from a server or a bank: never rendered as HTML.
    ui->label_message->setTextFormat(Qt::PlainText);
}

MyMessageBox::~MyMessageBox()
{
    delete ui;
}

void MyMessageBox::setTitle(const QString& title)
{
    ui->label_title->setText(title);
}

void MyMessageBox::setMessage(const QString& message)
{
    ui->label_message->setText(message);
}

QString MyMessageBox::buttonStyleSheet(const QString& colour)
{
    return SkinColor::buttonStyleSheet(colour);
}

void MyMessageBox::setButtonColor(const QString& colour)
{
    m_buttonColor = colour;
    // A colour that is not four integers keeps the form's green button.
    if (!SkinColor::isValid(colour))
        return;
    ui->pushButton_save->setStyleSheet(buttonStyleSheet(colour));
}

void MyMessageBox::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(event);
}

void MyMessageBox::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release(event);
}

void MyMessageBox::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(event);
}

void MyMessageBox::on_pushButton_save_clicked()
{
    close();
}

void MyMessageBox::on_pushButton_exit_clicked()
{
    close();
}

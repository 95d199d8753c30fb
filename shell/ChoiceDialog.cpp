#include "ChoiceDialog.h"

#include "FramelessDialogLook.h"
#include "FramelessDrag.h"
#include "MessageFit.h"
#include "SafeAnswer.h"
#include "SkinColor.h"
#include "ui_ChoiceDialog.h"

#include <QLabel>
#include <QPushButton>

ChoiceDialog::ChoiceDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ChoiceDialog)
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    // One Tab from 取消 reaches 确定; the corner's 关闭 comes after.
    setTabOrder(ui->pushButton_save_2, ui->pushButton_save);
    setTabOrder(ui->pushButton_save, ui->pushButton_exit);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose);
    ui->label_message->setWordWrap(true);
    // Questions may name things from a server (levels, subjects): plain text.
    ui->label_message->setTextFormat(Qt::PlainText);
    SafeAnswer::startOn(ui->pushButton_save_2, {ui->pushButton_save});
}

ChoiceDialog::~ChoiceDialog()
{
    delete ui;
}

void ChoiceDialog::setTitle(const QString& title)
{
    ui->label_title->setText(title);
}

void ChoiceDialog::setMessage(const QString& message)
{
    ui->label_message->setTextFormat(Qt::PlainText);
    ui->label_message->setText(message);
    fitMessage();
}

void ChoiceDialog::fitMessage()
{
    // A question of several lines is shown whole: the label, the buttons
    // below it and the box grow with its lines, never below the form.
    QLabel* label = ui->label_message;
    if (m_messageHeight == 0)
        m_messageHeight = label->height();
    MessageFit::grow(label, m_messageHeight, {ui->pushButton_save, ui->pushButton_save_2}, this);
}

void ChoiceDialog::setRichMessage(const QString& html)
{
    ui->label_message->setTextFormat(Qt::RichText);
    ui->label_message->setText(html);
    fitMessage();
}

QString ChoiceDialog::buttonStyleSheet(const QString& colour)
{
    return SkinColor::buttonStyleSheet(colour);
}

void ChoiceDialog::setSkinColor(const QString& colour)
{
    // Empty, or not four integers: the buttons keep their current look.
    if (!SkinColor::isValid(colour))
        return;
    m_skinColor = colour;
    const QString sheet = buttonStyleSheet(colour);
    ui->pushButton_save->setStyleSheet(sheet);
    ui->pushButton_save_2->setStyleSheet(sheet);
}

void ChoiceDialog::on_pushButton_save_clicked()
{
    emit sendOk();
    close();
}

void ChoiceDialog::on_pushButton_save_2_clicked()
{
    close();
}

void ChoiceDialog::on_pushButton_exit_clicked()
{
    close();
}

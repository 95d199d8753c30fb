/*
 * Shows one message and closes on confirm. The label itself holds the message, so contentText
 * reads back what is displayed, and the signal value is stored apart from it.
 */
#include "QuestionTypeTipDialog5.h"

#include "FramelessDialogLook.h"
#include "ui_QuestionTypeTipDialog5.h"

QuestionTypeTipDialog5::QuestionTypeTipDialog5(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::QuestionTypeTipDialog5)
{
    ui->setupUi(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose, Qt::WindowSystemMenuHint);
    connect(ui->btn_confirm, &QPushButton::clicked, this, &QuestionTypeTipDialog5::clickConfirm);
}

QuestionTypeTipDialog5::~QuestionTypeTipDialog5()
{
    // Frees the struct of widget pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

void QuestionTypeTipDialog5::setContentText(const QString& text)
{
    ui->content->setText(text);
}

QString QuestionTypeTipDialog5::contentText() const
{
    return ui->content->text();
}

int QuestionTypeTipDialog5::signalValue() const
{
    return m_value;
}

void QuestionTypeTipDialog5::setSignalValue(int value)
{
    m_value = value;
}

void QuestionTypeTipDialog5::clickConfirm()
{
    close();
}

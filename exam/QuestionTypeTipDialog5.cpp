#include "QuestionTypeTipDialog5.h"

#include "ui_QuestionTypeTipDialog5.h"

QuestionTypeTipDialog5::QuestionTypeTipDialog5(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::QuestionTypeTipDialog5)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->btn_confirm, &QPushButton::clicked, this, &QuestionTypeTipDialog5::clickConfirm);
}

QuestionTypeTipDialog5::~QuestionTypeTipDialog5()
{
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

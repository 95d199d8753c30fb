#include "ReturnQuestionsDialog.h"

#include "FramelessDialogLook.h"
#include "FramelessDrag.h"
#include "SkinColor.h"
#include "ui_ReturnQuestionsDialog.h"

ReturnQuestionsDialog::ReturnQuestionsDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ReturnQuestionsDialog)
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose);
    // The chapter name comes from the bank. A long one wraps instead of
    // losing the line's first and last characters to the centring.
    ui->label_text->setTextFormat(Qt::PlainText);
    ui->label_text->setWordWrap(true);
}

ReturnQuestionsDialog::~ReturnQuestionsDialog()
{
    delete ui;
}

void ReturnQuestionsDialog::setText(const QString& text, int mode)
{
    ui->label_text->setText(text);
    m_mode = mode;
    if (mode == 1)
        ui->pushButton_next->setText(QStringLiteral("取消"));
}

QString ReturnQuestionsDialog::buttonStyleSheet(const QString& colour)
{
    return SkinColor::buttonStyleSheet(colour);
}

void ReturnQuestionsDialog::setSkinColor(const QString& colour)
{
    // Not four integers: the buttons keep the form's look.
    if (!SkinColor::isValid(colour))
        return;
    const QString sheet = buttonStyleSheet(colour);
    ui->pushButton_next->setStyleSheet(sheet);
    ui->pushButton_returnquestions->setStyleSheet(sheet);
}

void ReturnQuestionsDialog::on_pushButton_next_clicked()
{
    if (m_mode == 0 || m_mode == 2)
        emit sendReturnQuestions(0);
    close();
}

void ReturnQuestionsDialog::on_pushButton_returnquestions_clicked()
{
    emit sendReturnQuestions(1);
    close();
}

void ReturnQuestionsDialog::on_pushButton_exit_clicked()
{
    close();
}


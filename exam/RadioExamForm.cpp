/*
 * Reports the chosen paper kind, or a cancel, through sendRadioExam before closing.
 */
#include "RadioExamForm.h"

#include "ui_RadioExamForm.h"

RadioExamForm::RadioExamForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::RadioExamForm)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
}

RadioExamForm::~RadioExamForm()
{
    delete ui;
}

void RadioExamForm::on_pushButton_ok_clicked()
{
    // Kind 0 needs the first radio button checked; any other state gives 1.
    emit sendRadioExam(0, ui->radioButton_1->isChecked() ? 0 : 1);
    close();
}

void RadioExamForm::on_pushButton_cancel_clicked()
{
    emit sendRadioExam(1, 0);
    close();
}

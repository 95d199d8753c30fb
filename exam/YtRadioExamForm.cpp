/*
 * Asks for one of two levels and answers through a single signal, sent before the window closes.
 * OK with neither level checked sends nothing: the hint appears and the window stays open until a
 * level is picked or the choice is cancelled.
 */
#include "YtRadioExamForm.h"

#include "SkinColor.h"
#include "WindowTranslucency.h"
#include "ui_YtRadioExamForm.h"

YtRadioExamForm::YtRadioExamForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::YtRadioExamForm)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    WindowTranslucency::apply(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ui->label_pro->hide();
}

YtRadioExamForm::~YtRadioExamForm()
{
    delete ui;
}

void YtRadioExamForm::setButtonColor(const QString& colour)
{
    const QString sheet = SkinColor::buttonStyleSheet(colour);
    ui->pushButton_ok->setStyleSheet(sheet);
    ui->pushButton_cancel->setStyleSheet(sheet);
}

void YtRadioExamForm::on_pushButton_ok_clicked()
{
    if (ui->radioButton_1->isChecked()) {
        emit sendRadioExam(0, 1, ui->radioButton_1->text());
    } else if (ui->radioButton_2->isChecked()) {
        emit sendRadioExam(0, 2, ui->radioButton_2->text());
    } else {
        ui->label_pro->show();
        return;
    }
    // Reached only once an answer was sent. Closing also deletes the form, so a pointer kept
    // elsewhere must notice that.
    close();
}

void YtRadioExamForm::on_pushButton_cancel_clicked()
{
    emit sendRadioExam(1, 0, QString());
    close();
}

void YtRadioExamForm::on_radioButton_1_clicked()
{
    ui->label_pro->hide();
}

void YtRadioExamForm::on_radioButton_2_clicked()
{
    ui->label_pro->hide();
}

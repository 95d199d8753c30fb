/*
 * A small frameless dialog around one date field. It starts on the current day as StudyDays gives
 * it; the caller may then replace the date and tint the save button. Saving emits the date in the
 * field and closes, while the exit button closes without a signal.
 */
#include "SetExamTime.h"

#include "FramelessDialogLook.h"
#include "FramelessDrag.h"
#include "ShownTime.h"
#include "SkinColor.h"
#include "StudyDays.h"
#include "ui_SetExamTime.h"

SetExamTime::SetExamTime(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::SetExamTime)
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose);
    ui->dateEdit->setDisplayFormat(ShownTime::dateFormat());
    ui->dateEdit->setAccessibleName(QStringLiteral("考试日期"));
    ui->dateEdit->setDate(StudyDays::today());
}

SetExamTime::~SetExamTime()
{
    delete ui;
}

void SetExamTime::setDate(const QDate& date)
{
    ui->dateEdit->setDate(date);
}

QString SetExamTime::buttonStyleSheet(const QString& colour)
{
    return SkinColor::buttonStyleSheet(colour);
}

void SetExamTime::setSkinColor(const QString& colour)
{
    // Not four integers: the save button keeps the form's look.
    if (!SkinColor::isValid(colour))
        return;
    m_skinColor = colour;
    ui->pushButton_save->setStyleSheet(buttonStyleSheet(colour));
}

void SetExamTime::on_pushButton_save_clicked()
{
    // Emitted before close(), which starts the dialog's own deletion.
    emit sendDateTime(ui->dateEdit->date());
    close();
}

void SetExamTime::on_pushButton_exit_clicked()
{
    close();
}

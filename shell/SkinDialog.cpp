#include "SkinDialog.h"

#include "FramelessDialogLook.h"
#include "FramelessDrag.h"
#include "ui_SkinDialog.h"

SkinDialog::SkinDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::SkinDialog)
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose);
}

SkinDialog::~SkinDialog()
{
    delete ui;
}

void SkinDialog::leaveEvent(QEvent* event)
{
    QDialog::leaveEvent(event);
    close();
}

// The picture-set word and the colour travel together: the set named "blue"
// is green throughout and the one named "green" is blue.
void SkinDialog::on_pushButton_1_clicked()
{
    emit sendSkinDialogColor(QStringLiteral("blue"), QStringLiteral("81,153,2,255"));
}

void SkinDialog::on_pushButton_2_clicked()
{
    emit sendSkinDialogColor(QStringLiteral("green"), QStringLiteral("0,132,255,255"));
}

void SkinDialog::on_pushButton_3_clicked()
{
    emit sendSkinDialogColor(QStringLiteral("pink"), QStringLiteral("255,127,167,255"));
}

void SkinDialog::on_pushButton_4_clicked()
{
    emit sendSkinDialogColor(QStringLiteral("back"), QStringLiteral("87,87,87,255"));
}

void SkinDialog::on_pushButton_exit_clicked()
{
    close();
}

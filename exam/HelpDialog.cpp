/*
 * Fills the dialog from its generated form, shows the given description in a label and closes on
 * confirm.
 */
#include "HelpDialog.h"

#include "FramelessDialogLook.h"
#include "ui_HelpDialog.h"

HelpDialog::HelpDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::HelpDialog)
{
    ui->setupUi(this);
    FramelessDialogLook::apply(this);
}

HelpDialog::~HelpDialog()
{
    delete ui;
}

void HelpDialog::setTypeDescription(const QString& text)
{
    ui->label_text->setText(text);
}

void HelpDialog::on_btn_confirm_clicked()
{
    close();
}

/*
 * Puts the given text into the form's plain-text editor, where HTML tags stay visible as
 * characters.
 */
#include "ToHtmlDialog.h"

#include "ui_ToHtmlDialog.h"

ToHtmlDialog::ToHtmlDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ToHtmlDialog)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
}

ToHtmlDialog::~ToHtmlDialog()
{
    delete ui;
}

void ToHtmlDialog::setPlainText(const QString& text)
{
    ui->plainTextEdit->setPlainText(text);
}

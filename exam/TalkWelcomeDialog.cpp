#include "TalkWelcomeDialog.h"

#include "ui_TalkWelcomeDialog.h"

TalkWelcomeDialog::TalkWelcomeDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TalkWelcomeDialog)
{
    ui->setupUi(this);
    setModal(true);
    // Its caption is drawn in the panel's picture.
    ui->lineEdit->setAccessibleName(QStringLiteral("准考证号"));
    ui->lineEdit->clearFocus();
    setFocus();
}

TalkWelcomeDialog::~TalkWelcomeDialog()
{
    delete ui;
}

void TalkWelcomeDialog::closeEvent(QCloseEvent* event)
{
    // Closing only hides the screen; nothing is reported.
    Q_UNUSED(event)
}

void TalkWelcomeDialog::on_btn_login_clicked()
{
    close();
    emit sendTalkLogin();
}

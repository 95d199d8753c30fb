/*
 * Shows a frameless dialog whose verification button runs a one-second countdown in its own
 * caption. The first press makes the timer, each tick lowers the count and rewrites the caption,
 * and the exit and submit buttons both just close the window.
 */
#include "RetrievePasswordDialog.h"

#include "FramelessDialogLook.h"
#include "FramelessDrag.h"
#include "LoginWindowFrame.h"
#include "ui_RetrievePasswordDialog.h"

#include <QTimer>

RetrievePasswordDialog::RetrievePasswordDialog(QWidget* parent)
    : QDialog(parent),
      ui(new Ui::RetrievePasswordDialog)
{
    ui->setupUi(this);
    // Only the title bar moves the dialog.
    FramelessDrag::install(this, [this](const QPoint& pos) { return ui->widget_title->geometry().contains(pos); });
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose | FramelessDialogLook::SquarePanel,
                               Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
}

RetrievePasswordDialog::~RetrievePasswordDialog()
{
    // The timer has no parent, so it is deleted here; it is still null when the button was not
    // pressed.
    delete m_timer;
    delete ui;
}

int RetrievePasswordDialog::countdown() const
{
    return m_countdown;
}

void RetrievePasswordDialog::on_pushButton_RegisterPhoneNumber_clicked()
{
    if (!m_timer) {
        m_timer = new QTimer;
        connect(m_timer, &QTimer::timeout, this, &RetrievePasswordDialog::receiveRegisterTimer);
    }
    // A countdown that has run out starts again from the top.
    if (m_countdown < 0)
        m_countdown = 90;
    m_timer->start(1000);
}

void RetrievePasswordDialog::receiveRegisterTimer()
{
    // From 90 the first tick shows 89; 0 is still shown, and the tick to -1 stops the timer and
    // restores the plain caption.
    --m_countdown;
    if (m_countdown < 0) {
        m_timer->stop();
        ui->pushButton_RegisterPhoneNumber->setText(QStringLiteral("验证"));
    } else {
        ui->pushButton_RegisterPhoneNumber->setText(QStringLiteral("验证(%1)").arg(m_countdown));
    }
}

void RetrievePasswordDialog::on_pushButton_SubmitVerificationCode_clicked()
{
    close();
}

void RetrievePasswordDialog::on_pushButton_exit_clicked()
{
    close();
}

void RetrievePasswordDialog::paintEvent(QPaintEvent*)
{
    LoginWindowFrame::paint(this);
}

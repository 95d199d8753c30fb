#include "LoginDialog.h"

#include "FramelessDialogLook.h"
#include "LoginWindowFrame.h"
#include "RetrievePasswordDialog.h"
#include "ui_LoginDialog.h"

#include <QMouseEvent>

LoginDialog::LoginDialog(QWidget* parent, const QString& colour)
    : QDialog(parent),
      ui(new Ui::LoginDialog),
      m_drag(this)
{
    ui->setupUi(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::SquarePanel, Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    // The password never shows in the clear.
    ui->lineEdit_2->setEchoMode(QLineEdit::Password);
    if (!colour.isEmpty())
        ui->widget_title->setStyleSheet(QStringLiteral("background-color: rgba(%1);").arg(colour));
}

LoginDialog::~LoginDialog()
{
    delete ui;
}

RetrievePasswordDialog* LoginDialog::retrieveDialog() const
{
    return m_retrieve;
}

void LoginDialog::on_pushButton_ForgetPassword_clicked()
{
    m_retrieve = new RetrievePasswordDialog(nullptr);
    close();
    m_retrieve->show();
}

void LoginDialog::on_pushButton_Login_clicked()
{
    close();
}

void LoginDialog::on_pushButton_exit_clicked()
{
    close();
}

void LoginDialog::mousePressEvent(QMouseEvent* event)
{
    m_titlePress = ui->widget_title->geometry().contains(event->pos());
    if (m_titlePress)
        m_drag.press(event);
}

void LoginDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_titlePress)
        m_drag.release(event);
    m_titlePress = false;
}

void LoginDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_titlePress)
        m_drag.move(event);
}

void LoginDialog::paintEvent(QPaintEvent*)
{
    LoginWindowFrame::paint(this);
}

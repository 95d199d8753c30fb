#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

namespace Ui {
class LoginDialog;
}

class AccountLogin;

// The user-login window of the record server: phone number and password.
// A login that the server accepts keeps its token (AccountToken; "记住密码"
// keeps it across starts), emits loggedIn and accepts the window; a refusal
// or a network failure is shown in the window, which stays open. The exit
// button rejects it. The password is never kept.
class LoginDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LoginDialog(QWidget* parent = nullptr, const QString& colour = QString());
    ~LoginDialog() override;

    QString stateText() const;
    void setPhone(const QString& phone);

signals:
    void loggedIn();

public slots:
    void on_pushButton_ForgetPassword_clicked();
    void on_pushButton_Login_clicked();
    void on_pushButton_exit_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loginSucceeded(const QString& phone, const QByteArray& token);
    void loginFailed(const QString& text);
    void setWaiting(bool waiting);

    Ui::LoginDialog* ui;
    AccountLogin* m_login = nullptr;
    QString m_server;
};

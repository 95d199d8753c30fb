#pragma once

#include "FramelessDrag.h"

#include <QDialog>
#include <QPointer>
#include <QString>

namespace Ui {
class LoginDialog;
}

class RetrievePasswordDialog;

// The user-login window. It talks to no server: logging in only closes it,
// and the forgotten-password button opens the retrieval window.
class LoginDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LoginDialog(QWidget* parent = nullptr, const QString& colour = QString());
    ~LoginDialog() override;

    RetrievePasswordDialog* retrieveDialog() const;

public slots:
    void on_pushButton_ForgetPassword_clicked();
    void on_pushButton_Login_clicked();
    void on_pushButton_exit_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Ui::LoginDialog* ui;
    QPointer<RetrievePasswordDialog> m_retrieve;
    FramelessDrag m_drag;
    bool m_titlePress = false;
};

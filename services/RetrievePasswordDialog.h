#pragma once

#include <QDialog>

namespace Ui {
class RetrievePasswordDialog;
}

class QTimer;

// The password-retrieval window: a phone number and a verification code.
// It talks to no server; "验证" only counts down from 90 seconds.
class RetrievePasswordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RetrievePasswordDialog(QWidget* parent = nullptr);
    ~RetrievePasswordDialog() override;

    int countdown() const;

public slots:
    void on_pushButton_RegisterPhoneNumber_clicked();
    void receiveRegisterTimer();
    void on_pushButton_SubmitVerificationCode_clicked();
    void on_pushButton_exit_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui::RetrievePasswordDialog* ui;
    QTimer* m_timer = nullptr;
    int m_countdown = 90;
};

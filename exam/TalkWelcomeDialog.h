#pragma once

#include <QDialog>

namespace Ui {
class TalkWelcomeDialog;
}

// The exam hall's welcome screen of the dialogue exam: the login button
// leads on to the login screen. Closing only hides it; the page keeps it.
class TalkWelcomeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TalkWelcomeDialog(QWidget* parent = nullptr);
    ~TalkWelcomeDialog() override;

signals:
    void sendTalkLogin();

private slots:
    void on_btn_login_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::TalkWelcomeDialog* ui;
};

#pragma once

#include "RadioExamForm.h"

#include <QDialog>
#include <QPointer>

class SqliteClass;

namespace Ui {
class TalkLoginDialog;
}

// The exam hall's login screen of the dialogue exam: start the paper (after
// the professional-title choice for the editions that have one) or go back
// to the welcome screen. Closing only hides it; the page keeps it.
class TalkLoginDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TalkLoginDialog(SqliteClass& store, QWidget* parent = nullptr);
    ~TalkLoginDialog() override;

    RadioExamForm* titleChoice() const { return m_titleChoice; }

signals:
    void sendExam(int kind);
    void sendTalkWelcome();

public slots:
    void receiveRadioExam(int result, int kind);

private slots:
    void on_btn_beginmachine_clicked();
    void on_btn_relogin_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The candidate card, seat card and instructions are pictures: their
    // texts join the accessibility tree.
    void nameThePictures();

    SqliteClass& m_store;
    Ui::TalkLoginDialog* ui;
    QPointer<RadioExamForm> m_titleChoice;
};

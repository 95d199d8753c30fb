#pragma once

#include "PageMessageBox.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class SqliteClass;
class TalkLoginDialog;
class TalkWelcomeDialog;

namespace Ui {
class TalkWidget;
}

// The dialogue-exam page (page 6): its button leads through the imitated
// welcome and login screens of the exam hall to the exam room.
class TalkWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TalkWidget(SqliteClass& store, QWidget* parent = nullptr);
    ~TalkWidget() override;

    void setSkinColor(const QString& colour);

    TalkWelcomeDialog* welcomeScreen() const { return m_welcome; }
    TalkLoginDialog* loginScreen() const { return m_login; }
    QWidget* examWindow() const { return m_examWindow; }
    PageMessageBox& messages() { return m_messages; }

public slots:
    void receiveWelcome();
    void receiveTalkLogin();
    void receiveExam(int kind);

private slots:
    void on_btn_machine_clicked();

private:
    SqliteClass& m_store;
    Ui::TalkWidget* ui;
    TalkWelcomeDialog* m_welcome = nullptr;
    TalkLoginDialog* m_login = nullptr;
    QPointer<QWidget> m_examWindow;
    QString m_skinColor;
    PageMessageBox m_messages;
};

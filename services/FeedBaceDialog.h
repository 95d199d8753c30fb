#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class FeedBaceDialog;
}

class LoginBaseClass;
class MyMessageBox;
class SqliteClass;

// The feedback window (mode 0) and the question error report (mode 1,
// "题目纠错"). Sends through the web client; when the service cannot be
// reached the text is kept in the journal for a later run of the outbox.
// Deleted when closed; an outcome that arrives after closing is ignored.
class FeedBaceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FeedBaceDialog(SqliteClass& store, QWidget* parent = nullptr);
    ~FeedBaceDialog() override;

    // Stored as the phone number when the user has none.
    static const char* const kNoPhoneNumber;

    int mode() const;

public slots:
    void setFeedbackMode(int mode);
    // The question an error report is about; `kind` is sent as conType.
    void setQuestionInfo(int kind, int queId, const QString& queText);
    void setSkinColor(const QString& colour);

    void on_pushButton_clear_clicked();
    void on_pushButton_cancel_clicked();
    void on_pushButton_exit_clicked();
    void on_pushButton_submit_clicked();
    void receiveUserFinish(int status, QString msg, QString third);
    void receiveOFFLine();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showMessage(const QString& text, bool wait);

    SqliteClass& m_store;
    Ui::FeedBaceDialog* ui;
    QString m_skinColor;
    LoginBaseClass* m_client = nullptr;
    MyMessageBox* m_messageBox;
    QString m_submitTime;
    int m_mode = 0;
    QString m_content;
    int m_queId = 0;
    int m_kind = 0;
    QString m_queText;
    bool m_closed = false;
    bool m_waiting = false;
};

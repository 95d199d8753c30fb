#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class ChoiceDialog;
}

// The OK/Cancel question asked before an irreversible step. Only a
// confirmation is reported (sendOk); every other way out closes silently.
// Deletes itself when closed.
class ChoiceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ChoiceDialog(QWidget* parent = nullptr);
    ~ChoiceDialog() override;

    void setTitle(const QString& title);
    // Shown as plain text.
    void setMessage(const QString& message);
    // For the program's own markup only (a count in red): never outside
    // text unless escaped.
    void setRichMessage(const QString& html);
    void setSkinColor(const QString& colour);

    static QString buttonStyleSheet(const QString& colour);

signals:
    void sendOk();

protected:

private slots:
    void on_pushButton_save_clicked();
    void on_pushButton_save_2_clicked();
    void on_pushButton_exit_clicked();

private:
    void fitMessage();

    Ui::ChoiceDialog* ui;
    QString m_skinColor;
    int m_messageHeight = 0;
};

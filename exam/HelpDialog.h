#pragma once

#include <QDialog>

namespace Ui {
class HelpDialog;
}

// The exam room's key usage and the description of the question type now
// shown. Closing only hides it; the exam room replaces it on each request.
class HelpDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HelpDialog(QWidget* parent = nullptr);
    ~HelpDialog() override;

    void setTypeDescription(const QString& text);

private slots:
    void on_btn_confirm_clicked();

private:
    Ui::HelpDialog* ui;
};

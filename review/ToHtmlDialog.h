#pragma once

#include <QDialog>

namespace Ui {
class ToHtmlDialog;
}

// Shows a report's HTML source. Deletes itself when closed.
class ToHtmlDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ToHtmlDialog(QWidget* parent = nullptr);
    ~ToHtmlDialog() override;

    void setPlainText(const QString& text);

private:
    Ui::ToHtmlDialog* ui;
};

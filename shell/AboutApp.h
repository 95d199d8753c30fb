#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class AboutApp;
}

// The about box: edition logo, contact text and program version. Created
// once and refilled before every showing; closing only hides it.
class AboutApp : public QDialog
{
    Q_OBJECT
public:
    explicit AboutApp(QWidget* parent = nullptr);
    ~AboutApp() override;

    void setMessage(const QString& message);
    void setVersion(const QString& version);
    // Type 1 is the partner edition and always shows the partner's logo;
    // otherwise a non-empty path replaces the logo, an empty one keeps it.
    void setLogo(int logoType, const QString& path);

protected:

private slots:
    void on_pushButton_exit_clicked();

private:
    Ui::AboutApp* ui;
};

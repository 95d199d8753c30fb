#pragma once

#include <QDialog>
#include <QList>
#include <QRect>
#include <QString>

namespace Ui {
class MyMessageBox;
}

class QPushButton;

// The program's informational message box: title, message and an OK button
// in the skin colour. Closing only hides it, so one box can be shown again.
class MyMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit MyMessageBox(QWidget* parent = nullptr);
    ~MyMessageBox() override;

    void setTitle(const QString& title);
    void setMessage(const QString& message);
    void setButtonColor(const QString& colour);
    // A button beside OK that leaves the box open; the row is shared out.
    QPushButton* addButton(const QString& text);

    static QString buttonStyleSheet(const QString& colour);
    // A box of its own over `over` (null: wherever the window system puts
    // it), deleted when closed.
    static MyMessageBox* tell(QWidget* over, const QString& title, const QString& message, const QString& colour);

protected:

private slots:
    void on_pushButton_save_clicked();
    void on_pushButton_exit_clicked();

private:
    // The message's label grows with its lines, the buttons and the box
    // with it; never below the form's height.
    void fitMessage();

    Ui::MyMessageBox* ui;
    QString m_buttonColor;
    QList<QPushButton*> m_added;
    QRect m_row;
    int m_messageHeight = 0;
};

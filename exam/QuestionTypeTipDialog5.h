#pragma once

#include <QDialog>

namespace Ui {
class QuestionTypeTipDialog5;
}

// A notice with one button: a refused move in the exam room.
class QuestionTypeTipDialog5 : public QDialog
{
    Q_OBJECT
public:
    explicit QuestionTypeTipDialog5(QWidget* parent = nullptr);
    ~QuestionTypeTipDialog5() override;

    void setContentText(const QString& text);
    QString contentText() const;
    int signalValue() const;
    void setSignalValue(int value);

signals:
    void sendSignal(int value);

public slots:
    void clickConfirm();

private:
    Ui::QuestionTypeTipDialog5* ui;
    int m_value = 0;
};

/*
 * Declares a window for reading a result: the caller fills in one text, and both slots do no more
 * than close it.
 */
#pragma once

#include <QDialog>

namespace Ui {
class QuestionTypeTipDialog4;
}

// The result counts of a graded exam paper.
class QuestionTypeTipDialog4 : public QDialog
{
    Q_OBJECT
public:
    explicit QuestionTypeTipDialog4(QWidget* parent = nullptr);
    ~QuestionTypeTipDialog4() override;

    void setText(const QString& text);
    int signalValue() const;
    void setSignalValue(int value);

signals:
    void sendSignal(int value);

public slots:
    void clickConfirm();
    void clickCancel();

private:
    Ui::QuestionTypeTipDialog4* ui;
    // Starts at 0 and is not shown in the window.
    int m_value = 0;
};

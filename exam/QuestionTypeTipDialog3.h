/*
 * Declares a confirm-or-cancel dialog whose caller sets the texts and a number beforehand and gets
 * that number back through a signal on confirm.
 */
#pragma once

#include <QDialog>

namespace Ui {
class QuestionTypeTipDialog3;
}

// Asks before an exam paper is submitted.
class QuestionTypeTipDialog3 : public QDialog
{
    Q_OBJECT
public:
    explicit QuestionTypeTipDialog3(QWidget* parent = nullptr);
    ~QuestionTypeTipDialog3() override;

    void setHeading(const QString& text);
    void setMessage(const QString& text);
    void setEnterPartText(const QString& nextDescription, const QString& currentName, const QString& nextName);
    int signalValue() const;
    void setSignalValue(int value);

signals:
    void sendSignal(int value);

public slots:
    void clickConfirm();
    void clickCancel();

private:
    Ui::QuestionTypeTipDialog3* ui;
    // Stays 0 unless set, so a confirm without setSignalValue sends 0.
    int m_value = 0;
};

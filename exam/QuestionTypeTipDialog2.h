#pragma once

#include <QDialog>

namespace Ui {
class QuestionTypeTipDialog2;
}

// Asks before the candidate enters the next part of an exam paper; the
// answers of the part left can no longer be changed.
class QuestionTypeTipDialog2 : public QDialog
{
    Q_OBJECT
public:
    explicit QuestionTypeTipDialog2(QWidget* parent = nullptr);
    ~QuestionTypeTipDialog2() override;

    void setPartIndex(int index);
    int partIndex() const;
    // Fills the question with the next part's description and the names
    // of the current and the next part.
    void setEnterPartText(const QString& nextDescription, const QString& currentName, const QString& nextName);
    void setText(const QString& text);
    static QString enterPartText(const QString& nextDescription, const QString& currentName,
                                 const QString& nextName);

signals:
    void sendNextSignal(int value);

public slots:
    void clickConfirm();
    void clickCancel();

private:
    Ui::QuestionTypeTipDialog2* ui;
    int m_value = 0;
};

/*
 * Puts a yes-or-no question and reports a yes through sendNextSignal with the value set by
 * setPartIndex. The text comes ready-made through setText or is built by enterPartText, which is
 * static so that it can be used without a dialog. Cancelling closes without a signal.
 */
#include "QuestionTypeTipDialog2.h"

#include "FramelessDialogLook.h"
#include "SafeAnswer.h"
#include "ui_QuestionTypeTipDialog2.h"

QuestionTypeTipDialog2::QuestionTypeTipDialog2(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::QuestionTypeTipDialog2)
{
    ui->setupUi(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose, Qt::WindowSystemMenuHint);
    SafeAnswer::startOn(ui->btn_cancel, {ui->btn_confirm});
    connect(ui->btn_confirm, &QPushButton::clicked, this, &QuestionTypeTipDialog2::clickConfirm);
    connect(ui->btn_cancel, &QPushButton::clicked, this, &QuestionTypeTipDialog2::clickCancel);
}

QuestionTypeTipDialog2::~QuestionTypeTipDialog2()
{
    delete ui;
}

void QuestionTypeTipDialog2::setPartIndex(int index)
{
    m_value = index;
}

int QuestionTypeTipDialog2::partIndex() const
{
    return m_value;
}

QString QuestionTypeTipDialog2::enterPartText(const QString& nextDescription, const QString& currentName,
                                              const QString& nextName)
{
    // One arg call fills all the markers together, so marker-like text inside a description or
    // name is not replaced in turn. The next part's name appears twice, as %1 and %4.
    return QStringLiteral("进入[%1]后，[%2]部分已答题目无法修改。\n\n%3\n\n是否进[%4]答题？")
        .arg(nextName, currentName, nextDescription, nextName);
}

void QuestionTypeTipDialog2::setEnterPartText(const QString& nextDescription, const QString& currentName,
                                              const QString& nextName)
{
    ui->content->setText(enterPartText(nextDescription, currentName, nextName));
}

void QuestionTypeTipDialog2::setText(const QString& text)
{
    ui->content->setText(text);
}

void QuestionTypeTipDialog2::clickConfirm()
{
    // Sent before close, while the dialog still stands and holds its value.
    emit sendNextSignal(m_value);
    close();
}

void QuestionTypeTipDialog2::clickCancel()
{
    close();
}

/*
 * Asks a question with a heading and message of the caller's choice and answers a confirm with
 * sendSignal, carrying the number stored by setSignalValue. That number plays no part in the
 * dialog itself, so it can tell the listener which question was confirmed. Cancelling emits
 * nothing.
 */
#include "QuestionTypeTipDialog3.h"

#include "FramelessDialogLook.h"
#include "SafeAnswer.h"
#include "QuestionTypeTipDialog2.h"
#include "ui_QuestionTypeTipDialog3.h"

QuestionTypeTipDialog3::QuestionTypeTipDialog3(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::QuestionTypeTipDialog3)
{
    ui->setupUi(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose, Qt::WindowSystemMenuHint);
    SafeAnswer::startOn(ui->btn_cancel, {ui->btn_confirm});
    connect(ui->btn_confirm, &QPushButton::clicked, this, &QuestionTypeTipDialog3::clickConfirm);
    connect(ui->btn_cancel, &QPushButton::clicked, this, &QuestionTypeTipDialog3::clickCancel);
}

QuestionTypeTipDialog3::~QuestionTypeTipDialog3()
{
    delete ui;
}

void QuestionTypeTipDialog3::setHeading(const QString& text)
{
    ui->title->setText(text);
}

void QuestionTypeTipDialog3::setMessage(const QString& text)
{
    ui->content->setText(text);
}

void QuestionTypeTipDialog3::setEnterPartText(const QString& nextDescription, const QString& currentName,
                                              const QString& nextName)
{
    // Uses the other dialog's static builder, so both word the question alike.
    ui->content->setText(QuestionTypeTipDialog2::enterPartText(nextDescription, currentName, nextName));
}

int QuestionTypeTipDialog3::signalValue() const
{
    return m_value;
}

void QuestionTypeTipDialog3::setSignalValue(int value)
{
    m_value = value;
}

void QuestionTypeTipDialog3::clickConfirm()
{
    // The signal goes first, so directly connected slots run before the window closes.
    emit sendSignal(m_value);
    close();
}

void QuestionTypeTipDialog3::clickCancel()
{
    close();
}

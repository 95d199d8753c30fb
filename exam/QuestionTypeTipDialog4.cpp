/*
 * Shows a text with a single visible button that closes the window. The stored signal value can be
 * set and read but changes nothing that is shown.
 */
#include "QuestionTypeTipDialog4.h"

#include "FramelessDialogLook.h"
#include "ui_QuestionTypeTipDialog4.h"

QuestionTypeTipDialog4::QuestionTypeTipDialog4(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::QuestionTypeTipDialog4)
{
    // Must come first: the window title copied below and both buttons are set up here.
    ui->setupUi(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose, Qt::WindowSystemMenuHint);
    connect(ui->btn_confirm, &QPushButton::clicked, this, &QuestionTypeTipDialog4::clickConfirm);
    connect(ui->btn_cancel, &QPushButton::clicked, this, &QuestionTypeTipDialog4::clickCancel);
    // A result to read, not a question: headed as the window is named, with
    // one button that closes it.
    ui->title->setText(windowTitle());
    ui->btn_cancel->hide();
    // The default button answers Enter, so the result can be closed from the keyboard.
    ui->btn_confirm->setDefault(true);
}

QuestionTypeTipDialog4::~QuestionTypeTipDialog4()
{
    delete ui;
}

void QuestionTypeTipDialog4::setText(const QString& text)
{
    ui->content->setText(text);
}

int QuestionTypeTipDialog4::signalValue() const
{
    return m_value;
}

void QuestionTypeTipDialog4::setSignalValue(int value)
{
    m_value = value;
}

void QuestionTypeTipDialog4::clickConfirm()
{
    close();
}

void QuestionTypeTipDialog4::clickCancel()
{
    close();
}

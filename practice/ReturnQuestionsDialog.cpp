#include "ReturnQuestionsDialog.h"

#include "SkinColor.h"
#include "ui_ReturnQuestionsDialog.h"

ReturnQuestionsDialog::ReturnQuestionsDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ReturnQuestionsDialog)
    , m_drag(this)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    // The chapter name comes from the bank.
    ui->label_text->setTextFormat(Qt::PlainText);
}

ReturnQuestionsDialog::~ReturnQuestionsDialog()
{
    delete ui;
}

void ReturnQuestionsDialog::setText(const QString& text, int mode)
{
    ui->label_text->setText(text);
    m_mode = mode;
    if (mode == 1)
        ui->pushButton_next->setText(QStringLiteral("取消"));
}

QString ReturnQuestionsDialog::buttonStyleSheet(const QString& colour)
{
    return QStringLiteral("QPushButton{border-image: none;border-radius:5px;font: 14pt \"微软雅黑\";"
                          "color: rgb(255, 255, 255);background-color: rgb(%1);}"
                          "QPushButton:hover{background-color: rgb(%2);}")
        .arg(colour, SkinColor::hover(colour));
}

void ReturnQuestionsDialog::setSkinColor(const QString& colour)
{
    // Not four integers: the buttons keep the form's look.
    if (!SkinColor::isValid(colour))
        return;
    const QString sheet = buttonStyleSheet(colour);
    ui->pushButton_next->setStyleSheet(sheet);
    ui->pushButton_returnquestions->setStyleSheet(sheet);
}

void ReturnQuestionsDialog::on_pushButton_next_clicked()
{
    if (m_mode == 0 || m_mode == 2)
        emit sendReturnQuestions(0);
    close();
}

void ReturnQuestionsDialog::on_pushButton_returnquestions_clicked()
{
    emit sendReturnQuestions(1);
    close();
}

void ReturnQuestionsDialog::on_pushButton_exit_clicked()
{
    close();
}

void ReturnQuestionsDialog::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(event);
}

void ReturnQuestionsDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release(event);
}

void ReturnQuestionsDialog::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(event);
}

#include "MyMessageBox.h"

#include "FramelessDialogLook.h"
#include "FramelessDrag.h"
#include "MessageFit.h"
#include "SkinColor.h"
#include "WindowPlacement.h"
#include "ui_MyMessageBox.h"

#include <QLabel>
#include <QPushButton>

MyMessageBox::MyMessageBox(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::MyMessageBox)
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    FramelessDialogLook::apply(this);
    ui->label_message->setWordWrap(true);
    // Messages may carry text from a server or a bank: never rendered as HTML.
    ui->label_message->setTextFormat(Qt::PlainText);
    m_messageHeight = ui->label_message->height();
}

MyMessageBox::~MyMessageBox()
{
    delete ui;
}

void MyMessageBox::setTitle(const QString& title)
{
    ui->label_title->setText(title);
}

void MyMessageBox::setMessage(const QString& message)
{
    ui->label_message->setText(message);
    fitMessage();
}

void MyMessageBox::fitMessage()
{
    QList<QWidget*> row;
    for (QPushButton* button : qAsConst(m_added))
        row << button;
    row << ui->pushButton_save;
    m_row.translate(0, MessageFit::grow(ui->label_message, m_messageHeight, row, this));
}

QString MyMessageBox::buttonStyleSheet(const QString& colour)
{
    return SkinColor::buttonStyleSheet(colour);
}

MyMessageBox* MyMessageBox::tell(QWidget* over, const QString& title, const QString& message, const QString& colour)
{
    // Without a parent: a parent's style sheet would reach the box, and a
    // transparent one leaves it black.
    auto* box = new MyMessageBox(nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTitle(title);
    box->setButtonColor(colour);
    box->setMessage(message);
    if (over)
        WindowPlacement::place(box, over);
    box->show();
    return box;
}

void MyMessageBox::setButtonColor(const QString& colour)
{
    m_buttonColor = colour;
    // A colour that is not four integers keeps the form's green button.
    if (!SkinColor::isValid(colour))
        return;
    ui->pushButton_save->setStyleSheet(buttonStyleSheet(colour));
    for (QPushButton* button : qAsConst(m_added))
        button->setStyleSheet(buttonStyleSheet(colour));
}

QPushButton* MyMessageBox::addButton(const QString& text)
{
    if (m_added.isEmpty())
        m_row = ui->pushButton_save->geometry();
    auto* button = new QPushButton(text, ui->pushButton_save->parentWidget());
    button->setStyleSheet(ui->pushButton_save->styleSheet());
    m_added.append(button);
    // The added buttons first, OK last, side by side in OK's place.
    const int gap = 10;
    const int count = m_added.size() + 1;
    const int width = (m_row.width() - gap * (count - 1)) / count;
    for (int i = 0; i < m_added.size(); ++i)
        m_added[i]->setGeometry(m_row.x() + i * (width + gap), m_row.y(), width, m_row.height());
    ui->pushButton_save->setGeometry(m_row.x() + m_added.size() * (width + gap), m_row.y(), width, m_row.height());
    button->show();
    return button;
}

void MyMessageBox::on_pushButton_save_clicked()
{
    close();
}

void MyMessageBox::on_pushButton_exit_clicked()
{
    close();
}

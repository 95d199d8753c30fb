/*
 * Builds one table row in code, a label beside a button, and turns a press of the button into a
 * signal with the section's id and title. The owner has to call setText() and setCateId() before
 * the row is of use, since the signal reads both back.
 */
#include "QuickBackQuestionsCell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QuickBackQuestionsCell::QuickBackQuestionsCell(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QuickBackQuestionsCell"));
    resize(613, 45);
    setWindowTitle(QStringLiteral("Form"));
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setStyleSheet(QStringLiteral("font: 75 12pt \"微软雅黑\";\ncolor: rgb(116, 116, 116);\nborder:0px;"));
    // A name with markup characters, such as "<b>", is shown letter for letter.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(QStringLiteral("TextLabel"));
    m_layout->addWidget(m_label);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("pushButton"));
    m_button->setStyleSheet(QStringLiteral("max-width:100px;\nfont: 10pt \"微软雅黑\";"));
    m_button->setText(QStringLiteral("背题入口"));
    m_button->setCursor(Qt::PointingHandCursor);
    m_layout->addWidget(m_button);
    // Finds on_pushButton_clicked() through the object name "pushButton", so it must run after the
    // button is created and named.
    QMetaObject::connectSlotsByName(this);
}

void QuickBackQuestionsCell::setText(int number, const QString& name)
{
    // The name is filled in last, so a "%1" inside it stays as it is. Number 3 gives "【3】 " and
    // the name, and text() returns it with that prefix.
    m_label->setText(QStringLiteral("【%1】 %2").arg(number).arg(name));
    m_button->setAccessibleName(QStringLiteral("%1：%2").arg(m_button->text(), name));
}

QString QuickBackQuestionsCell::text() const
{
    return m_label->text();
}

void QuickBackQuestionsCell::setCateId(const QString& cateId)
{
    m_cateId = cateId;
}

QString QuickBackQuestionsCell::cateId() const
{
    return m_cateId;
}

void QuickBackQuestionsCell::setButtonStyle(const QString& style)
{
    m_button->setStyleSheet(style);
}

void QuickBackQuestionsCell::on_pushButton_clicked()
{
    // An id that is not a number is sent as 0.
    emit sendQuickBackQuestionCateId(m_cateId.toInt(), m_label->text());
}

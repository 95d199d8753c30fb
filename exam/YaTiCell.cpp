/*
 * Shows one paper as a label with a button and turns a click into a signal carrying the row and
 * paper id last given to setData. The cell never opens the paper itself; the receiver of the
 * signal does that.
 */
#include "YaTiCell.h"

#include "ExamPageStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

YaTiCell::YaTiCell(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("YaTiCell"));
    resize(684, 49);
    // The selector names this object, which keeps the transparent background off the label and the
    // button.
    setStyleSheet(QStringLiteral("QWidget#YaTiCell{background-color: rgba(255, 255, 255, 0);}"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("label_text"));
    m_name->setStyleSheet(QStringLiteral("font: 75 12pt \"微软雅黑\";"));
    // Paper names come from the bank.
    m_name->setTextFormat(Qt::PlainText);
    m_start = new QPushButton(QStringLiteral("试卷入口"), this);
    m_start->setObjectName(QStringLiteral("pushButton_startquestion"));
    m_start->setMinimumHeight(30);
    m_start->setMaximumWidth(100);
    layout->addWidget(m_name);
    layout->addWidget(m_start);
    // Binds the button's clicked signal to on_pushButton_startquestion_clicked by object name, so
    // it must come after the button exists and has its name; renaming either side alone breaks the
    // link.
    QMetaObject::connectSlotsByName(this);
}

void YaTiCell::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    m_start->setStyleSheet(ExamPageStyles::rowButton(colour));
}

void YaTiCell::setData(int row, int paperId, const QString& name)
{
    m_row = row;
    m_paperId = paperId;
    m_name->setText(name);
    // Each paper's entry is told apart by its paper.
    m_start->setAccessibleName(QStringLiteral("%1：%2").arg(m_start->text(), name));
}

void YaTiCell::on_pushButton_startquestion_clicked()
{
    emit sendYaTiCell(m_row, m_paperId);
}

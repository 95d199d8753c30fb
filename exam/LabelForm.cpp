/*
 * Wraps one push button in a widget that remembers an index, a state and the shown text. A push
 * and a call of click() from code both end in sendClecked, so receivers can't tell mouse from
 * keyboard. setState and setGradedState draw the same colours and differ only in the description
 * given to assistive tools.
 */
#include "LabelForm.h"

#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

LabelForm::LabelForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Form)
{
    setObjectName(QStringLiteral("LabelForm"));
    resize(45, 27);
    setWindowTitle(QStringLiteral("Form"));
    ui->verticalLayout = new QVBoxLayout(this);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui->verticalLayout->setSpacing(0);
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
    ui->pushButton = new QPushButton(this);
    ui->pushButton->setObjectName(QStringLiteral("pushButton"));
    ui->pushButton->setMinimumSize(40, 27);
    ui->pushButton->setStyleSheet(QStringLiteral("\nfont: 75 11pt \"微软雅黑\";"));
    ui->pushButton->setText(QStringLiteral("1"));
    ui->verticalLayout->addWidget(ui->pushButton);
    // Focus given to this widget goes on to the button, which is what takes the keys.
    setFocusProxy(ui->pushButton);
    // Links the button to on_pushButton_clicked by object name, so the names must be set before
    // this call and must match the slot's.
    QMetaObject::connectSlotsByName(this);
}

LabelForm::~LabelForm()
{
    // Frees only the struct of pointers; the layout and button are children of this widget and go
    // with it.
    delete ui;
}

void LabelForm::setIndex(int index)
{
    m_index = index;
}

int LabelForm::index() const
{
    return m_index;
}

QString LabelForm::stateStyle(int state)
{
    QString colour = QStringLiteral("224,224,224,255");
    if (state == 1)
        colour = QStringLiteral("255,96,0,255");
    else if (state == 2)
        colour = QStringLiteral("41,157,216,255");
    return QStringLiteral("border:1px solid rgba(131,131,131,255);font: 75 11pt \"微软雅黑\";background-color:rgba(%1);")
        .arg(colour);
}

QString LabelForm::stateText(int state, bool graded)
{
    if (state == 1)
        return graded ? QStringLiteral("错误") : QStringLiteral("当前题");
    if (state == 2)
        return graded ? QStringLiteral("正确") : QStringLiteral("已答");
    return QStringLiteral("未答");
}

void LabelForm::setState(int state)
{
    m_state = state;
    ui->pushButton->setStyleSheet(stateStyle(state));
    ui->pushButton->setAccessibleDescription(stateText(state, false));
}

void LabelForm::setGradedState(int state)
{
    m_state = state;
    ui->pushButton->setStyleSheet(stateStyle(state));
    ui->pushButton->setAccessibleDescription(stateText(state, true));
}

int LabelForm::state() const
{
    return m_state;
}

QString LabelForm::shortNumber(const QString& text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    const QStringList pieces = text.split(QLatin1Char('.'));
    // "13.09" reads as 9 and becomes 13.9. A fraction that is empty or not a number reads as 0.
    const int fraction = pieces.value(1).toInt();
    if (fraction <= 9)
        return QStringLiteral("%1.%2").arg(pieces.value(0)).arg(fraction);
    return text;
}

void LabelForm::setText(const QString& text)
{
    // The shortened text is what gets stored, so a click on 13.01 sends 13.1.
    m_text = shortNumber(text);
    ui->pushButton->setText(m_text);
    ui->pushButton->setAccessibleName(QStringLiteral("第%1题").arg(m_text));
}

QString LabelForm::text() const
{
    return m_text;
}

void LabelForm::click(bool)
{
    emit sendClecked(m_index, m_text);
}

void LabelForm::on_pushButton_clicked(bool checked)
{
    click(checked);
}

#include "MoveFunctionsForm.h"

#include "SqliteClass.h"
#include "WindowTranslucency.h"
#include "ui_MoveFunctionsForm.h"

#include <QKeyEvent>
#include <QPushButton>

MoveFunctionsForm::MoveFunctionsForm(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::MoveFunctionsForm)
{
    ui->setupUi(this);
    WindowTranslucency::apply(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    // An empty outline, or one that cannot be counted, has no guide to show.
    if (store.selectExamOutlineCount() <= 0)
        ui->pushButton_kaishizhinan->hide();
    ui->pushButton_set->hide();
}

MoveFunctionsForm::~MoveFunctionsForm()
{
    delete ui;
}

void MoveFunctionsForm::hideExamOutline()
{
    ui->pushButton_kaishizhinan->hide();
}

void MoveFunctionsForm::takeFocus()
{
    raise();
    activateWindow();
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->isVisibleTo(this) && button->isEnabled() && button->focusPolicy() != Qt::NoFocus) {
            button->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void MoveFunctionsForm::keyPressEvent(QKeyEvent* event)
{
    // The entries stand one above the other: the arrows move as Tab does.
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
        focusNextPrevChild(event->key() == Qt::Key_Down);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MoveFunctionsForm::leaveEvent(QEvent* event)
{
    close();
    QWidget::leaveEvent(event);
}

void MoveFunctionsForm::choose(int function)
{
    // Gone before the function opens its window: a modal dialog keeps the
    // pointer from ever leaving the popup, which stayed on top behind it.
    close();
    emit sendMoveFunctionOutOutline(function);
}

void MoveFunctionsForm::on_pushButton_kaishizhinan_clicked()
{
    emit sendExamOutline(ExamOutlinePage);
    close();
}

void MoveFunctionsForm::on_pushButton_zaixiankecheng_clicked()
{
    choose(OnlineCourse);
}

void MoveFunctionsForm::on_pushButton_4_clicked()
{
    choose(DataBackup);
}

void MoveFunctionsForm::on_pushButton_DataRecovery_clicked()
{
    choose(DataRepair);
}

void MoveFunctionsForm::on_pushButton_Feedback_clicked()
{
    choose(Feedback);
}

void MoveFunctionsForm::on_pushButton_examabout_clicked()
{
    choose(ExamInformation);
}

void MoveFunctionsForm::on_pushButton_about_clicked()
{
    choose(About);
}

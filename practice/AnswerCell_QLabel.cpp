/*
 * Keeps one flag from press to release, for any mouse button, so that each press leads to at most
 * one sendclick.
 */
#include "AnswerCell_QLabel.h"

#include <QMouseEvent>

AnswerCell_QLabel::AnswerCell_QLabel(QWidget* parent)
    : QLabel(parent)
{
}

void AnswerCell_QLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    QWidget::mousePressEvent(event);
}

void AnswerCell_QLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed;
    m_pressed = false;
    if (click)
        emit sendclick();
    QWidget::mouseReleaseEvent(event);
}

void AnswerCell_QLabel::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
}

void AnswerCell_QLabel::leaveEvent(QEvent* event)
{
    // A release that comes after this finds no press and emits nothing.
    m_pressed = false;
    QLabel::leaveEvent(event);
}

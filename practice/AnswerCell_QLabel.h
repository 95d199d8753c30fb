#pragma once

#include <QLabel>

// A label that reports a press followed by a release on it as a click.
// Presses and releases still travel on to the widgets around it.
class AnswerCell_QLabel : public QLabel
{
    Q_OBJECT
public:
    explicit AnswerCell_QLabel(QWidget* parent = nullptr);

signals:
    void sendclick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_pressed = false;
};

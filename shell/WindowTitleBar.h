#pragma once

#include <QObject>

class QPushButton;
class QWidget;

// What the main window's own title bar does for a frameless window: the
// band across the window's width at the bar's height moves it, a double
// click on the bar and 最大化 toggle maximised, 最小化 minimises.
class WindowTitleBar : public QObject
{
    Q_OBJECT
public:
    // All of it lives as long as `window`.
    WindowTitleBar(QWidget* window, QWidget* bar, QPushButton* minimise, QPushButton* maximise);

    void toggleMaximized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QWidget* m_bar;
};

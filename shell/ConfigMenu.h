#pragma once

#include <QObject>

class QPushButton;

// The title bar's menu: 在线下载科目, 在线课程, 意见反馈, 服务器设置 and
// 关于软件, put on its button. The window opens what is chosen.
class ConfigMenu : public QObject
{
    Q_OBJECT
public:
    enum Entry { Subjects = 0, OnlineCourse = 1, Feedback = 2, About = 3, ServerSettings = 4 };

    // The menu and this object are the button's.
    explicit ConfigMenu(QPushButton* button);

signals:
    void sendChoice(int entry);
};

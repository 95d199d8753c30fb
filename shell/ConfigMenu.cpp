#include "ConfigMenu.h"

#include "StatusAnnouncer.h"

#include <QMenu>
#include <QPushButton>

ConfigMenu::ConfigMenu(QPushButton* button)
    : QObject(button)
{
    auto* menu = new QMenu(button);
    const QList<QPair<QString, Entry>> entries{{QStringLiteral("在线下载科目"), Subjects},
                                               {QStringLiteral("在线课程"), OnlineCourse},
                                               {QStringLiteral("意见反馈"), Feedback},
                                               {QStringLiteral("服务器设置"), ServerSettings},
                                               {QStringLiteral("关于软件"), About}};
    for (const auto& entry : entries) {
        QAction* action = menu->addAction(entry.first);
        const Entry chosen = entry.second;
        connect(action, &QAction::triggered, this, [this, chosen] { emit sendChoice(chosen); });
    }
    button->setMenu(menu);
    // Opened, the menu holds no entry yet and a reader would hear nothing:
    // the button that keeps the focus says what is in it.
    QStringList names;
    for (const auto& entry : entries)
        names << entry.first;
    const QString told = QStringLiteral("菜单已打开：%1。↑/↓ 选择，Enter 打开，Esc 关闭").arg(names.join(QStringLiteral("、")));
    connect(menu, &QMenu::aboutToShow, button, [button, told] { StatusAnnouncer::tell(button, told); });
}

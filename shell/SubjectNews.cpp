#include "SubjectNews.h"

#include "PublicData.h"
#include "ShellKeys.h"
#include "StatusAnnouncer.h"

#include <QApplication>
#include <QWidget>

void SubjectNews::tellIn(QWidget* window, QWidget* firstPage)
{
    PublicData* data = PublicData::getPublicData();
    const QString news = data->subjectNews;
    if (news.isEmpty() || !window)
        return;
    data->subjectNews.clear();
    ShellKeys::focusPage(firstPage);
    if (QWidget* now = QApplication::focusWidget(); now && now->window() == window) {
        StatusAnnouncer::tell(now, news);
        return;
    }
    auto* once = new QObject(window);
    QObject::connect(qApp, &QApplication::focusChanged, once, [window, once, news](QWidget*, QWidget* now) {
        if (!now || now->window() != window)
            return;
        StatusAnnouncer::tell(now, news);
        delete once;
    });
}

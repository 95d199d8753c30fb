#include "ExamRooms.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace {
QList<QPointer<QWidget>>& rooms()
{
    static QList<QPointer<QWidget>> open;
    return open;
}

void forgetGone()
{
    rooms().removeAll(QPointer<QWidget>());
}
} // namespace

void ExamRooms::add(QWidget* room)
{
    forgetGone();
    if (room && !rooms().contains(room))
        rooms() << room;
}

bool ExamRooms::anyOpen()
{
    forgetGone();
    for (const QPointer<QWidget>& room : qAsConst(rooms())) {
        if (room->isVisible())
            return true;
    }
    return false;
}

bool ExamRooms::closeAll()
{
    forgetGone();
    // A copy: a room closed may go from the list while it is walked.
    const QList<QPointer<QWidget>> open = rooms();
    for (const QPointer<QWidget>& room : open) {
        if (room && room->isVisible() && !room->close())
            return false;
    }
    return true;
}

QString ExamRooms::stayedText()
{
    return QStringLiteral("考试还在进行：请先交卷或退出考试，再重新操作。");
}

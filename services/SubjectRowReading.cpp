/*
 * Builds the sentences spoken for subject rows by putting the subject into a fixed text for its
 * state or event; nothing is stored, so calls may come in any order.
 */
#include "SubjectRowReading.h"

QString SubjectRowReading::name(const QString& subject, State state)
{
    switch (state) {
    case State::NotInstalled:
        return QStringLiteral("%1，未下载。Enter 下载").arg(subject);
    case State::Installed:
        return QStringLiteral("%1，已下载。Enter 学习，Delete 删除").arg(subject);
    case State::InUse:
        return QStringLiteral("%1，已下载，正在使用。Enter 学习").arg(subject);
    case State::Broken:
        return QStringLiteral("%1，题库文件无法打开。Enter 重新下载，Delete 删除").arg(subject);
    case State::Downloading:
        return QStringLiteral("%1，正在下载").arg(subject);
    }
    // Reached only by a value outside the enum. With no default label, a compiler can warn when a
    // new State lacks its sentence.
    return subject;
}

QString SubjectRowReading::downloading(const QString& subject)
{
    return QStringLiteral("正在下载科目“%1”，请稍候").arg(subject);
}

QString SubjectRowReading::deleted(const QString& subject)
{
    return QStringLiteral("已删除科目“%1”").arg(subject);
}

QString SubjectRowReading::opened(const QString& subject, bool downloaded)
{
    return downloaded ? QStringLiteral("科目“%1”下载完成，已打开").arg(subject)
                      : QStringLiteral("已打开科目“%1”").arg(subject);
}

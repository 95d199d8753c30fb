/*
 * Starts the first installed calculator of a fixed list, whose order is the order of preference.
 * It runs detached, so it outlives this program; the result is false when none is found or the
 * launch fails.
 */
#include "Calculator.h"

#include <QProcess>
#include <QStandardPaths>

QStringList Calculator::candidates()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
            QStringLiteral("mate-calc"),        QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
}

QString Calculator::find(const QStringList& searchPaths)
{
    for (const QString& name : candidates()) {
        const QString path = QStandardPaths::findExecutable(name, searchPaths);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

bool Calculator::start()
{
    const QString program = find();
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, QStringList());
}

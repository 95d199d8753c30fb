/*
 * Fetches one code from the store and answers yes-or-no questions by comparing it with fixed
 * codes, so an empty or unlisted code gets false from each of them.
 */
#include "EditionCode.h"

#include "SqliteClass.h"

#include <QDebug>
#include <QStringList>

QString EditionCode::read(SqliteClass& store)
{
    QString value;
    QString memo;
    QString error;
    // Only -1 is treated as failure; otherwise value is returned as the call left it.
    if (store.selectSysConfig(QStringLiteral("sysTypeGoods"), value, memo, &error) == -1) {
        qDebug() << QStringLiteral("[Error:]") + error;
        return QString();
    }
    return value;
}

bool EditionCode::showsDialogueWarning(const QString& code)
{
    static const QStringList codes{QStringLiteral("M"), QStringLiteral("L"), QStringLiteral("R")};
    return codes.contains(code);
}

bool EditionCode::asksForTitle(const QString& code)
{
    static const QStringList codes{QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("H"),
                                   QStringLiteral("S"), QStringLiteral("Q")};
    return codes.contains(code);
}

bool EditionCode::splitsPapersByLevel(const QString& code)
{
    return code == QLatin1String("H");
}

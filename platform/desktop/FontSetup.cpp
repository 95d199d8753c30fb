/*
 * Points each listed Windows font name at one installed CJK family through Qt's substitution
 * table, so text that asks for the missing font is drawn in that family.
 */
#include "FontSetup.h"

#include <QFont>
#include <QFontDatabase>

QStringList FontSetup::windowsFamilies()
{
    return {QStringLiteral("微软雅黑"), QStringLiteral("宋体"), QStringLiteral("SimSun")};
}

QStringList FontSetup::cjkCandidates()
{
    return {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Noto Sans SC"),        QStringLiteral("Source Han Sans SC"),
            QStringLiteral("WenQuanYi Zen Hei"),   QStringLiteral("Droid Sans Fallback")};
}

QString FontSetup::pickCjkFamily(const QStringList& installed)
{
    // Candidates form the outer loop, so their order decides: "WenQuanYi Micro Hei" beats "Noto
    // Sans SC" wherever each stands in the installed list.
    for (const QString& candidate : cjkCandidates()) {
        for (const QString& family : installed) {
            if (family.compare(candidate, Qt::CaseInsensitive) == 0)
                return family;
        }
    }
    return QString();
}

QString FontSetup::installSubstitutes()
{
    const QString family = pickCjkFamily(QFontDatabase().families());
    if (family.isEmpty())
        return QString();
    for (const QString& windowsName : windowsFamilies())
        QFont::insertSubstitution(windowsName, family);
    return family;
}

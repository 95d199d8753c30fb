/*
 * Turns a page word and the logo type into a web address built on a configured server setting, and
 * hands the result to the link opener even when it is empty.
 */
#include "EditionWebPages.h"

#include "ConfigFile.h"
#include "WebPageLink.h"

QString EditionWebPages::address(const QString& page, int logoType)
{
    const bool curriculum = page == QLatin1String("OnLineCurriculum");
    const bool information = page == QLatin1String("OnLineInformation");
    if (!curriculum && !information)
        return QString();
    const bool partner = logoType == 1;
    QString base = ConfigFile::value(partner ? QStringLiteral("Server/PartnerUrl")
                                             : QStringLiteral("Server/SiteUrl")).trimmed();
    // All trailing slashes go, so the paths added below bring the only one. A setting of just "/"
    // becomes empty and counts as not set.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty())
        return QString();
    if (!partner)
        return base + QStringLiteral("/chanpin");
    // Only the partner edition gets here; otherwise both page words have already led to the same
    // page.
    if (curriculum)
        return base + QStringLiteral("/selcourse/selectCourse.shtm?courseEduId=90168");
    return base + QLatin1Char('/');
}

bool EditionWebPages::open(const QString& page, int logoType, const QString& skinColor)
{
    return WebPageLink::openOrTell(address(page, logoType), skinColor);
}

#pragma once

#include <QString>
#include <QStringList>

// The style sheets and forms name Windows fonts ("微软雅黑", "宋体",
// "SimSun"). These map them to an installed CJK family; call once the
// application object exists and before any widget is built.
class FontSetup
{
public:
    // Windows font names that are substituted.
    static QStringList windowsFamilies();
    // Preferred installed families, best first.
    static QStringList cjkCandidates();
    // First candidate present in `installed`; empty when none is.
    static QString pickCjkFamily(const QStringList& installed);
    // Maps the Windows names to the installed family; returns that family,
    // empty when no CJK font is installed (nothing is then changed).
    static QString installSubstitutes();
};

/*
 * Lets a settings text through only when it fits a fixed form; of the checks, fontSize alone may
 * return a changed value.
 */
#include "StyleSetting.h"

#include "SkinColor.h"

#include <QFile>
#include <QRegularExpression>

QString StyleSetting::colour(const QString& value, const QString& fallback)
{
    return SkinColor::isValid(value) ? value : fallback;
}

QString StyleSetting::fontSize(const QString& value, const QString& fallback)
{
    bool ok = false;
    const int size = value.trimmed().toInt(&ok);
    if (!ok)
        return fallback;
    // A number out of range is moved to the nearest limit, not refused: "100" gives "72", "3"
    // gives "8".
    return QString::number(qBound(kMinFontSize, size, kMaxFontSize));
}

QString StyleSetting::cellPicture(const QString& value, const QString& fallback)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]{1,40}\\.(png|jpg)$"));
    // The pattern allows no slash, so the path built from the name stays in this folder; the
    // picture must exist there too.
    if (!name.match(value).hasMatch()
        || !QFile::exists(QStringLiteral(":/QuestionCell/images/QuestionCell/") + value))
        return fallback;
    return value;
}

QString StyleSetting::skinImage(const QString& value)
{
    static const QStringList skins = {QStringLiteral("blue"), QStringLiteral("green"), QStringLiteral("pink"),
                                      QStringLiteral("back")};
    return skins.contains(value) ? value : QString();
}

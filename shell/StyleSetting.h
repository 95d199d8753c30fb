#pragma once

#include <QString>

// Settings from Config.ini that pages splice into style sheets or sizes.
// Each one is checked where it is read; a value that fails counts as
// missing and the caller's default is used.
class StyleSetting
{
public:
    // A colour "r,g,b,a" (SkinColor::isValid).
    static QString colour(const QString& value, const QString& fallback);
    // A font size in points, held to 8-72; anything but a number is missing.
    static QString fontSize(const QString& value, const QString& fallback);
    // The name of a picture of the question cells' resource folder.
    static QString cellPicture(const QString& value, const QString& fallback);
    // A skin picture name: empty (plain colour) or one of the skins.
    static QString skinImage(const QString& value);

    static constexpr int kMinFontSize = 8;
    static constexpr int kMaxFontSize = 72;
};

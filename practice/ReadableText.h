#pragma once

#include <QColor>
#include <QString>

class QWidget;

// Question text that stays readable on the practice page's backgrounds:
// contrast ratios by relative luminance, and the grey text of the cells
// replaced where it would be too faint on the chosen background.
class ReadableText
{
public:
    static constexpr double MinimumContrast = 4.5;

    // "r,g,b[,a]" as stored in Config.ini; invalid when not three to four
    // integers.
    static QColor parse(const QString& rgba);
    static double relativeLuminance(const QColor& colour);
    // From 1 (the same luminance) to 21 (black on white).
    static double contrastRatio(const QColor& a, const QColor& b);
    // `text` where it reaches the minimum contrast on `background`, else
    // a near-black or near-white that does.
    static QColor textOn(const QColor& background, const QColor& text);
    // Every grey text colour set in the style sheets of `root` and its
    // children that have no background of their own, made readable on
    // `background` ("r,g,b[,a]"). The original greys are kept so that a
    // lighter background brings them back.
    static void apply(QWidget* root, const QString& background);
};

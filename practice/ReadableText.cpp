/*
 * Computes contrast between colours and rewrites the grey text colours in widget style sheets that
 * would be too faint on a given background. apply parses the background, walks the widget tree and
 * asks textOn for a replacement of each grey. It keeps the original sheet on the widget as a
 * property, so each run starts from the original and not from an earlier result.
 */
#include "ReadableText.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace {

// Two dynamic properties per changed widget: the sheet before any change, and the sheet apply
// wrote. The second one shows whether somebody else has set a new sheet in between.
const char* const kOriginalSheet = "readableTextOriginalSheet";
const char* const kWrittenSheet = "readableTextWrittenSheet";

double channel(int value)
{
    // Undoes the sRGB gamma, so that the weighted sum in relativeLuminance works on linear light;
    // 0 gives 0 and 255 gives 1.
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

const QColor kDarkText(34, 34, 34);
const QColor kLightText(235, 235, 235);

} // namespace

QColor ReadableText::parse(const QString& rgba)
{
    const QStringList parts = rgba.split(QLatin1Char(','));
    if (parts.size() < 3 || parts.size() > 4)
        return QColor();
    // Alpha starts at 255, so a three-part value such as "10,20,30" is opaque.
    int values[4] = {0, 0, 0, 255};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || values[i] < 0 || values[i] > 255)
            return QColor();
    }
    return QColor(values[0], values[1], values[2], values[3]);
}

double ReadableText::relativeLuminance(const QColor& colour)
{
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double ReadableText::contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Black and white give (1 + 0.05) / (0 + 0.05) = 21. The order of the arguments does not
    // matter.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor ReadableText::textOn(const QColor& background, const QColor& text)
{
    if (contrastRatio(background, text) >= MinimumContrast)
        return text;
    // Grey 200 on white has a ratio of about 1.7, below 4.5, so it is replaced; 34 reaches about
    // 16 there and 235 about 1.2, so the dark one wins.
    return contrastRatio(background, kDarkText) >= contrastRatio(background, kLightText) ? kDarkText : kLightText;
}

void ReadableText::apply(QWidget* root, const QString& background)
{
    const QColor back = parse(background);
    if (!root || !back.isValid())
        return;
    // The character before "color:" must be a separator or the start of the sheet, which keeps
    // "background-color:" and "border-color:" from matching. Groups 2 to 4 are the three numbers.
    static const QRegularExpression grey(
        QStringLiteral("(^|[;{\\s])color:\\s*rgb\\((\\d+),\\s*(\\d+),\\s*(\\d+)\\)"));
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        QVariant kept = widget->property(kOriginalSheet);
        // A widget that set a sheet of its own since (a reused cell) starts again from it.
        if (kept.isValid() && widget->styleSheet() != widget->property(kWrittenSheet).toString())
            kept = QVariant();
        const QString original = kept.isValid() ? kept.toString() : widget->styleSheet();
        // Text on a background of its own does not stand on the page's background.
        if (original.contains(QLatin1String("background-color")))
            continue;
        QString sheet = original;
        QRegularExpressionMatchIterator it = grey.globalMatch(original);
        QList<QRegularExpressionMatch> matches;
        // Last match first: a replacement may change the length of the sheet, and working
        // backwards keeps the offsets of the earlier matches valid.
        while (it.hasNext())
            matches.prepend(it.next());
        for (const QRegularExpressionMatch& m : matches) {
            const QColor text(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
            // Accent colours (right, wrong, skin) are left as they are.
            if (text.red() != text.green() || text.green() != text.blue())
                continue;
            const QColor readable = textOn(back, text);
            if (readable == text)
                continue;
            sheet.replace(m.capturedStart(2), m.capturedEnd(4) - m.capturedStart(2),
                          QStringLiteral("%1, %2, %3").arg(readable.red()).arg(readable.green()).arg(readable.blue()));
        }
        // A widget that never needed a change gets no properties. One changed before goes on even
        // when the sheet equals the original, since that is how the original greys come back.
        if (sheet == original && !kept.isValid())
            continue;
        widget->setProperty(kOriginalSheet, original);
        widget->setProperty(kWrittenSheet, sheet);
        if (widget->styleSheet() != sheet)
            widget->setStyleSheet(sheet);
    }
}

/*
 * Turns question text with bracketed image names into rich text. The order of the passes matters:
 * angle brackets of the text become full width first, then placeholders become image elements, and
 * line ends become breaks last, so the markup added on the way stays intact. Measuring an image
 * also decides whether it starts on a line of its own. imageTagsToHtml() keeps the last height in
 * the object, and highlightKeyword() sets it back to 0 when it marks a keyword.
 */
#include "QuestionTextRendering.h"

#include "BankSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString kBreak = QStringLiteral("<br><br/>");
// In pixels; an image of exactly 100 stays in the line, one of 101 gets a break before it.
const int kTallImage = 100;

const QRegularExpression& placeholderPattern()
{
    // A name may not contain "(", ")" or "[", so "[a.png][b.png]" gives two matches and
    // "[a(1).png]" none. Extensions match in all lower or all upper case, not mixed as in "Png".
    static const QRegularExpression pattern(QStringLiteral("\\[[^(\\[)]*\\.(jpg|gif|png|JPG|GIF|PNG|bmp|BMP)\\]"));
    return pattern;
}

// Each distinct placeholder once, in order of first occurrence.
QStringList distinctPlaceholders(const QString& text)
{
    QStringList found;
    QRegularExpressionMatchIterator it = placeholderPattern().globalMatch(text);
    while (it.hasNext()) {
        const QString tag = it.next().captured(0);
        if (!found.contains(tag))
            found << tag;
    }
    return found;
}

bool climbsOut(const QString& name)
{
    // Compares whole path parts, with either slash as separator: "a/../b.png" is refused, while
    // "a..b.png" passes.
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return parts.contains(QStringLiteral(".."));
}

// Banks are made on Windows, where names ignore case: when the exact file
// is missing, take the entry of the images folder that differs only in case.
QString resolveImageName(const QString& imagesFolder, const QString& name)
{
    if (QFileInfo::exists(imagesFolder + QLatin1Char('/') + name))
        return name;
    const QStringList parts = name.split(QLatin1Char('/'));
    QString resolved;
    QDir dir(imagesFolder);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        QString match;
        // An empty part, as in "a//b.png", stands for itself, which keeps the separators as
        // written.
        if (part.isEmpty() || dir.exists(part)) {
            match = part;
        } else {
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    match = entry;
                    break;
                }
            }
            if (match.isEmpty())
                return name;
        }
        resolved += (i ? QStringLiteral("/") : QString()) + match;
        // The last part is the file itself, so only the parts before it are entered.
        if (i + 1 < parts.size() && !match.isEmpty() && !dir.cd(match))
            return name;
    }
    return resolved;
}

int imageHeight(const QString& path)
{
    QImageReader reader(path);
    // Many formats give their size without decoding the picture; the full read is the fallback,
    // and an unreadable file counts as height 0.
    const QSize size = reader.size();
    if (size.isValid())
        return size.height();
    const QImage image = reader.read();
    return image.isNull() ? 0 : image.height();
}

QString attributeEscaped(QString text)
{
    // Ampersands go first; otherwise the "&" of a fresh "&quot;" would be escaped again.
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return text;
}

enum class ImageForm { Measured, Sized };

// Replaces every placeholder by its image element. A name that climbs out
// of the images folder stays as it is written. `height` receives the height
// of the last image measured (Measured form only).
QString replacePlaceholders(QString text, const QString& dataFolder, ImageForm form, int* height,
                            int width = 0, int sizedHeight = 0)
{
    const QString imagesFolder = dataFolder + QLatin1Char('/') + BankSchema::kImagesFolder;
    const QStringList tags = distinctPlaceholders(text);
    for (const QString& tag : tags) {
        // Strips the surrounding brackets: "[a.png]" gives "a.png".
        const QString name = tag.mid(1, tag.size() - 2);
        if (climbsOut(name))
            continue;
        const QString fileName = resolveImageName(imagesFolder, name);
        const QString source = attributeEscaped(QStringLiteral("%1/images/%2").arg(dataFolder, fileName));
        QString element;
        if (form == ImageForm::Sized) {
            element = QStringLiteral("<img src=\"%1\" width =\"%2\" height =\"%3\" />")
                          .arg(source).arg(width).arg(sizedHeight);
        } else {
            const int h = imageHeight(imagesFolder + QLatin1Char('/') + fileName);
            // Overwritten for each distinct placeholder, so "[a.png][b.png][a.png]" reports the
            // height of b.png, the last one in order of first occurrence.
            if (height)
                *height = h;
            element = QStringLiteral("<img src=\"%1\" />").arg(source);
            if (h > kTallImage)
                element.prepend(kBreak);
        }
        // Replaces every occurrence at once, which is why each distinct tag is handled a single
        // time.
        text.replace(tag, element);
    }
    return text;
}

QString lineEndsToBreaks(QString text)
{
    // Without this, a Windows line end would leave a stray "\r" beside its break.
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), kBreak);
    return text;
}

// Has to run before any element is inserted, or the program's own markup would be turned into
// visible text as well.
QString fullWidthBrackets(QString text)
{
    text.replace(QLatin1Char('<'), QChar(0xFF1C));
    text.replace(QLatin1Char('>'), QChar(0xFF1E));
    return text;
}

} // namespace

QuestionTextRendering::QuestionTextRendering(const QString& dataFolder)
    : m_dataFolder(dataFolder)
{
}

int QuestionTextRendering::imageHeight() const
{
    return m_imageHeight;
}

QString QuestionTextRendering::imageTagsToHtml(const QString& text, int)
{
    int height = 0;
    const QString html = lineEndsToBreaks(replacePlaceholders(fullWidthBrackets(text), m_dataFolder, ImageForm::Measured, &height));
    m_imageHeight = height;
    return html;
}

QString QuestionTextRendering::imageTagsToInlineHtml(const QString& text)
{
    return imageTagsToHtml(text, 0);
}

QString QuestionTextRendering::imageTagsToReportHtml(const QString& text, int) const
{
    // Angle brackets and line ends pass through as they are, and the measured height is used for
    // the break but not kept.
    return replacePlaceholders(text, m_dataFolder, ImageForm::Measured, nullptr);
}

QString QuestionTextRendering::imageTagsToSizedHtml(const QString& text, int width, int height) const
{
    return lineEndsToBreaks(replacePlaceholders(fullWidthBrackets(text), m_dataFolder, ImageForm::Sized, nullptr, width, height));
}

QString QuestionTextRendering::removeImageTags(const QString& text)
{
    QString out = text;
    const QStringList tags = distinctPlaceholders(text);
    for (const QString& tag : tags)
        out.remove(tag);
    return out;
}

QString QuestionTextRendering::pictureName(int number)
{
    return QStringLiteral("题目图片 %1").arg(number);
}

QString QuestionTextRendering::nameImageTags(const QString& text)
{
    // Goes through the matches in place instead of the distinct tags, so a repeated picture gets a
    // new number each time: "A[a.png]B[a.png]" becomes "A 题目图片 1 B 题目图片 2 ".
    QString out;
    int from = 0;
    int number = 0;
    QRegularExpressionMatchIterator it = placeholderPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += text.midRef(from, match.capturedStart() - from);
        out += QLatin1Char(' ') + pictureName(++number) + QLatin1Char(' ');
        from = match.capturedEnd();
    }
    out += text.midRef(from);
    return out;
}

// The keyword is taken literally and only marked in text between tags, so
// that a keyword such as "br" or "img" leaves the markup whole.
QString QuestionTextRendering::highlightKeyword(const QString& text, const QString& keyword)
{
    // An empty keyword returns before anything changes: line ends stay, and so does the stored
    // image height.
    if (keyword.isEmpty())
        return text;
    m_imageHeight = 0;
    // The search uses the keyword as typed; the escaped form is only what gets inserted.
    const QString marked = QStringLiteral("<font color=\"#FF0000\">%1</font>").arg(keyword.toHtmlEscaped());
    QString out;
    out.reserve(text.size() + 64);
    int i = 0;
    const int n = text.size();
    while (i < n) {
        if (text.at(i) == QLatin1Char('<')) {
            int close = text.indexOf(QLatin1Char('>'), i);
            // A "<" that is never closed takes the rest of the text with it, copied unmarked.
            if (close < 0)
                close = n - 1;
            out += text.midRef(i, close - i + 1);
            i = close + 1;
            continue;
        }
        int end = text.indexOf(QLatin1Char('<'), i);
        if (end < 0)
            end = n;
        int from = i;
        while (true) {
            const int hit = text.indexOf(keyword, from, Qt::CaseSensitive);
            // A hit must end before the next tag. For "br" in "abr<br>" the text run ends at 3:
            // the hit at 1 fits and is marked, the one at 4 lies inside the tag and stops the
            // loop.
            if (hit < 0 || hit + keyword.size() > end)
                break;
            out += text.midRef(from, hit - from);
            out += marked;
            from = hit + keyword.size();
        }
        out += text.midRef(from, end - from);
        i = end;
    }
    return lineEndsToBreaks(out);
}

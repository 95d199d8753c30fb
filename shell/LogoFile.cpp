/*
 * Resolves a relative path one part at a time, entering each matched folder before looking up the
 * next part. The spellings found are joined into the result. An absolute or empty path, a dot part
 * or a part without a match gives an empty text.
 */
#include "LogoFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString LogoFile::find(const QString& relativePath, const QString& folder)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || QDir::isAbsolutePath(relativePath))
        return QString();

    QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    QStringList found;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return QString();
        const bool last = i == parts.size() - 1;
        const QDir::Filters filter = (last ? QDir::Files : QDir::Dirs) | QDir::Hidden | QDir::NoDotAndDotDot;
        QString match;
        // The spelling asked for wins when it exists; only otherwise is the folder listed, and the
        // first entry differing just in case is taken.
        if (last ? QFileInfo(dir.filePath(part)).isFile() : QFileInfo(dir.filePath(part)).isDir()) {
            match = part;
        } else {
            const QStringList entries = dir.entryList(filter, QDir::Name);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    match = entry;
                    break;
                }
            }
        }
        if (match.isEmpty())
            return QString();
        found << match;
        if (!last && !dir.cd(match))
            return QString();
    }
    return found.join(QLatin1Char('/'));
}

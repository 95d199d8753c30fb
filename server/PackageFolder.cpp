#include "PackageFolder.h"

#include <QDir>
#include <QFileInfo>

QString PackageFolder::resolve(const QString& folder, const QString& path)
{
    if (folder.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return QString();
    const QStringList segments = path.mid(1).split(QLatin1Char('/'));
    for (const QString& segment : segments) {
        // A leading dot also keeps work files and dot-files out.
        if (segment.isEmpty() || segment.startsWith(QLatin1Char('.')) || segment.contains(QLatin1Char('\\')))
            return QString();
        for (const QChar ch : segment) {
            if (ch.category() == QChar::Other_Control || ch == QChar(0))
                return QString();
        }
    }
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return QString();
    const QFileInfo file(QDir(root).filePath(segments.join(QLatin1Char('/'))));
    // Links are followed only as far as they stay inside the folder.
    const QString real = file.canonicalFilePath();
    if (real.isEmpty() || !real.startsWith(root + QLatin1Char('/')) || !QFileInfo(real).isFile())
        return QString();
    return real;
}

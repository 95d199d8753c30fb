#include "PackageFolder.h"

#include "RequestPaths.h"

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

namespace {

// "/installnew_A.zip", "/client/dll/v1.002.zip", "/client/program/morvinel.zip.sig".
bool servedPlace(const QString& path, const QStringList& segments)
{
    if (segments.size() == 1)
        return true;
    for (const char* place : {RequestPaths::kDatabasePackages, RequestPaths::kProgramPackages}) {
        const QLatin1String folder(place);
        if (path.startsWith(folder) && path.size() > folder.size() && !path.mid(folder.size()).contains(QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace

QString PackageFolder::serve(const QString& folder, const QString& path)
{
    const QStringList segments = path.mid(1).split(QLatin1Char('/'));
    if (!path.startsWith(QLatin1Char('/')) || !servedPlace(path, segments))
        return QString();
    if (segments.size() == 1)
        return resolve(folder, path);
    // The release folder before this server, only where it is the package
    // folder's own "updates" and not a link out of it.
    QString legacy;
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString updates = QFileInfo(QDir(folder).filePath(QStringLiteral("updates"))).canonicalFilePath();
    if (!root.isEmpty() && updates == root + QStringLiteral("/updates"))
        legacy = updates;
    // A signature lives where its package does.
    const QLatin1String suffix(RequestPaths::kSignatureSuffix);
    const QString package = path.endsWith(suffix) ? path.chopped(suffix.size()) : path;
    if (package != path) {
        if (!resolve(folder, package).isEmpty())
            return resolve(folder, path);
        if (!legacy.isEmpty() && !resolve(legacy, package).isEmpty())
            return resolve(legacy, path);
    }
    const QString current = resolve(folder, path);
    if (!current.isEmpty() || legacy.isEmpty())
        return current;
    return resolve(legacy, path);
}

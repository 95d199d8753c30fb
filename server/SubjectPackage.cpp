/*
 * Builds a subject's package, a zip holding the bank and, when there are pictures, a second zip of
 * them, and takes either entry back out to a file. build() collects and checks the pictures,
 * writes them to a temporary inner zip, then writes the package around it with the same writeZip.
 * Files are copied in pieces of 1 MiB in both directions, so memory use does not grow with the
 * bank.
 */
#include "SubjectPackage.h"

#include "Failure.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

// Entry name and file, streamed in pieces: a bank may be large.
bool writeZip(const QString& target, const QList<QPair<QString, QString>>& entries, QString* why)
{
    QuaZip zip(target);
    if (!zip.open(QuaZip::mdCreate))
        return failWith(why, QStringLiteral("无法写入数据包 %1").arg(target));
    bool ok = true;
    for (const auto& entry : entries) {
        QFile in(entry.second);
        QuaZipNewInfo info(entry.first);
        // The upper 16 bits carry the Unix mode: octal 100644, a regular file its owner may write
        // and others read, becomes 0x81A40000.
        info.externalAttr = quint32(0100644) << 16;
        QuaZipFile out(&zip);
        ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly, info);
        while (ok && !in.atEnd()) {
            const QByteArray piece = in.read(1 << 20);
            // An empty piece before the end is a failed read; without this test the loop would
            // never finish.
            ok = !piece.isEmpty() && out.write(piece) == piece.size();
        }
        if (out.isOpen())
            out.close();
        // Asked after the close, since closing the entry finishes it and can itself fail.
        ok = ok && out.getZipError() == 0;
        if (!ok) {
            failWith(why, QStringLiteral("无法把 %1 写入数据包").arg(entry.second));
            break;
        }
    }
    zip.close();
    // The zip's directory is written by close(), so its error is read only now. When an entry
    // failed, `ok` is false and the reason already given stays.
    return ok && (zip.getZipError() == 0 || failWith(why, QStringLiteral("无法写入数据包 %1").arg(target)));
}

} // namespace

bool SubjectPackage::takeImages(const QString& package, const QString& target)
{
    return takeEntry(package, QStringLiteral("images.zip"), target);
}

bool SubjectPackage::takeBank(const QString& package, const QString& target)
{
    return takeEntry(package, QStringLiteral("MedicalDB.db"), target);
}

bool SubjectPackage::takeEntry(const QString& package, const QString& name, const QString& target)
{
    QuaZip zip(package);
    // A package without the entry returns false here, before `target` is opened, so an existing
    // file there is untouched.
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name))
        return false;
    QuaZipFile in(&zip);
    QFile out(target);
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
    while (ok && !in.atEnd()) {
        const QByteArray piece = in.read(1 << 20);
        ok = !piece.isEmpty() && out.write(piece) == piece.size();
    }
    if (in.isOpen())
        in.close();
    // Flushed so that a write error still held back in the buffer counts as a failure.
    return ok && in.getZipError() == 0 && out.flush();
}

bool SubjectPackage::build(const QString& bank, const QString& images, const QString& target, QString* why,
                           const QString& keptImages)
{
    QList<QPair<QString, QString>> entries{{QStringLiteral("MedicalDB.db"), bank}};
    // Kept pictures go in only when no folder is named; a named folder replaces them, even an
    // empty one, which leaves the package without images.zip.
    if (images.isEmpty() && !keptImages.isEmpty())
        entries << qMakePair(QStringLiteral("images.zip"), keptImages);
    // Lives until build() returns, because the last writeZip still reads the inner zip from it;
    // its destructor then removes it.
    QTemporaryDir work(QFileInfo(target).absolutePath() + QStringLiteral("/.images-XXXXXX"));
    if (!images.isEmpty()) {
        const QFileInfo folder(images);
        if (!folder.isDir() || folder.isSymLink())
            return failWith(why, QStringLiteral("图片目录“%1”不存在或不是目录").arg(images));
        // Only the folder's own regular files: a link could lead anywhere.
        QList<QPair<QString, QString>> pictures;
        const QDir root(folder.absoluteFilePath());
        QDirIterator it(root.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            // Asked before isDir(), which follows a link and would let one to a folder pass as a
            // folder.
            if (file.isSymLink())
                return failWith(why, QStringLiteral("图片目录中的“%1”是链接，请换成文件本身").arg(root.relativeFilePath(file.filePath())));
            if (file.isDir())
                continue;
            if (!file.isFile())
                return failWith(why, QStringLiteral("图片目录中的“%1”不是普通文件").arg(root.relativeFilePath(file.filePath())));
            // With the folder /p, the file /p/a/1.png is stored as images/a/1.png.
            pictures << qMakePair(QStringLiteral("images/") + root.relativeFilePath(file.filePath()), file.filePath());
        }
        // The directory is listed in no fixed order; sorting by entry name makes the order of the
        // entries repeatable.
        std::sort(pictures.begin(), pictures.end());
        if (!pictures.isEmpty()) {
            if (!work.isValid())
                return failWith(why, QStringLiteral("无法在 %1 中建立工作目录").arg(QFileInfo(target).absolutePath()));
            const QString imageZip = work.filePath(QStringLiteral("images.zip"));
            if (!writeZip(imageZip, pictures, why))
                return false;
            entries << qMakePair(QStringLiteral("images.zip"), imageZip);
        }
    }
    return writeZip(target, entries, why);
}

#include "SubjectPackageInstaller.h"

#include "ArchiveExtractor.h"
#include "BankFileCheck.h"
#include "FolderTree.h"
#include "RenameJournal.h"
#include "ReviewSchedule.h"
#include "StagedFolder.h"
#include "SubjectFolders.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>

#include <cstdio>

namespace {
const char* const kBank = "MedicalDB.db";
const char* const kImages = "images.zip";

bool onDisk(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A review schedule in the folder is the old bank's (or a lost bank's): it
// goes aside as "MedicalDB.review-<stamp>.db", the stamp of the bank set
// aside, so the fresh bank starts a schedule of its own and a
// synchronisation fills it from the answers it brings. A schedule left
// beside the fresh bank would keep questions due that the bank shows
// unanswered.
QList<QPair<QString, QString>> scheduleAside(const QString& folder, const QString& stamp)
{
    const QString schedule = ReviewSchedule::fileBeside(QDir(folder).filePath(QLatin1String(kBank)));
    const QString kept = QDir(folder).filePath(QStringLiteral("MedicalDB.review-%1.db").arg(stamp));
    QList<QPair<QString, QString>> moves;
    // Its journal too: a journal left behind would be played into the new
    // schedule, one moved away into the old one, where it belongs.
    for (const QString& suffix : {QString(), QStringLiteral("-journal")}) {
        if (!onDisk(schedule + suffix))
            continue;
        if (onDisk(kept + suffix))
            qDebug() << "[Error:]" << "review schedule not moved aside with its bank:" << schedule + suffix;
        else
            moves.append({schedule + suffix, kept + suffix});
    }
    return moves;
}

// Removes the unpacked copies however the install ends.
struct WorkFolders
{
    QStringList paths;
    ~WorkFolders()
    {
        for (const QString& path : qAsConst(paths))
            FolderTree::remove(path);
    }
};
} // namespace

bool SubjectPackageInstaller::fail(const QString& text, const QString& detail)
{
    m_error = text;
    qDebug() << "[Error:]" << text << detail;
    return false;
}

bool SubjectPackageInstaller::install(const QString& archive, const QString& subjectFolder, bool /*direct*/)
{
    m_error.clear();
    m_movedAside.clear();
    const QString unpacked = archive + QStringLiteral(".unpack");
    const QString images = archive + QStringLiteral(".images");
    WorkFolders work;
    work.paths << unpacked << images;
    FolderTree::remove(unpacked);
    FolderTree::remove(images);

    ArchiveExtractor extractor;
    if (!extractor.extract(archive, unpacked))
        return fail(QStringLiteral("科目数据包无法解压."), extractor.errorText());
    const QString bank = unpacked + QLatin1Char('/') + QLatin1String(kBank);
    if (!QFileInfo(bank).isFile())
        return fail(QStringLiteral("科目数据包中没有题库文件."), archive);
    QString why;
    if (!BankFileCheck::opensWithKey(bank, &why))
        return fail(QStringLiteral("科目数据包中的题库无法打开."), why);

    const QString imageArchive = unpacked + QLatin1Char('/') + QLatin1String(kImages);
    const bool hasImages = QFileInfo(imageArchive).isFile();
    if (hasImages) {
        ArchiveExtractor imageExtractor;
        if (!imageExtractor.extract(imageArchive, images))
            return fail(QStringLiteral("科目图片包无法解压."), imageExtractor.errorText());
        if (!QFile::remove(imageArchive))
            return fail(QStringLiteral("科目图片包无法删除."), imageArchive);
    }

    // An install killed between its renames is finished first: the bank it
    // brought must be judged, never set aside as the broken one.
    if (QFileInfo(subjectFolder).isDir() && !RenameJournal::finish(subjectFolder))
        return fail(QStringLiteral("无法安装科目数据,原有数据未改变."), subjectFolder);
    // A bank that opens is never set aside to make room: only one that
    // cannot be opened is replaced (重新下载), kept under a time-stamped name.
    const QString target = subjectFolder + QLatin1Char('/') + QLatin1String(kBank);
    if (onDisk(target) && !SubjectFolders::bankBroken(subjectFolder))
        return fail(QStringLiteral("科目文件夹中已有可以使用的题库,未安装下载的科目,原有数据未改变."), subjectFolder);

    // Everything goes into a staging folder beside the subject folder first
    // and is renamed into place only when complete.
    StagedFolder staged(subjectFolder);
    if (!staged.prepare())
        return fail(QStringLiteral("无法创建科目目录."), subjectFolder);
    if (hasImages && !FolderTree::copy(images, staged.path(), true))
        return fail(QStringLiteral("科目图片无法复制."), staged.path());
    if (!FolderTree::copy(unpacked, staged.path(), true) || !staged.keepExistingFiles())
        return fail(QStringLiteral("科目数据无法复制."), staged.path());
    QMap<QString, QString> keptAside;
    // The journal takes only the names the program writes: ASCII digits.
    const QString stamp = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMddhhmmsszzz"));
    QString aside;
    if (onDisk(target)) {
        aside = QStringLiteral("%1/MedicalDB-%2.db").arg(subjectFolder, stamp);
        keptAside.insert(QLatin1String(kBank), aside);
    }
    if (!staged.commit(keptAside, scheduleAside(subjectFolder, stamp)))
        return fail(QStringLiteral("无法安装科目数据,原有数据未改变."), subjectFolder);
    m_movedAside = aside;
    QFile::remove(archive);
    return true;
}

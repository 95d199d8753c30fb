#include "RenameJournal.h"

#include "AtomicFile.h"
#include "FileFaults.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kHeading[] = "kestrova-renames 1";
// The longest journal a step writes is a subject's top-level entries.
const qint64 kMaxSize = 1 << 20;

// A subject install's work folders (StagedFolder) inside the folder.
const char kStaging[] = ".kestrova-staging/";
const char kPrevious[] = ".kestrova-previous/";

bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// One entry of the folder, none of the work names.
bool plainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\t')) && !name.contains(QLatin1Char('\n'))
        && name != QLatin1String(".kestrova-staging") && name != QLatin1String(".kestrova-previous")
        && name != QLatin1String(".kestrova-renames");
}

bool matches(const char* pattern, const QString& name)
{
    return QRegularExpression(QLatin1String(pattern)).match(name).hasMatch();
}

enum class Read { Missing, Whole, NotOurs, Failed };

// Opened without following a link or waiting on a pipe: only a plain file
// of a size a step writes is read.
Read readJournal(const QString& path, QByteArray* text)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int number = errno;
        if (number == ENOENT)
            return present(path) ? Read::NotOurs : Read::Missing;
        qDebug() << "[Error:]" << "rename journal not opened:" << path << SystemError(number).words();
        // A link (ELOOP) is never the program's.
        return number == ELOOP || number == ENXIO ? Read::NotOurs : Read::Failed;
    }
    struct stat st;
    Read result = Read::Whole;
    if (::fstat(fd, &st) != 0) {
        result = Read::Failed;
    } else if (!S_ISREG(st.st_mode) || st.st_size > kMaxSize) {
        result = Read::NotOurs;
    } else {
        char buffer[1 << 14];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result = Read::Failed;
                break;
            }
            if (n == 0)
                break;
            text->append(buffer, int(n));
            if (text->size() > kMaxSize) {
                result = Read::NotOurs;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

} // namespace

RenameJournal::RenameJournal(const QString& folder)
    : m_folder(folder)
{
}

QString RenameJournal::fileName(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral(".kestrova-renames"));
}

void RenameJournal::rename(const QString& from, const QString& to)
{
    m_entries.append({from, to});
}

void RenameJournal::remove(const QString& name)
{
    m_entries.append({QString(), name});
}

bool RenameJournal::accepted(const QString& from, const QString& to)
{
    // 数据备份, 数据还原 and 数据修复 (BankBackup): each copy is written
    // beside its target as "<name>.part" and takes the name by a rename; the
    // files they drop are removed.
    static const QStringList copies{QStringLiteral("MedicalDB.db"), QStringLiteral("MedicalDB.review.db"),
                                    QStringLiteral("BKMedicalDB.db"), QStringLiteral("BKMedicalDB.review.db"),
                                    QStringLiteral("BKMedicalDB.origin"), QStringLiteral("MedicalDB.db.before-restore"),
                                    QStringLiteral("MedicalDB.review.db.before-restore")};
    static const QStringList dropped{QStringLiteral("BKMedicalDB.review.db"), QStringLiteral("BKMedicalDB.origin"),
                                     QStringLiteral("MedicalDB.db-journal"), QStringLiteral("MedicalDB.review.db-journal"),
                                     QStringLiteral("MedicalDB.db.before-restore"),
                                     QStringLiteral("MedicalDB.review.db.before-restore")};
    // Never the bank itself: no step removes it.
    if (from.isEmpty())
        return dropped.contains(to);
    if (copies.contains(to) && from == to + QStringLiteral(".part"))
        return true;
    // A subject installed over one that is there (StagedFolder): the old
    // entries go to the work folder, the bank and its schedule under a
    // time-stamped name, and the new entries come out of the staging folder.
    if (from == QLatin1String("MedicalDB.db"))
        return matches("^MedicalDB-[0-9]{17}\\.db$", to);
    if (from == QLatin1String("MedicalDB.review.db"))
        return matches("^MedicalDB\\.review-[0-9]{17}\\.db$", to);
    if (from == QLatin1String("MedicalDB.review.db-journal"))
        return matches("^MedicalDB\\.review-[0-9]{17}\\.db-journal$", to);
    if (from.startsWith(QLatin1String(kStaging)))
        return plainName(to) && from.mid(int(qstrlen(kStaging))) == to;
    if (to.startsWith(QLatin1String(kPrevious)))
        return plainName(from) && to.mid(int(qstrlen(kPrevious))) == from;
    return false;
}

bool RenameJournal::begin(SystemError* error)
{
    QByteArray text = QByteArray(kHeading) + '\n';
    for (const Entry& entry : qAsConst(m_entries)) {
        // A start would set the journal aside and leave the step half done.
        if (!accepted(entry.from, entry.to)) {
            qDebug() << "[Error:]" << "rename journal entry a start would not follow:" << entry.from << entry.to;
            return false;
        }
        // A source that is not there would read as a rename already done
        // at the next start, and the renames before it would be skipped.
        if (!entry.from.isEmpty() && !present(QDir(m_folder).filePath(entry.from))) {
            qDebug() << "[Error:]" << "rename journal names a missing file:" << entry.from;
            return false;
        }
        text += entry.from.isEmpty() ? QByteArray("remove\t") + entry.to.toUtf8()
                                     : QByteArray("rename\t") + entry.from.toUtf8() + '\t' + entry.to.toUtf8();
        text += '\n';
    }
    return AtomicFile::write(fileName(m_folder), text, AtomicFile::regularMode(), error);
}

void RenameJournal::end()
{
    if (!QFile::remove(fileName(m_folder)) && present(fileName(m_folder)))
        qDebug() << "[Error:]" << "rename journal not removed:" << fileName(m_folder);
    AtomicFile::syncFolder(m_folder);
}

bool RenameJournal::parse(const QByteArray& text, QList<Entry>* entries)
{
    const QList<QByteArray> lines = text.split('\n');
    // Written in one step, so whole: anything else is not ours.
    if (lines.size() < 2 || lines.first() != kHeading || !lines.last().isEmpty())
        return false;
    for (int i = 1; i < lines.size() - 1; ++i) {
        const QStringList fields = QString::fromUtf8(lines.at(i)).split(QLatin1Char('\t'));
        Entry entry;
        if (fields.size() == 3 && fields.at(0) == QLatin1String("rename"))
            entry = {fields.at(1), fields.at(2)};
        else if (fields.size() == 2 && fields.at(0) == QLatin1String("remove"))
            entry = {QString(), fields.at(1)};
        else
            return false;
        if ((fields.size() == 3 && entry.from.isEmpty()) || !accepted(entry.from, entry.to)) {
            qDebug() << "[Error:]" << "rename journal names what no step writes:" << entry.from << entry.to;
            return false;
        }
        entries->append(entry);
    }
    return true;
}

bool RenameJournal::plainWay(const QString& folder, const QString& name)
{
    const int slash = name.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return true;
    // The work folder, if there, is a folder of its own, never a link.
    struct stat st;
    const QByteArray way = QFile::encodeName(QDir(folder).filePath(name.left(slash)));
    if (::lstat(way.constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISDIR(st.st_mode);
}

bool RenameJournal::setAside(const QString& folder, QString* setAsideAs)
{
    const QString journal = fileName(folder);
    const QString base = journal + QStringLiteral(".set-aside-")
                       + QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMddhhmmss"));
    QString aside = base;
    for (int n = 2; present(aside) && n < 100; ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    // rename(2) moves a link, a pipe or a folder itself, never what a link names.
    if (present(aside) || FileFaults::fails(FileFaults::Step::Rename, aside)
        || std::rename(QFile::encodeName(journal).constData(), QFile::encodeName(aside).constData()) != 0) {
        qDebug() << "[Error:]" << "rename journal not set aside:" << journal << SystemError::last().words();
        return false;
    }
    AtomicFile::syncFolder(folder);
    qDebug() << "[Error:]" << "rename journal not the program's, set aside unfollowed:" << aside;
    if (setAsideAs)
        *setAsideAs = aside;
    return true;
}

bool RenameJournal::finish(const QString& folder, Outcome* outcome, QString* setAsideAs)
{
    Outcome unused;
    Outcome& result = outcome ? *outcome : unused;
    result = Outcome::Done;
    const QString journal = fileName(folder);
    QByteArray text;
    QList<Entry> entries;
    bool ours = false;
    switch (readJournal(journal, &text)) {
    case Read::Missing:
        return true;
    case Read::Failed:
        qDebug() << "[Error:]" << "rename journal unreadable, kept:" << journal;
        result = Outcome::Unfinished;
        return false;
    case Read::NotOurs:
        qDebug() << "[Error:]" << "rename journal is not a plain file:" << journal;
        break;
    case Read::Whole:
        ours = parse(text, &entries);
        for (const Entry& entry : qAsConst(entries)) {
            if ((!entry.from.isEmpty() && !plainWay(folder, entry.from)) || !plainWay(folder, entry.to)) {
                qDebug() << "[Error:]" << "rename journal leads through a link:" << entry.from << entry.to;
                ours = false;
            }
        }
        break;
    }
    if (!ours) {
        if (!setAside(folder, setAsideAs)) {
            result = Outcome::Unfinished;
            return false;
        }
        result = Outcome::SetAside;
        return true;
    }

    const QDir dir(folder);
    // Every source was on disk when the journal was written and only its
    // own rename takes it away, so the last rename whose source is gone
    // was done, and all before it. A later rename may have put a file back
    // under an earlier source's name: that rename is not done again.
    int done = -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (!entries.at(i).from.isEmpty() && !present(dir.filePath(entries.at(i).from)))
            done = i;
    }
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries.at(i);
        const QString to = dir.filePath(entry.to);
        if (entry.from.isEmpty()) {
            // Removals name what the step must not leave behind (an old
            // journal of the replaced bank): safe to repeat.
            if (!present(to) || QFileInfo(to).isDir())
                continue;
            if (QFile::remove(to))
                qDebug() << "removed while finishing an interrupted step:" << entry.to;
            else
                qDebug() << "[Error:]" << "not removed while finishing an interrupted step:" << to;
            continue;
        }
        const QString from = dir.filePath(entry.from);
        if (i <= done || !present(from))
            continue;
        if (FileFaults::fails(FileFaults::Step::Rename, to)
            || std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
            qDebug() << "[Error:]" << "interrupted step not finished, cannot rename" << from << "to" << to;
            result = Outcome::Unfinished;
            return false;
        }
        qDebug() << "interrupted step finished:" << entry.from << "->" << entry.to;
    }
    AtomicFile::syncFolder(folder);
    if (!QFile::remove(journal)) {
        qDebug() << "[Error:]" << "rename journal not removed:" << journal;
        result = Outcome::Unfinished;
        return false;
    }
    AtomicFile::syncFolder(folder);
    return true;
}

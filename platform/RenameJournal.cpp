#include "RenameJournal.h"

#include "AtomicFile.h"
#include "FileFaults.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const char kHeading[] = "kestrova-renames 1";

bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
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

bool RenameJournal::begin()
{
    QByteArray text = QByteArray(kHeading) + '\n';
    for (const Entry& entry : qAsConst(m_entries)) {
        if ((!entry.from.isEmpty() && !safeName(entry.from)) || !safeName(entry.to))
            return false;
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
    return AtomicFile::write(fileName(m_folder), text);
}

void RenameJournal::end()
{
    if (!QFile::remove(fileName(m_folder)) && present(fileName(m_folder)))
        qDebug() << "[Error:]" << "rename journal not removed:" << fileName(m_folder);
    AtomicFile::syncFolder(m_folder);
}

bool RenameJournal::safeName(const QString& name)
{
    // Only names inside the folder; the journal is ours, but what it names
    // must never reach outside it however it reads.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(QLatin1Char('\t'))
        || name.contains(QLatin1Char('\n')))
        return false;
    for (const QString& part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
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
        if ((!entry.from.isEmpty() && !safeName(entry.from)) || !safeName(entry.to))
            return false;
        entries->append(entry);
    }
    return true;
}

bool RenameJournal::finish(const QString& folder)
{
    const QString journal = fileName(folder);
    if (!present(journal))
        return true;
    QFile file(journal);
    QList<Entry> entries;
    if (!file.open(QIODevice::ReadOnly) || !parse(file.readAll(), &entries)) {
        qDebug() << "[Error:]" << "rename journal unreadable, kept:" << journal;
        return false;
    }
    file.close();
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
            if (present(to) && !QFileInfo(to).isDir() && !QFile::remove(to))
                qDebug() << "[Error:]" << "not removed while finishing an interrupted step:" << to;
            continue;
        }
        const QString from = dir.filePath(entry.from);
        if (i <= done || !present(from))
            continue;
        if (FileFaults::fails(FileFaults::Step::Rename, to)
            || std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
            qDebug() << "[Error:]" << "interrupted step not finished, cannot rename" << from << "to" << to;
            return false;
        }
        qDebug() << "interrupted step finished:" << entry.from << "->" << entry.to;
    }
    AtomicFile::syncFolder(folder);
    if (!QFile::remove(journal)) {
        qDebug() << "[Error:]" << "rename journal not removed:" << journal;
        return false;
    }
    AtomicFile::syncFolder(folder);
    return true;
}

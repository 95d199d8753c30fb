/*
 * Keeps a bank's figures in a small text file of three lines: a header, the bank file's stamp and
 * the figures. stamp() puts the state of the bank file into one line, and read() gives figures
 * back only when that line equals the kept one. An empty stamp, from a missing or freshly written
 * bank, turns both read() and write() off.
 */
#include "HomeFiguresCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cstdio>
#include <sys/stat.h>

namespace {
// Compared whole in read(): changing this text makes files written earlier count as nothing kept.
const QByteArray kHeader("kestrova-home-figures 2");

bool statOf(const QString& file, struct stat* st)
{
    return !file.isEmpty() && ::stat(QFile::encodeName(file).constData(), st) == 0 && S_ISREG(st->st_mode);
}

// Gives device:inode:size:seconds.nanoseconds. The nanoseconds are not padded, so 1000.5 means 5
// ns past second 1000; that is enough for a text that is compared and not parsed.
QByteArray identityOf(const struct stat& st)
{
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':'
           + QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec))
           + '.' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
}
}

HomeFiguresCache::HomeFiguresCache(const QString& bankFile)
    : m_bankFile(bankFile)
{
    const QFileInfo info(bankFile);
    // Only the last suffix is replaced: "exam.2.db" gives "exam.2.figures".
    m_cacheFile = info.dir().filePath(info.completeBaseName() + QStringLiteral(".figures"));
}

QByteArray HomeFiguresCache::stamp(const QDateTime& now) const
{
    struct stat st;
    if (!statOf(m_bankFile, &st))
        return QByteArray();
    const qint64 modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    // With 3 seconds to settle, a bank modified at 10000 ms has no stamp at 12999 and has one from
    // 13000. A modification time ahead of `now` gives a negative age and no stamp either.
    if (now.toMSecsSinceEpoch() - modifiedMs < qint64(kSettledSecs) * 1000)
        return QByteArray();
    return identityOf(st);
}

bool HomeFiguresCache::read(const QByteArray& stamp, BankSummary* figures) const
{
    if (stamp.isEmpty())
        return false;
    QFile file(m_cacheFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 16384)
        return false;
    const QByteArray content = file.readAll();
    // write() puts this newline last, so a file cut short inside the figures is turned down here.
    if (!content.endsWith('\n'))
        return false;
    const QList<QByteArray> lines = content.left(content.size() - 1).split('\n');
    // The count must be exact, so figures whose text held a newline would not be read back.
    if (lines.size() != 3 || lines.at(0) != kHeader || lines.at(1) != stamp)
        return false;
    return BankSummary::fromText(lines.at(2), figures);
}

bool HomeFiguresCache::write(const QByteArray& stamp, const BankSummary& figures) const
{
    if (stamp.isEmpty())
        return false;
    const QByteArray content = kHeader + '\n' + stamp + '\n' + figures.toText() + '\n';
    // Written aside and renamed over the old one: a reader sees the old
    // figures or the new ones. Not synced; a file lost in a crash is only
    // counted again.
    const QString aside = m_cacheFile + QStringLiteral(".new");
    QFile file(aside);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        file.remove();
        return false;
    }
    file.close();
    // The C call replaces an existing target, where QFile::rename would refuse it.
    if (::rename(QFile::encodeName(aside).constData(), QFile::encodeName(m_cacheFile).constData()) != 0) {
        QFile::remove(aside);
        return false;
    }
    return true;
}

#include "HomeFiguresCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cstdio>
#include <sys/stat.h>

namespace {
const QByteArray kHeader("kestrova-home-figures 1");

bool statOf(const QString& file, struct stat* st)
{
    return !file.isEmpty() && ::stat(QFile::encodeName(file).constData(), st) == 0 && S_ISREG(st->st_mode);
}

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
    m_cacheFile = info.dir().filePath(info.completeBaseName() + QStringLiteral(".figures"));
}

QByteArray HomeFiguresCache::stamp(const QDateTime& now) const
{
    struct stat st;
    if (!statOf(m_bankFile, &st))
        return QByteArray();
    const qint64 modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    if (now.toMSecsSinceEpoch() - modifiedMs < qint64(kSettledSecs) * 1000)
        return QByteArray();
    return identityOf(st);
}

bool HomeFiguresCache::read(const QByteArray& stamp, Figures* figures) const
{
    if (stamp.isEmpty())
        return false;
    QFile file(m_cacheFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 4096)
        return false;
    const QByteArray content = file.readAll();
    if (!content.endsWith('\n'))
        return false;
    const QList<QByteArray> lines = content.left(content.size() - 1).split('\n');
    if (lines.size() != 3 || lines.at(0) != kHeader || lines.at(1) != stamp)
        return false;
    const QList<QByteArray> fields = lines.at(2).split(' ');
    if (fields.size() != 5)
        return false;
    int values[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        values[i] = fields.at(i).toInt(&ok);
        if (!ok || values[i] < 0)
            return false;
    }
    *figures = Figures{values[0], values[1], values[2], values[3], values[4]};
    return true;
}

bool HomeFiguresCache::write(const QByteArray& stamp, const Figures& figures) const
{
    if (stamp.isEmpty())
        return false;
    QByteArray content = kHeader + '\n' + stamp + '\n';
    for (int value : {figures.total, figures.done, figures.right, figures.wrong, figures.viewed})
        content += QByteArray::number(value) + ' ';
    content.chop(1);
    content += '\n';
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
    if (::rename(QFile::encodeName(aside).constData(), QFile::encodeName(m_cacheFile).constData()) != 0) {
        QFile::remove(aside);
        return false;
    }
    return true;
}

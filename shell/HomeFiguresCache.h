#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The home page's bank-wide figures, kept beside the bank between starts:
// on a large bank counting them means deciphering the whole question table,
// and a start would otherwise show the page without them for that long.
// Kept figures are only offered for the very bank file they were counted on
// (device, inode, size and modification time), and only while the bank has
// been left alone for a while, so that a later write within the file
// system's time stamp resolution cannot go unseen. The page keeps them when
// a count ends with the bank unchanged since it started, and as it closes
// when nothing was written through the store since its last count.
class HomeFiguresCache
{
public:
    struct Figures
    {
        int total = 0;
        int done = 0;
        int right = 0;
        int wrong = 0;
        int viewed = 0;
    };

    // The bank file whose figures are kept (the cache sits beside it).
    explicit HomeFiguresCache(const QString& bankFile);

    // The bank file's identity as it is now; empty when it is missing or was
    // written less than kSettledSecs before `now`.
    QByteArray stamp(const QDateTime& now = QDateTime::currentDateTimeUtc()) const;

    // The figures kept for `stamp`; false when none are (or `stamp` is empty).
    bool read(const QByteArray& stamp, Figures* figures) const;
    // Keeps `figures` for `stamp`; nothing when `stamp` is empty. A torn
    // write reads as nothing kept.
    bool write(const QByteArray& stamp, const Figures& figures) const;

    QString cacheFile() const { return m_cacheFile; }

    static const int kSettledSecs = 3;

private:
    QString m_bankFile;
    QString m_cacheFile;
};

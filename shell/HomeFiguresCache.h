#pragma once

#include "BankSummary.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The home page's bank summary (figures and recent sections), kept beside
// the bank between starts: on a large bank counting it means deciphering
// the whole question table, and a start would otherwise count it again.
// Kept figures are only offered for the very bank file they were counted on
// (device, inode, size and modification time), and only while the bank has
// been left alone for a while, so that a later write within the file
// system's time stamp resolution cannot go unseen. The page keeps it when
// a count ends with the bank unchanged since it started, and as it closes
// while the store has kept it current.
class HomeFiguresCache
{
public:

    // The bank file whose figures are kept (the cache sits beside it).
    explicit HomeFiguresCache(const QString& bankFile);

    // The bank file's identity as it is now; empty when it is missing or was
    // written less than kSettledSecs before `now`.
    QByteArray stamp(const QDateTime& now = QDateTime::currentDateTimeUtc()) const;

    // The figures kept for `stamp`; false when none are (or `stamp` is empty).
    bool read(const QByteArray& stamp, BankSummary* figures) const;
    // Keeps `figures` for `stamp`; nothing when `stamp` is empty. A torn
    // write reads as nothing kept.
    bool write(const QByteArray& stamp, const BankSummary& figures) const;

    QString cacheFile() const { return m_cacheFile; }

    static const int kSettledSecs = 3;

private:
    QString m_bankFile;
    QString m_cacheFile;
};

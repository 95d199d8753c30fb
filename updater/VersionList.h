#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Versions are decimal texts with three decimals ("1.023"), compared and
// counted as single-precision numbers.
class VersionList
{
public:
    // The versions after `local` up to `server` in steps of 0.001, at most
    // 100, each with three decimals. Texts that are no numbers, and
    // non-finite ones, count as 0.
    static QStringList make(const QString& server, const QString& local);
    static float toNumber(const QString& text);

    static constexpr int maxEntries = 100;
};

/*
 * Answers how much room a folder's disk has, from QStorageInfo or from a function set in its
 * place.
 */
#include "FreeSpace.h"

#include <QStorageInfo>

namespace {
std::function<qint64(const QString&)>& measured()
{
    static std::function<qint64(const QString&)> measure;
    return measure;
}
} // namespace

qint64 FreeSpace::available(const QString& folder)
{
    if (measured())
        return measured()(folder);
    const QStorageInfo disk(folder);
    return disk.isValid() && disk.isReady() ? disk.bytesAvailable() : -1;
}

bool FreeSpace::lacks(const QString& folder, qint64 bytes)
{
    const qint64 room = available(folder);
    // An unknown room of -1 is no lack; with 100 bytes free, 101 lack and 100 do not.
    return room >= 0 && room < bytes;
}

void FreeSpace::setMeasure(std::function<qint64(const QString& folder)> measure)
{
    measured() = std::move(measure);
}

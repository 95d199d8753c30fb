#pragma once

#include <QString>

#include <functional>

// Room left on the disk of a folder, as a step sees it before it starts:
// only a lack it can tell for certain stops the step there.
class FreeSpace
{
public:
    // Bytes this program may still write on the disk of `folder`; -1 when
    // the system does not tell.
    static qint64 available(const QString& folder);
    // Whether `bytes` certainly do not fit on the disk of `folder`.
    static bool lacks(const QString& folder, qint64 bytes);
    // Tests measure a disk they cannot fill; an empty function restores the
    // system's figure.
    static void setMeasure(std::function<qint64(const QString& folder)> measure);
};

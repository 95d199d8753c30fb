#pragma once

#include <QString>

// A stable identifier of this computer for the maker's services. It is
// derived from the system's machine id with a keyed SHA-256 of our own, so
// the raw id, which other software relies on, never leaves the computer.
class MachineId
{
public:
    // Empty when the system has no machine id.
    static QString value();
    // The identifier derived from the id stored in `path`.
    static QString fromFile(const QString& path);
    static QString derive(const QByteArray& systemId);
};

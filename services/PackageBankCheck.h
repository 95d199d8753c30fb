#pragma once

#include <QString>

// Whether a bank file that came from a package opens with the program's
// key ([Data] DBKey) and has the question table. Checked on a connection of
// its own, so the bank in use stays open.
class PackageBankCheck
{
public:
    static bool opensWithKey(const QString& file, QString* error = nullptr);
};

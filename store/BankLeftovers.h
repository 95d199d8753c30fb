#pragma once

#include <QString>
#include <QStringList>

// The half-made copies that a backup or a restore killed mid-way leaves in
// the data folder (a bank copy can be as large as the bank). They are
// removed when the program opens its bank at start, where no copy of this
// folder can be running: one program per folder.
class BankLeftovers
{
public:
    // The names, relative to the data folder.
    static QStringList names();
    // Removes those of `folder` (links as links); the number removed.
    static int sweep(const QString& folder);
};

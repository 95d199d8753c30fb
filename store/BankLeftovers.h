#pragma once

#include "RenameJournal.h"

#include <QString>
#include <QStringList>

// What a backup, a restore, a repair or a subject download killed mid-way
// leaves in the data folder. At start, where no copy of this folder can be
// running (one program per folder), a step killed between its renames is
// finished first (RenameJournal); only then are the half-made copies
// removed (a bank copy can be as large as the bank). A file that may be the
// only copy of a bank or a schedule is never removed.
class BankLeftovers
{
public:
    // The names, relative to the data folder.
    static QStringList names();
    // Finishes an interrupted step of `folder`, then removes its leftovers
    // (links as links); the number removed. Nothing is removed while a
    // step cannot be finished, nor at the start that set a journal aside
    // (RenameJournal::finish tells which in `journal` and `setAsideAs`):
    // what it named stays for one start more, for the user to look at.
    static int sweep(const QString& folder, RenameJournal::Outcome* journal = nullptr, QString* setAsideAs = nullptr);
};

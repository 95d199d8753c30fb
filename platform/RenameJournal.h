#pragma once

#include "SystemError.h"

#include <QList>
#include <QString>

// A step that replaces files by several renames in one folder writes the
// whole list here before its first rename, once every source is complete
// on disk. Killed between two renames, the step is finished at the next
// start by doing the renames still left (a rename whose source is gone was
// done); no source named here is ever swept as a leftover, for between two
// renames it can be the only copy of a bank or a schedule.
//
// Only what the program's own steps note is followed (accepted()): a
// journal naming anything else, or one that is not a plain file, is not
// the program's and is set aside unread.
class RenameJournal
{
public:
    // Names relative to `folder`, which holds the journal.
    explicit RenameJournal(const QString& folder);

    void rename(const QString& from, const QString& to);
    // Removed at its place in the order; it may be missing.
    void remove(const QString& name);

    // Written in one step and flushed to disk; false when it cannot be, when
    // an entry is not one a start would follow, or when a source named is
    // not there (no rename may start then). A write that failed gives the
    // system's error in `error`.
    bool begin(SystemError* error = nullptr);
    // The step is done or undone: the journal goes.
    void end();

    enum class Outcome {
        Done,        // no journal, or its step finished and the journal gone
        SetAside,    // not the program's: moved aside, nothing done by it
        Unfinished   // a rename failed or it cannot be read: kept for the next start
    };
    // Finishes the step a journal in `folder` describes and removes it.
    // True when no journal is left in its place (Done, SetAside). A journal
    // set aside keeps its name in `setAsideAs`.
    static bool finish(const QString& folder, Outcome* outcome = nullptr, QString* setAsideAs = nullptr);
    static QString fileName(const QString& folder);

    // Whether renaming `from` to `to` (from empty: removing `to`) is a step
    // the program notes: a backup, a restore, a repair, a subject install.
    static bool accepted(const QString& from, const QString& to);

private:
    struct Entry
    {
        QString from;  // empty: a removal of `to`
        QString to;
    };
    static bool parse(const QByteArray& text, QList<Entry>* entries);
    // No part on the way to `name` in `folder` is a link or a file.
    static bool plainWay(const QString& folder, const QString& name);
    static bool setAside(const QString& folder, QString* setAsideAs);

    QString m_folder;
    QList<Entry> m_entries;
};

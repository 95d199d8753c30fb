#pragma once

#include <QList>
#include <QString>

// A step that replaces files by several renames in one folder writes the
// whole list here before its first rename, once every source is complete
// on disk. Killed between two renames, the step is finished at the next
// start by doing the renames still left (a rename whose source is gone was
// done); no source named here is ever swept as a leftover, for between two
// renames it can be the only copy of a bank or a schedule.
class RenameJournal
{
public:
    // Names relative to `folder`, which holds the journal.
    explicit RenameJournal(const QString& folder);

    void rename(const QString& from, const QString& to);
    // Removed at its place in the order; it may be missing.
    void remove(const QString& name);

    // Written in one step and flushed to disk; false when it cannot be, or
    // when a source named is not there (no rename may start then).
    bool begin();
    // The step is done or undone: the journal goes.
    void end();

    // Finishes the step a journal in `folder` describes and removes it.
    // True when no journal is left; false when a rename failed or the
    // journal cannot be read, and then it stays for the next start.
    static bool finish(const QString& folder);
    static QString fileName(const QString& folder);

private:
    struct Entry
    {
        QString from;  // empty: a removal of `to`
        QString to;
    };
    static bool parse(const QByteArray& text, QList<Entry>* entries);
    static bool safeName(const QString& name);

    QString m_folder;
    QList<Entry> m_entries;
};

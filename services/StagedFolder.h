#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// Fills a staging folder and then moves what it holds into a target folder
// by renames, so the target never holds half a content. A target that does
// not exist yet is made by renaming a staging folder beside it. In a target
// that exists, the staging folder lies inside it and each entry already
// there is first moved aside; a failure at any step puts every entry back
// where it was.
class StagedFolder
{
public:
    explicit StagedFolder(const QString& target);
    // Removes the work folders, whatever is left in them.
    ~StagedFolder();

    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // The staging folder, emptied and made anew by prepare(); false when
    // the target is a link or a file.
    QString path() const { return m_staging; }
    bool prepare();

    // Copies into a staged folder what the target's folder of the same name
    // holds and the staged one lacks, so moving it in keeps the old files.
    bool keepExistingFiles();

    // Moves the staged entries into the target. `keptAside` names entries
    // whose old version is kept at the given path instead of being dropped.
    // `thenMoved` are renames inside the target done right after, as part
    // of the same step. In a target that exists the renames are noted
    // first (RenameJournal), so that a start after a kill finishes them.
    bool commit(const QMap<QString, QString>& keptAside = {},
                const QList<QPair<QString, QString>>& thenMoved = {});

private:
    bool move(const QString& from, const QString& to);
    void undo();

    QString m_target;
    QString m_staging;
    QString m_aside;
    QList<QPair<QString, QString>> m_moves;  // done renames, from and to
};

#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// Fills a folder beside a target folder and then moves what it holds into
// the target by renames, so the target never holds half a content. An entry
// already in the target is first moved aside; a failure at any step puts
// every entry back where it was. A target that does not exist yet is made by
// renaming the whole staging folder.
class StagedFolder
{
public:
    explicit StagedFolder(const QString& target);
    // Removes the staging and aside folders, whatever is left in them.
    ~StagedFolder();

    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // The staging folder, emptied and made anew by prepare().
    QString path() const { return m_staging; }
    bool prepare();

    // Copies into a staged folder what the target's folder of the same name
    // holds and the staged one lacks, so moving it in keeps the old files.
    bool keepExistingFiles();

    // Moves the staged entries into the target. `keptAside` names entries
    // whose old version is kept at the given path instead of being dropped.
    bool commit(const QMap<QString, QString>& keptAside = {});

private:
    bool move(const QString& from, const QString& to);
    void undo();

    QString m_target;
    QString m_staging;
    QString m_aside;
    QList<QPair<QString, QString>> m_moves;  // done renames, from and to
};

#pragma once

#include "ServerSettings.h"
#include "ReleaseStore.h"

#include <QString>

class SigningKey;

// Signed update releases: the package and its ".sig" in the package folder
// at the paths the program's updater asks for ("client/dll/v1.002.zip",
// "client/program/morvinel.zip"), where the package route serves them, and
// the newest version of each kind for the version routes. Knows no HTTP.
class ReleaseService
{
public:
    enum Kind { Program, Database };

    // The updater refuses larger packages.
    static constexpr qint64 maxPackageBytes = qint64(1) << 30;

    ReleaseService(ReleaseStore& releases, const ServerSettings& settings);

    static QString kindName(Kind kind);
    // The package's path in the package folder, as the updater asks for it.
    static QString packagePath(Kind kind, const QString& version);

    // What the version route answers: the newest version released, or
    // "0.000", which no installed program takes as newer.
    ReleaseStore::Outcome announced(Kind kind, QString& version);

    // Signs and stores `zipFile` as `version` of `kind`, then announces it.
    // False with a one-line reason in Chinese: a version not above the
    // current one (or, for a database, not the next step), a file that is
    // not a zip, a package the updater would refuse (an unsafe entry, a
    // file the program writes for the student, a bank, a file that would
    // land elsewhere; PackageContents), a store that cannot be written.
    bool publish(Kind kind, const QString& version, const QString& zipFile, const SigningKey& key, QString* error);

    // Where `publish` stores that release's package; empty without a
    // package folder.
    QString storedPath(Kind kind, const QString& version) const;

private:
    ReleaseStore& m_releases;
    QString m_packageDir;
};

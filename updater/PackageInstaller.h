#pragma once

#include "PackageContents.h"

#include <QString>
#include <QStringList>

// Installs the unpacked entries of an update package over the program
// folder, each where PackageContents places it, each file replacing its
// target through a temporary file and a rename. A package that
// PackageContents refuses is not installed at all; "Config.ini" is never
// installed, the entries after it are.
class PackageInstaller
{
public:
    PackageInstaller(const QString& stagingFolder, const QString& programFolder);

    // `entries` as the extractor lists them. False with nothing installed
    // when the package is refused (contents() says why); otherwise true
    // when every entry that is to be installed is in place, a failed entry
    // being logged and the others still installed.
    bool install(const QStringList& entries);
    bool refused() const { return m_refused; }
    const PackageContents& contents() const { return m_contents; }

private:
    QString m_staging;
    QString m_program;
    PackageContents m_contents;
    bool m_refused = false;
};

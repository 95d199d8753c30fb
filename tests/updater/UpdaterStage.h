#pragma once

#include "HttpStandIn.h"
#include "TempProgramFolder.h"
#include "PackageSigner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A program folder with a fake main program, a key pair and a stand-in of
// the version service and package host, for one update run.
//
// The fake main program is a script named like the main program that
// appends "<current folder>|<argument count>|<first argument>" to
// "started.txt", so a test sees where, how and how often it was started.
class UpdaterStage
{
public:
    UpdaterStage();

    TempProgramFolder folder;
    HttpStandIn server;
    PackageSigner signer;

    void serveVersions(const QByteArray& program, const QByteArray& database);
    // A package at `path` with a good signature at `path` + ".sig": signed
    // as the program package at the served program version, or as a
    // database package at the version its name gives ("v1.002.zip").
    void servePackage(const QString& path, const QByteArray& zip);

    QStringList started() const;         // lines of started.txt
    bool waitForStart() const;           // true once the fake has run
    QStringList requestPaths() const;
    QString config(const QString& key) const;
    QByteArray fileContent(const QString& name) const;

    static QByteArray fakeProgram(const QByteArray& marker);

private:
    QString m_programVersion;
};

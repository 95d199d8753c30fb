/*
 * Prepares what one updater run needs and reads back what the run left behind. The constructor
 * writes an executable script as the main program and points the settings at the local server and
 * the signer's key. Tests call serveVersions before servePackage, because a program package is
 * signed for the version remembered there. After the run, started.txt, the request list, the
 * settings and the folder's files tell what happened.
 */
#include "UpdaterStage.h"

#include "ConfigFile.h"
#include "ProgramFolder.h"

#include <QFile>
#include <QtTest>

// The relative started.txt lands in the folder the script is started in, so a start from elsewhere
// leaves no line where started() looks.
QByteArray UpdaterStage::fakeProgram(const QByteArray& marker)
{
    return "#!/bin/sh\nprintf '%s|%s|%s|" + marker + "\\n' \"$(pwd)\" \"$#\" \"$1\" >> started.txt\n";
}

UpdaterStage::UpdaterStage()
{
    const QString program = folder.filePath(ProgramFolder::mainProgramFileName());
    QFile f(program);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(fakeProgram("old"));
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                         | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }
    ConfigFile::setValue(QStringLiteral("Server/ApiUrl"), server.baseUrlText());
    ConfigFile::setValue(QStringLiteral("Server/PackageUrl"), server.baseUrlText() + QStringLiteral("/"));
    ConfigFile::setValue(QStringLiteral("Server/UpdatePublicKey"), signer.publicKeyText());
    ConfigFile::setValue(QStringLiteral("Version/PROGRAM"), QStringLiteral("1.000"));
    ConfigFile::setValue(QStringLiteral("Version/DATABASE"), QStringLiteral("1.000"));
    ConfigFile::setValue(QStringLiteral("AppModel/model"), QStringLiteral("0"));
}

void UpdaterStage::serveVersions(const QByteArray& program, const QByteArray& database)
{
    // Only the signed version is trimmed; the reply keeps its blanks.
    m_programVersion = QString::fromUtf8(program).trimmed();
    server.route("GET", QStringLiteral("/client/verProgram.php"), HttpStandIn::Reply::ok(program));
    server.route("GET", QStringLiteral("/client/verDll.php"), HttpStandIn::Reply::ok(database));
}

void UpdaterStage::servePackage(const QString& path, const QByteArray& zip)
{
    HttpStandIn::Reply reply(200, zip);
    reply.contentType = "application/zip";
    server.route("GET", path, reply);
    const bool program = path.startsWith(QLatin1String("/client/program/"));
    const QString name = path.section(QLatin1Char('/'), -1);
    // Drops the leading v and the trailing .zip: "v1.002.zip" has 10 characters, and 10 - 5 leaves
    // "1.002".
    const QString version = program ? m_programVersion : name.mid(1, name.size() - int(strlen("v.zip")));
    server.route("GET", path + QStringLiteral(".sig"),
                 HttpStandIn::Reply::ok(signer.signPackage(program ? "program" : "database", version, zip)));
}

QStringList UpdaterStage::started() const
{
    QFile f(folder.filePath(QStringLiteral("started.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Polls up to 500 times, 20 ms apart, so about 10 seconds before it gives up.
bool UpdaterStage::waitForStart() const
{
    // The fake runs detached; its line appears shortly after the start.
    for (int i = 0; i < 500 && started().isEmpty(); ++i)
        QTest::qWait(20);
    return !started().isEmpty();
}

QStringList UpdaterStage::requestPaths() const
{
    QStringList paths;
    for (const HttpStandIn::Request& r : server.requests())
        paths << r.path;
    return paths;
}

QString UpdaterStage::config(const QString& key) const
{
    return ConfigFile::value(key);
}

QByteArray UpdaterStage::fileContent(const QString& name) const
{
    QFile f(folder.filePath(name));
    // Keeps an absent file apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

/*
 * Builds bank packages in memory and answers HTTP requests with them, along with a catalogue,
 * repair links and version texts. start() drives it: the signing key comes first, then each
 * subject's package, then the routes. The package routes are made from the map that the builds
 * fill, so the builds must precede them. Settings of the program folder are read and written by
 * switching the process's current folder for a moment. A step that fails leaves its reason in the
 * error text and ends the start.
 */
#include "ServicesStandIn.h"

#include "BankTool.h"
#include "CatalogueFormat.h"
#include "ConfigFile.h"
#include "RequestFields.h"
#include "RequestPaths.h"
#include "SqliteClass.h"
#include "ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString ServicesStandIn::programSetting(const QString& key) const
{
    // Config.ini of the program folder, read with the program's own codec.
    const QString previous = QDir::currentPath();
    // ConfigFile takes no folder, so the current one is switched around the call. It belongs to
    // the whole process, so nothing else may rely on relative paths meanwhile.
    QDir::setCurrent(m_programFolder);
    const QString value = ConfigFile::value(key);
    QDir::setCurrent(previous);
    return value;
}

// Both paths are made absolute at once, because programSetting() changes the current folder and a
// relative path would then point elsewhere.
ServicesStandIn::ServicesStandIn(const QString& programFolder, const QString& workFolder)
    : m_programFolder(QFileInfo(programFolder).absoluteFilePath())
    , m_workFolder(QFileInfo(workFolder).absoluteFilePath())
{
}

// The code ties a subject's package to its catalogue entry, and the isn is what a repair request
// is matched against, so both must differ between subjects.
QList<ServicesStandIn::Subject> ServicesStandIn::subjects()
{
    return {
        {QStringLiteral("医师资格"), QStringLiteral("临床类别"), QStringLiteral("2027 临床执业医师 题库"),
         QStringLiteral("LCYS"), QStringLiteral("K2027LCYS01K"), 0},
        {QStringLiteral("医师资格"), QStringLiteral("临床类别"), QStringLiteral("2027 临床助理医师 题库"),
         QStringLiteral("LCZL"), QStringLiteral("K2027LCZL01K"), 2000},
    };
}

// Returns false so that a caller can store the reason and leave in one statement.
bool ServicesStandIn::fail(const QString& text)
{
    m_error = text;
    return false;
}

// Makes the bank and pictures as files in a folder of the subject's own, zips them into m_packages
// and deletes the folder. After a failure the folder stays until the next build of that subject
// clears it.
bool ServicesStandIn::buildPackage(const Subject& subject)
{
    const QString folder = m_workFolder + QLatin1Char('/') + subject.code;
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot make %1").arg(folder));
    // Takes both the output and the errors of the tool; it becomes the error text when a command
    // fails.
    QString log;
    QTextStream out(&log);
    // The packages are built on a store of their own, never the one the
    // program under test has open.
    static int builds = 0;
    // The counter is static, so store names stay distinct across subjects and across instances in
    // one process.
    SqliteClass builder(QStringLiteral("standin-package-%1").arg(++builds));
    BankTool tool(builder, out, out);
    const QString config = m_programFolder + QStringLiteral("/Config.ini");
    const QString bank = folder + QStringLiteral("/MedicalDB.db");
    // The sample's pictures serve every subject.
    if (tool.run({QStringLiteral("create-sample"), folder, QStringLiteral("--config"), config}) != 0)
        return fail(log);
    // With 0 the sample bank is kept. With 2000, say, only the bank file is replaced by a
    // generated one, and the pictures of create-sample remain.
    if (subject.questions > 0) {
        QFile::remove(bank);
        if (tool.run({QStringLiteral("generate"), bank, QStringLiteral("--questions"), QString::number(subject.questions),
                      QStringLiteral("--config"), config}) != 0)
            return fail(log);
    }
    // Gives the bank the identity that the catalogue and the repair route use for this subject;
    // sysTypeISN carries the title in its memo.
    const QStringList statements{
        QStringLiteral("update sysConfig set value = '%1', memo = '%2' where key = 'sysTypeISN'").arg(subject.isn, subject.name),
        QStringLiteral("update sysConfig set value = '%1' where key = 'sysKeMu'").arg(subject.code),
    };
    for (const QString& statement : statements) {
        if (tool.run({QStringLiteral("sql"), bank, statement, QStringLiteral("--config"), config}) != 0)
            return fail(log);
    }
    // The store lets go of the bank before the file is read as plain bytes below.
    builder.closeDB();

    ZipFixture images;
    images.addFolder(QStringLiteral("images/"));
    const QDir pictures(folder + QStringLiteral("/images"));
    // Sorted by name, so the order inside the zip does not depend on the file system.
    for (const QString& name : pictures.entryList(QDir::Files, QDir::Name))
        images.addFile(QStringLiteral("images/") + name, readFile(pictures.filePath(name)));
    ZipFixture package;
    package.addFile(QStringLiteral("MedicalDB.db"), readFile(bank));
    package.addFile(QStringLiteral("images.zip"), images.bytes());
    m_packages.insert(subject.code, package.bytes());
    QDir(folder).removeRecursively();
    return true;
}

// Built anew for each request from the fixed subject list and the current base URL.
QByteArray ServicesStandIn::catalogue() const
{
    // Categories and sub-categories in the order first met.
    CatalogueFormat::Writer writer;
    for (const Subject& subject : subjects())
        writer.add(subject.category, subject.subCategory,
                   {subject.name, baseUrl() + QStringLiteral("/install_%1.zip").arg(subject.code)});
    return writer.json();
}

void ServicesStandIn::addCatalogueRoutes()
{
    m_server.route("GET", QLatin1String(RequestPaths::kCatalogue),
                   [this](const HttpStandIn::Request&) { return HttpStandIn::Reply::json(catalogue()); });
    // Each reply holds its package's bytes, so the map must be full by now; a package added later
    // would get no route.
    for (auto it = m_packages.constBegin(); it != m_packages.constEnd(); ++it) {
        HttpStandIn::Reply reply = HttpStandIn::Reply::ok(it.value());
        reply.contentType = "application/zip";
        m_server.route("GET", QLatin1Char('/') + RequestPaths::subjectPackage(it.key()), reply);
    }
}

void ServicesStandIn::addRepairRoutes()
{
    // dir2 is the bank's sysTypeISN without its first and last character.
    m_server.route("GET", QLatin1String(RequestPaths::kRepair), [this](const HttpStandIn::Request& request) {
        const QString dir2 = request.queryValue(QLatin1String(RequestFields::kRepairCode));
        for (const Subject& subject : subjects()) {
            // For K2027LCYS01K, 12 characters long, mid(1, 10) gives 2027LCYS01, which the request
            // must equal exactly. A code that matches no subject gets a 404.
            if (subject.isn.mid(1, subject.isn.size() - 2) == dir2) {
                return HttpStandIn::Reply::json(
                    CatalogueFormat::writeRepairLink(baseUrl() + QStringLiteral("/install_%1.zip").arg(subject.code)));
            }
        }
        return HttpStandIn::Reply::empty(404);
    });
}

bool ServicesStandIn::useSigningKey()
{
    // Kept in the work folder, so the key a program folder was given stays
    // good for the next start.
    if (!QDir().mkpath(m_workFolder) || !m_signer.useKeyFile(m_workFolder + QStringLiteral("/update-signing-key")))
        return fail(QStringLiteral("cannot keep an update signing key in %1").arg(m_workFolder));
    return true;
}

// Signs the bytes once, at registration. The signature is made over the kind and version given
// here too, so these must be the ones the updater expects. Only the package is slowed by paceMs,
// not its signature.
void ServicesStandIn::addSignedPackage(const QString& path, const QByteArray& kind, const QString& version,
                                       const QByteArray& bytes, int paceMs)
{
    HttpStandIn::Reply package = HttpStandIn::Reply::ok(bytes);
    package.contentType = "application/zip";
    package.paceMs = paceMs;
    m_server.route("GET", path, package);
    m_server.route("GET", path + QLatin1String(RequestPaths::kSignatureSuffix),
                   HttpStandIn::Reply{200, m_signer.signPackage(kind, version, bytes)});
}

// The versions are read once, when the routes are made; a later change in Config.ini is not served
// until the next start. A missing version is answered as 1.000.
void ServicesStandIn::addVersionRoutes()
{
    // The versions the program folder has: the updater finds nothing newer.
    const QByteArray program = programSetting(QStringLiteral("Version/PROGRAM")).toLatin1();
    const QByteArray database = programSetting(QStringLiteral("Version/DATABASE")).toLatin1();
    m_server.route("GET", QLatin1String(RequestPaths::kProgramVersion), HttpStandIn::Reply::ok(program.isEmpty() ? "1.000" : program));
    m_server.route("GET", QLatin1String(RequestPaths::kDatabaseVersion), HttpStandIn::Reply::ok(database.isEmpty() ? "1.000" : database));
}

bool ServicesStandIn::start()
{
    // The server is expected to be listening already; start() only checks it and adds the content.
    if (!m_server.isListening())
        return fail(QStringLiteral("cannot listen on 127.0.0.1"));
    // useSigningKey() has set the error text itself, as buildPackage() does below, so it is not
    // overwritten here.
    if (!useSigningKey())
        return false;
    if (m_serveSubjects) {
        for (const Subject& subject : subjects()) {
            if (!buildPackage(subject))
                return false;
        }
        addCatalogueRoutes();
        addRepairRoutes();
    }
    addVersionRoutes();
    addRecordRoutes();
    addFeedbackRoutes();
    addSiteRoutes();
    return true;
}

// An empty base clears the hosts that have no address of their own. An empty public key leaves the
// stored one as it is, so going offline does not remove it.
bool ServicesStandIn::writeServerUrls(const QString& programFolder, const QString& base, const QString& updatePublicKey,
                                      const QString& recordBase, const QString& apiBase)
{
    const QString previous = QDir::currentPath();
    if (!QDir::setCurrent(programFolder))
        return false;
    bool ok = true;
    // The write stands left of && so that it runs even after an earlier one failed; the result is
    // true only if they all succeeded.
    ok = ConfigFile::setValue(QStringLiteral("Server/SiteUrl"), base) && ok;
    for (const char* key : {"Server/ApiUrl", "Server/PackageUrl"})
        ok = ConfigFile::setValue(QLatin1String(key), apiBase.isEmpty() ? base : apiBase) && ok;
    ok = ConfigFile::setValue(QStringLiteral("Server/RecordUrl"), recordBase.isEmpty() ? base : recordBase) && ok;
    if (!updatePublicKey.isEmpty())
        ok = ConfigFile::setValue(QStringLiteral("Server/UpdatePublicKey"), updatePublicKey) && ok;
    // Reached after failed writes too, so the caller's current folder comes back.
    QDir::setCurrent(previous);
    return ok;
}

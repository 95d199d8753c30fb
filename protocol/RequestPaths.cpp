/*
 * Defines the server's routes and puts together the names of update packages. The routes are also
 * gathered in one list; the package folders and file names are not part of it.
 */
#include "RequestPaths.h"

namespace RequestPaths {

const char kRecordDownload[] = "/getRec.php";
const char kRecordUpload[] = "/recInput.php";
const char kLogin[] = "/client/login.php";
const char kFeedback[] = "/other/feedback.php";
const char kErrorReport[] = "/other/conError.php";
const char kPing[] = "/ping";
const char kProgramVersion[] = "/client/verProgram.php";
const char kDatabaseVersion[] = "/client/verDll.php";
const char kCatalogue[] = "/courseMenu/cataData.php";
const char kRepair[] = "/mobi/verDb.php";
const char kInstallStats[] = "/client/clientInstallStats.php";
const char kDatabasePackages[] = "/client/dll/";
const char kProgramPackages[] = "/client/program/";
const char kProgramPackage[] = "/client/program/morvinel.zip";

QString databasePackage(const QString& version)
{
    // Version "12" gives "/client/dll/v12.zip"; the 'v' is added here, so the version comes
    // without it.
    return QLatin1String(kDatabasePackages) + QLatin1Char('v') + version + QLatin1String(".zip");
}

QString subjectPackage(const QString& code)
{
    return QLatin1String("installnew_") + code + QLatin1String(".zip");
}

const char kSignatureSuffix[] = ".sig";

const std::vector<const char*>& routes()
{
    // Built once, at the first call, so the returned reference stays valid between calls. The list
    // is kept by hand: a new route constant has to be entered here too.
    static const std::vector<const char*> all{
        kRecordDownload, kRecordUpload,   kLogin,            kFeedback,  kErrorReport, kPing,
        kProgramVersion, kDatabaseVersion, kCatalogue,       kRepair,    kInstallStats};
    return all;
}

} // namespace RequestPaths

#pragma once

#include <QString>

#include <vector>

// Every route the program asks for and the server answers, spelled once for
// both sides, the stand-in and the server's log.
namespace RequestPaths {

extern const char kRecordDownload[];   // GET, the synchronisation's download
extern const char kRecordUpload[];     // POST form, the synchronisation's upload
extern const char kLogin[];            // POST form
extern const char kFeedback[];         // GET
extern const char kErrorReport[];      // GET, a question's error report
extern const char kPing[];             // GET, the server's own liveness check
extern const char kProgramVersion[];   // GET, plain text
extern const char kDatabaseVersion[];  // GET, plain text
extern const char kCatalogue[];        // GET, JSON
extern const char kRepair[];           // GET, JSON
extern const char kInstallStats[];     // GET

// The package folders under which the server offers update packages, and
// the packages' names in them.
extern const char kDatabasePackages[]; // "/client/dll/"
extern const char kProgramPackages[];  // "/client/program/"
extern const char kProgramPackage[];   // the one program package
QString databasePackage(const QString& version);  // "/client/dll/v<version>.zip"
// A subject's bank package, as the catalogue and the data repair link it:
// "installnew_<code>.zip" (a name, without the folder it is served from).
QString subjectPackage(const QString& code);
// A signed package's detached signature lies at its URL plus this.
extern const char kSignatureSuffix[];  // ".sig"

// The routes above, for a log that names a request by its route only.
const std::vector<const char*>& routes();

} // namespace RequestPaths

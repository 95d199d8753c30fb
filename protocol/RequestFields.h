#pragma once

#include <QStringList>

// The names of the requests' fields (query or form), spelled once for the
// program, the server and the stand-in. The record requests' own fields are
// SyncRequest's.
namespace RequestFields {

// Every request that carries a request key (RequestKey) names its source.
extern const char kKey[];
extern const char kSource[];
extern const char kSourceClient[];     // the source's value, "client"

// Feedback and a question's error report.
extern const char kUserId[];
extern const char kUserTel[];
extern const char kContent[];          // "con"
extern const char kAddTime[];
extern const char kTitle[];
extern const char kEditionCode[];      // "sysTypeGoods"
extern const char kEditionId[];        // "sysTypeISN"
extern const char kReportKind[];       // "conType"
extern const char kQuestionId[];       // "queId"
extern const char kQuestionText[];     // "queText"

// The login form.
extern const char kMobile[];           // "mobi"
extern const char kPassword[];
extern const char kDevice[];           // the mark of a computer that logged in before

// The subject catalogue and the data repair.
extern const char kAgentId[];
extern const char kClientType[];       // "ct", always kSourceClient
extern const char kRepairEdition[];    // "dir1", the bank's edition code
extern const char kRepairCode[];       // "dir2", the subject code inside the bank

// The install report (besides key, source and the edition's two fields).
extern const char kMachineId[];        // "ID"
extern const char kInstallType[];      // "type"
extern const char kLogoType[];         // "dlsId"

// What the server keeps of an error report besides its text, in the order
// the program sends it.
QStringList errorReportDetail();

} // namespace RequestFields

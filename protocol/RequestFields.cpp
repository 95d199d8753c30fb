/*
 * Defines the request field names as constants and gathers those of an error report's details into
 * one ordered list.
 */
#include "RequestFields.h"

namespace RequestFields {

// A const at namespace scope would be private to its source file; the extern declarations in the
// included header are what let other files link to these.
const char kKey[] = "key";
const char kSource[] = "source";
const char kSourceClient[] = "client";
const char kUserId[] = "userId";
const char kUserTel[] = "userTel";
const char kContent[] = "con";
const char kAddTime[] = "addTime";
const char kTitle[] = "title";
const char kEditionCode[] = "sysTypeGoods";
const char kEditionId[] = "sysTypeISN";
const char kReportKind[] = "conType";
const char kQuestionId[] = "queId";
const char kQuestionText[] = "queText";
const char kMobile[] = "mobi";
const char kPassword[] = "password";
const char kDevice[] = "device";
const char kAgentId[] = "agentId";
const char kClientType[] = "ct";
const char kRepairEdition[] = "dir1";
const char kRepairCode[] = "dir2";
const char kMachineId[] = "ID";
const char kInstallType[] = "type";
const char kLogoType[] = "dlsId";

QStringList errorReportDetail()
{
    // A new detail has to go in at its place in the sending order.
    return {QLatin1String(kTitle),      QLatin1String(kEditionCode),   QLatin1String(kEditionId),
            QLatin1String(kReportKind), QLatin1String(kQuestionId),    QLatin1String(kQuestionText),
            QLatin1String(kUserTel)};
}

} // namespace RequestFields

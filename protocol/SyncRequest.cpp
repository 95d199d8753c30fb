/*
 * Builds the ordered name and value pairs of both record requests, which differ only in the fourth
 * field, whose name the caller passes as `key`.
 */
#include "SyncRequest.h"

const char SyncRequest::kType[] = "type";
const char SyncRequest::kMachine[] = "macId";
const char SyncRequest::kSubject[] = "keMu";
const char SyncRequest::kSysTime[] = "sysTime";
const char SyncRequest::kData[] = "data";
const char SyncRequest::kMobile[] = "mobi";
const char SyncRequest::kIdCard[] = "IDCard";

SyncRequest::Fields SyncRequest::fields(const QString& machineId, const QString& subject, const QString& key,
                                        const QString& value, const QString& mobile, const QString& idCard)
{
    // Values go in as given, with no encoding here; an empty one still keeps its place.
    return {{QLatin1String(kType), QStringLiteral("client")},
            {QLatin1String(kMachine), machineId},
            {QLatin1String(kSubject), subject},
            {key, value},
            {QLatin1String(kMobile), mobile},
            {QLatin1String(kIdCard), idCard}};
}

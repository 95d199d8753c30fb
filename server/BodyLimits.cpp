/*
 * Picks the body limit from method and route together: a GET on the upload path gets kOther, not
 * the upload's limit.
 */
#include "BodyLimits.h"

#include "RequestPaths.h"
#include "RouteMatch.h"

long long BodyLimits::limitFor(const std::string& method, const std::string& path) const
{
    static const RouteMatch upload(RequestPaths::kRecordUpload);
    static const RouteMatch login(RequestPaths::kLogin);
    if (method == "POST" && upload.matches(path))
        return m_upload;
    if (method == "POST" && login.matches(path))
        return kLogin;
    return kOther;
}

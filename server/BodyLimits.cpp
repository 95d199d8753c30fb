#include "BodyLimits.h"

#include "RequestPaths.h"

long long BodyLimits::limitFor(const std::string& method, const std::string& path) const
{
    if (method == "POST" && path == RequestPaths::kRecordUpload)
        return m_upload;
    if (method == "POST" && path == RequestPaths::kLogin)
        return kLogin;
    return kOther;
}

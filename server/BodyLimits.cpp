#include "BodyLimits.h"

#include "RequestPaths.h"

#include <regex>

long long BodyLimits::limitFor(const std::string& method, const std::string& path) const
{
    // As the router matches: its routes are patterns over the whole path.
    static const std::regex upload(RequestPaths::kRecordUpload);
    static const std::regex login(RequestPaths::kLogin);
    if (method == "POST" && std::regex_match(path, upload))
        return m_upload;
    if (method == "POST" && std::regex_match(path, login))
        return kLogin;
    return kOther;
}

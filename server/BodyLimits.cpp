#include "BodyLimits.h"

long long BodyLimits::limitFor(const std::string& method, const std::string& path) const
{
    if (method == "POST" && path == "/recInput.php")
        return m_upload;
    if (method == "POST" && path == "/client/login.php")
        return kLogin;
    return kOther;
}

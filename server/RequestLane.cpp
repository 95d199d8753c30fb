#include "RequestLane.h"

#include "RequestPaths.h"

#include <regex>

RequestLane::Lane RequestLane::of(const std::string& method, const std::string& path)
{
    // As the router matches: its routes are patterns over the whole path.
    static const std::regex login(RequestPaths::kLogin);
    return method == "POST" && std::regex_match(path, login) ? PasswordCheck : General;
}

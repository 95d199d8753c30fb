/*
 * Sends a POST whose path matches the login route to PasswordCheck and the rest to General.
 */
#include "RequestLane.h"

#include "RequestPaths.h"
#include "RouteMatch.h"

RequestLane::Lane RequestLane::of(const std::string& method, const std::string& path)
{
    static const RouteMatch login(RequestPaths::kLogin);
    return method == "POST" && login.matches(path) ? PasswordCheck : General;
}

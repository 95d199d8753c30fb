/*
 * Turns a request into one line on standard error: write() passes the path through routeName(),
 * which answers with a fixed text, and prints under a mutex shared by the threads.
 */
#include "RequestLog.h"

#include "RequestPaths.h"
#include "RouteMatch.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Held over both print and flush, so that lines from several threads come out whole and in turn.
std::mutex g_logMutex;

} // namespace

namespace RequestLog {

// The pointer stays valid after the call: it leads to a literal, a static string or a route's own
// text.
const char* routeName(const std::string& path)
{
    // Its routes are patterns over the whole path.
    static const std::vector<RouteMatch> known(RequestPaths::routes().begin(), RequestPaths::routes().end());
    for (const RouteMatch& route : known) {
        if (route.matches(path))
            return route.route();
    }
    static const std::string databasePackages = std::string(RequestPaths::kDatabasePackages) + "(package)";
    static const std::string programPackages = std::string(RequestPaths::kProgramPackages) + "(package)";
    // rfind from position 0 is a test for the prefix alone.
    if (path.rfind(RequestPaths::kDatabasePackages, 0) == 0)
        return databasePackages.c_str();
    if (path.rfind(RequestPaths::kProgramPackages, 0) == 0)
        return programPackages.c_str();
    // Package files by kind only: their names are the school's.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".zip") == 0)
        return "(package)";
    const size_t suffix = std::strlen(RequestPaths::kSignatureSuffix);
    if (path.size() > suffix && path.compare(path.size() - suffix, suffix, RequestPaths::kSignatureSuffix) == 0)
        return "(signature)";
    return "(other)";
}

void write(const std::string& method, const std::string& path, const std::string& status, long long ms)
{
    // 12 gives " 12ms"; -1 gives nothing.
    const std::string time = ms >= 0 ? ' ' + std::to_string(ms) + "ms" : std::string();
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::fprintf(stderr, "%s %s %s%s\n", method.c_str(), routeName(path), status.c_str(), time.c_str());
    std::fflush(stderr);
}

} // namespace RequestLog

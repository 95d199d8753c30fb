#pragma once

#include <string>

// One line per request on standard error: method, route, status and, when
// known, time. The route is one of ours, never the caller's own text:
// queries and bodies carry phones, passwords, tokens and the user's
// answers.
namespace RequestLog {

// The route the router takes for `path`, however it was spelled.
const char* routeName(const std::string& path);
// `status` a number, or "failed"; `ms` -1 when not timed.
void write(const std::string& method, const std::string& path, const std::string& status, long long ms);

} // namespace RequestLog

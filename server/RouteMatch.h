#pragma once

#include <regex>
#include <string>

// A route matched as the HTTP library's router matches it: a pattern over
// the whole path the router routes by (the target without its query and
// fragment, percent-decoded as the library decodes it; RequestLine reads
// it so for the gate). The gate's lane and body limit and the log's route
// name all decide by it, so every spelling the router takes is decided
// alike.
class RouteMatch
{
public:
    explicit RouteMatch(const char* route) : m_route(route), m_pattern(route) {}

    bool matches(const std::string& routedPath) const { return std::regex_match(routedPath, m_pattern); }
    const char* route() const { return m_route; }

private:
    const char* m_route;
    std::regex m_pattern;
};

#pragma once

#include <string>

// A request line read as the HTTP library reads it before it routes: the
// method, and the path its routes are matched against (the target without
// its fragment and query, percent-decoded). The gate decides by route on
// this path, so that a route spelled another way (an escaped letter, a
// query, spaces around the target) is treated as the router treats it.
class RequestLine
{
public:
    // `line` without its line end; false where the library refuses it.
    static bool read(const std::string& line, std::string* method, std::string* path);
};

#include "RequestLine.h"

#include <httplib.h>

#include <algorithm>
#include <set>

bool RequestLine::read(const std::string& line, std::string* method, std::string* path)
{
    // The library's own steps, with its own splitting (empty pieces
    // skipped, spaces and tabs trimmed) and decoding (%XX and %uXXXX, a
    // '+' kept); only its request-line reader is out of reach.
    std::string parts[3];
    size_t count = 0;
    httplib::detail::split(line.data(), line.data() + line.size(), ' ', [&](const char* b, const char* e) {
        if (count < 3)
            parts[count].assign(b, e);
        ++count;
    });
    static const std::set<std::string> methods{"GET",     "HEAD",    "POST",  "PUT",   "DELETE",
                                               "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"};
    if (count != 3 || methods.count(parts[0]) == 0 || (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0"))
        return false;
    std::string target = parts[1];
    target.erase(std::min(target.size(), target.find('#')));
    std::string routed;
    count = 0;
    httplib::detail::split(target.data(), target.data() + target.size(), '?', [&](const char* b, const char* e) {
        if (count == 0)
            routed = httplib::detail::decode_url(std::string(b, e), false);
        ++count;
    });
    if (count > 2)
        return false;
    *method = parts[0];
    *path = routed;
    return true;
}

#pragma once

#include <string>

// Which of the workers' lanes a request goes in, by its cost: a login
// checks a password (a hash that takes tens of MiB and milliseconds), so
// logins wait for their own few workers and never before a ping, an
// upload or a download.
class RequestLane
{
public:
    enum Lane { General = 0, PasswordCheck = 1 };

    // `path` as the router routes by it (RequestHead::path()).
    static Lane of(const std::string& method, const std::string& path);
};

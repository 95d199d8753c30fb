#pragma once

#include <string>

// The largest body each route takes, by what the program sends on it: a
// synchronisation upload carries the document, a login a short form, and
// every other route nothing.
class BodyLimits
{
public:
    explicit BodyLimits(long long uploadBytes) : m_upload(uploadBytes) {}

    // `path` as the router routes by it (RequestHead::path()).
    long long limitFor(const std::string& method, const std::string& path) const;

    // A login form is a phone number and a password: well under 1 KiB.
    static const long long kLogin = 8 * 1024;
    // A request the program sends without a body.
    static const long long kOther = 1024;

private:
    long long m_upload;
};

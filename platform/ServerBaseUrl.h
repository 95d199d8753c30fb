#pragma once

#include <QString>

// A [Server] base URL from Config.ini, as the data services and the updater
// accept it: http or https with a host and an optional port and path, no
// user, query or fragment. Anything else (file:, ftp:, no scheme) would let
// a settings line reach local files or other protocols.
class ServerBaseUrl
{
public:
    // The text trimmed and without trailing "/", or empty when it is empty
    // or not such a URL.
    static QString checked(const QString& text);
};

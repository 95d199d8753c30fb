#pragma once

#include <QString>

// The school server's address as the user types it into 服务器设置: http or
// https, a host and an optional port, nothing else. The data services put
// their own paths after it, so a path, a query, a user name, another scheme
// (file:, ftp:) or a blank would make every request go somewhere else.
class ServerAddress
{
public:
    // "scheme://host[:port]" as it is saved (scheme and host in lower case,
    // no trailing "/"), or empty with `problem` set to a Chinese sentence
    // that says what to change. Blanks around the text are dropped.
    static QString checked(const QString& text, QString* problem = nullptr);
};

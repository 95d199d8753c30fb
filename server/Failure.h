#pragma once

#include <QString>

// Gives the one-line reason to a caller that asked for it, and reports the
// failure: `return failWith(error, QStringLiteral("..."));`.
inline bool failWith(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

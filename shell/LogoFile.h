#pragma once

#include <QString>

// Edition logo files in the program folder. Config.ini, the installer and
// the code spell the folder "Logo" or "logo"; on Windows both name one file,
// so each part of the path is matched without regard to case.
class LogoFile
{
public:
    // `relativePath` such as "logo/logo.png", looked up below `folder`
    // (empty: the current folder). Returns the path as it is spelled on
    // disk, relative like the request, or an empty text when there is no
    // such file.
    static QString find(const QString& relativePath, const QString& folder = QString());
};

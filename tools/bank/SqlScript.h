#pragma once

#include <QString>
#include <QStringList>

// Splits an SQL script into single statements (the store's driver runs one
// statement at a time). Semicolons inside quotes and comments do not split;
// comments are dropped, statements come back without their semicolon.
class SqlScript
{
public:
    static QStringList split(const QString& script);
    // Reads a UTF-8 file and splits it; false when it cannot be read.
    static bool readFile(const QString& path, QStringList* statements, QString* error);
};

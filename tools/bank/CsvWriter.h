#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Writes rows as the CSV that CsvParser reads and a spreadsheet opens:
// UTF-8 with a byte order mark, a field in double quotes when it holds a
// comma, a quote (doubled) or a line end.
class CsvWriter
{
public:
    static QByteArray document(const QList<QStringList>& rows);
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// Reads the CSV text a spreadsheet saves: UTF-8 with or without a byte
// order mark, comma-separated, fields in double quotes when they hold a
// comma, a quote (doubled) or a line end; LF or CRLF between records. Works
// on bytes, so it is tested without files.
class CsvParser
{
public:
    struct Record
    {
        int line = 0; // the line the record starts on, counted from 1
        QStringList fields;
    };
    struct Problem
    {
        int line = 0;
        QString reason;
    };

    // False when the text is not UTF-8 (every record holding such a line is
    // named by its first line and left out while the others are read) or a
    // quoted field is broken (the records read up to there stay available).
    bool parse(const QByteArray& bytes);

    const QList<Record>& records() const { return m_records; }
    const QList<Problem>& problems() const { return m_problems; }

private:
    bool checkEncoding(const QByteArray& bytes, int start);
    void addProblem(int line, const QString& reason);
    void encodingProblem(int line, uchar byte);
    // Names each line from `line` on that is not UTF-8.
    void tellLinesFrom(int line);

    QList<Record> m_records;
    QList<Problem> m_problems;
    // Lines that are not UTF-8, with the first byte that is not.
    QMap<int, uchar> m_badLines;
};

#pragma once

#include "CsvParser.h"

#include <QByteArray>
#include <QList>
#include <QString>

class SqliteClass;

// The exam outline (考试指南) of a bank as a CSV of its own, beside the
// question CSV: 编号, 标题, 要求, 内容 (the id, whose digits place the entry
// in the tree, the title, the requirement and the HTML content), one entry
// a row, in the order the bank keeps them.
class OutlineTable
{
public:
    struct Entry
    {
        QString id;
        QString title;
        QString requirement;
        QString content;
    };

    // False when any row is bad; problems() then names each one.
    bool readCsv(const QList<CsvParser::Record>& records);
    bool readBank(SqliteClass& store, QString* why);

    QByteArray csv() const;
    // Into the open bank, whose outline is empty, in one transaction.
    bool write(SqliteClass& store, QString* why) const;

    const QList<CsvParser::Problem>& problems() const { return m_problems; }
    int size() const { return m_entries.size(); }

private:
    QList<Entry> m_entries;
    QList<CsvParser::Problem> m_problems;
};

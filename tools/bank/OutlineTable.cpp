/*
 * Carries exam outline entries between CSV records, the examOutline table and CSV bytes. readCsv()
 * and readBank() each replace the entries held in memory; csv() and write() then send those
 * entries out unchanged. readCsv() checks every row and collects the problems instead of stopping
 * at the first, so its result must be looked at before write() is called.
 */
#include "OutlineTable.h"

#include "CsvWriter.h"
#include "RecordedStatement.h"
#include "StoreTransaction.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A column the record lacks reads as a null string, which is how a three-column row gets its empty
// content.
QString outlineField(const CsvParser::Record& record, int column)
{
    return column < record.fields.size() ? record.fields.at(column).trimmed() : QString();
}

} // namespace

// Rows that pass are kept even when others fail, so false can come with a partly filled list. No
// records at all gives true and no entries.
bool OutlineTable::readCsv(const QList<CsvParser::Record>& records)
{
    m_entries.clear();
    m_problems.clear();
    // The program lists the entries under "00" and one digit, and finds an
    // entry's children by its id and two more digits.
    static const QRegularExpression idShape(QStringLiteral("^00[0-9]{1,62}$"));
    QHash<QString, int> seenOn;
    bool header = true;
    for (const CsvParser::Record& record : records) {
        // Tested before the header, so blank lines above the titles are not taken for them. A
        // blank line arrives as one empty field.
        if (std::all_of(record.fields.begin(), record.fields.end(), [](const QString& f) { return f.trimmed().isEmpty(); }))
            continue;
        if (header) {
            header = false;
            const QString first = outlineField(record, 0);
            if (first != QStringLiteral("编号") && first.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0)
                m_problems.append({record.line, QStringLiteral("the first line must hold the column titles (编号,标题,要求,内容)")});
            continue;
        }
        // The content may be left off.
        if (record.fields.size() != 4 && record.fields.size() != 3) {
            m_problems.append({record.line, QStringLiteral("%1 columns, expected 4 (编号,标题,要求,内容)").arg(record.fields.size())});
            continue;
        }
        const Entry entry{outlineField(record, 0), outlineField(record, 1), outlineField(record, 2), outlineField(record, 3)};
        if (!idShape.match(entry.id).hasMatch()) {
            m_problems.append({record.line, entry.id.isEmpty()
                                                ? QStringLiteral("no id (编号)")
                                                : QStringLiteral("id %1 is not 00 followed by digits (a spreadsheet that takes "
                                                                 "the ids for numbers drops their leading zeros: keep the "
                                                                 "编号 column as text)").arg(entry.id)});
            continue;
        }
        if (seenOn.contains(entry.id)) {
            m_problems.append({record.line, QStringLiteral("id %1 is given on line %2 too").arg(entry.id).arg(seenOn.value(entry.id))});
            continue;
        }
        // Noted before the title check, so a later row with the same id is still reported when
        // this one has no title.
        seenOn.insert(entry.id, record.line);
        if (entry.title.isEmpty()) {
            m_problems.append({record.line, QStringLiteral("no title (标题)")});
            continue;
        }
        m_entries.append(entry);
    }
    return m_problems.isEmpty();
}

bool OutlineTable::readBank(SqliteClass& store, QString* why)
{
    m_entries.clear();
    // In the order the program lists them.
    StoreStatement st(store, QStringLiteral("select id, title, requirement, content from examOutline order by rowid"));
    if (!st.exec())
        return (*why = st.errorText(), false);
    while (st.next())
        m_entries.append({st.text(0), st.text(1), st.text(2), st.text(3)});
    return true;
}

QByteArray OutlineTable::csv() const
{
    // The first title is the one readCsv() looks for, so this output can be read back.
    QList<QStringList> rows{{QStringLiteral("编号"), QStringLiteral("标题"), QStringLiteral("要求"), QStringLiteral("内容")}};
    for (const Entry& e : m_entries)
        rows << QStringList{e.id, e.title, e.requirement, e.content};
    return CsvWriter::document(rows);
}

bool OutlineTable::write(SqliteClass& store, QString* why) const
{
    StoreTransaction tx(store);
    if (!tx.isActive())
        return (*why = tx.errorText(), false);
    // One statement serves all entries, run again with new values each time. Rows already in the
    // table are not removed first.
    RecordedStatement row(store, *why, QStringLiteral("insert into examOutline (id, title, requirement, content) values (?, ?, ?, ?)"));
    for (const Entry& e : m_entries) {
        // Requirement and content may be empty, or null for a row with three columns, so both go
        // through nonNull().
        if (!row.exec({e.id, e.title, StoreStatement::nonNull(e.requirement), StoreStatement::nonNull(e.content)}))
            return false;
    }
    if (tx.commit())
        return true;
    *why = tx.errorText();
    return false;
}

/*
 * Builds SQL text around names, types and defaults that are handed in. Names and non-literal
 * defaults are quoted with their own quote marks doubled, while a declared type goes in unquoted
 * and so has to match a narrow pattern first. CREATE texts are checked rather than built: a small
 * scanner steps over quotes and comments to look for a second statement, then the table name is
 * read and compared.
 */
#include "UpgradeSql.h"

#include <QRegularExpression>

namespace {

// The length of the quoted name or string that starts at `i` (the opening
// character included), or -1 when it is not closed.
int quotedLength(const QString& text, int i)
{
    // For 'it''s' the scan skips the doubled quote at 3 and 4 and closes at 6, which gives a
    // length of 7.
    const QChar open = text.at(i);
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    for (int j = i + 1; j < text.size(); ++j) {
        if (text.at(j) != close)
            continue;
        // A doubled quote stands for itself (not so for brackets).
        if (open != QLatin1Char('[') && j + 1 < text.size() && text.at(j + 1) == close) {
            ++j;
            continue;
        }
        return j - i + 1;
    }
    return -1;
}

// Whether the text holds a ";" outside quotes and comments with anything
// but blanks after it, or an unclosed quote or comment.
bool holdsMoreThanOneStatement(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const int n = quotedLength(text, i);
            if (n < 0)
                return true;
            // Lands on the closing character; the loop's own step then moves past it.
            i += n - 1;
        } else if (c == QLatin1Char('-') && text.midRef(i, 2) == QLatin1String("--")) {
            const int end = text.indexOf(QLatin1Char('\n'), i);
            // A line comment that runs to the end of the text leaves no room for a second
            // statement.
            if (end < 0)
                return false;
            i = end;
        } else if (c == QLatin1Char('/') && text.midRef(i, 2) == QLatin1String("/*")) {
            const int end = text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return true;
            i = end + 1;
        } else if (c == QLatin1Char(';')) {
            // The first bare semicolon decides: blanks after it still make one statement, but even
            // a comment there counts as more.
            return !text.mid(i + 1).trimmed().isEmpty();
        }
    }
    return false;
}

} // namespace

QString UpgradeSql::quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString UpgradeSql::quoteIdentifiers(const QStringList& names)
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString& name : names)
        quoted << quoteIdentifier(name);
    return quoted.join(QLatin1Char(','));
}

bool UpgradeSql::isSafeDeclaredType(const QString& type)
{
    // Lets DECIMAL(10,2) through, but no quote or semicolon. An empty type matches too, as a
    // SQLite column needs none.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_ (),]*$"));
    return pattern.match(type).hasMatch();
}

bool UpgradeSql::isLiteral(const QString& defaultText)
{
    // The group is anchored at both ends, so a number with more after it, such as 1+1, is not a
    // literal.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:'(?:[^']|'')*'"                                   // string
                       "|[+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?"  // number
                       "|[+-]?0[xX][0-9A-Fa-f]+"                              // hexadecimal number
                       "|[xX]'(?:[0-9A-Fa-f]{2})*'"                           // blob
                       "|NULL|TRUE|FALSE)$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(defaultText.trimmed()).hasMatch();
}

QString UpgradeSql::defaultExpression(const QString& defaultText)
{
    if (isLiteral(defaultText))
        return defaultText.trimmed();
    // The text it's becomes 'it''s', and CURRENT_TIMESTAMP becomes a plain string that is not
    // evaluated.
    QString quoted = defaultText;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool UpgradeSql::createsTable(const QString& createSql, const QString& name)
{
    static const QRegularExpression head(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(createSql);
    if (!m.hasMatch() || holdsMoreThanOneStatement(createSql))
        return false;

    int i = m.capturedEnd();
    QString declared;
    const QChar c = i < createSql.size() ? createSql.at(i) : QChar();
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('\'') || c == QLatin1Char('[')) {
        const int n = quotedLength(createSql, i);
        if (n < 0)
            return false;
        declared = createSql.mid(i + 1, n - 2);
        // Undoes the doubling, so "a""b" is compared as a"b; brackets have no doubling to undo.
        if (c != QLatin1Char('['))
            declared.replace(QString(2, c), QString(c));
        i += n;
    } else {
        const int start = i;
        while (i < createSql.size() && (createSql.at(i).isLetterOrNumber() || createSql.at(i) == QLatin1Char('_')
                                        || createSql.at(i) == QLatin1Char('$')))
            ++i;
        declared = createSql.mid(start, i - start);
    }
    // A schema-qualified name ("main.x", "temp.x") creates elsewhere.
    while (i < createSql.size() && createSql.at(i).isSpace())
        ++i;
    // The scan of an unquoted main.x stops at the dot and fails here, as does CREATE TABLE x AS
    // SELECT, where no parenthesis follows the name.
    if (i >= createSql.size() || createSql.at(i) != QLatin1Char('('))
        return false;
    return !declared.isEmpty() && declared.compare(name, Qt::CaseInsensitive) == 0;
}

QString UpgradeSql::insertStatement(const QString& table, const QStringList& columns)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // One arg call with all three texts replaces the markers in a single pass, so a "%2" inside a
    // name stays as it is.
    return QStringLiteral("insert into %1(%2) VALUES( %3 )")
        .arg(quoteIdentifier(table), quoteIdentifiers(columns), marks.join(QLatin1Char(',')));
}

QString UpgradeSql::addColumnStatement(const QString& table, const QString& column, const QString& declaredType,
                                       const QString& defaultText)
{
    // The caller has to check for the empty result, which stands for a refused type.
    if (!isSafeDeclaredType(declaredType))
        return QString();
    QString sql = QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(quoteIdentifier(table), quoteIdentifier(column), declaredType);
    if (!defaultText.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + defaultExpression(defaultText);
    return sql;
}

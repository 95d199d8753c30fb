#pragma once

#include <QString>
#include <QStringList>

// The texts the upgrade builds from what a bank file declares: table and
// column names, declared types, column defaults and CREATE texts. A newer
// bank is data, so nothing it declares changes what a statement does.
class UpgradeSql
{
public:
    // A name as a quoted identifier: "a""b".
    static QString quoteIdentifier(const QString& name);
    static QString quoteIdentifiers(const QStringList& names);

    // A declared type that may stand in an ALTER statement as it is.
    static bool isSafeDeclaredType(const QString& type);

    // A default as the engine reports it (dflt_value) that is a literal:
    // a string, a number, a blob, NULL, TRUE or FALSE.
    static bool isLiteral(const QString& defaultText);
    // The text after DEFAULT: the literal itself, anything else as a
    // string literal.
    static QString defaultExpression(const QString& defaultText);

    // Whether `createSql` is one CREATE TABLE statement that creates the
    // table `name` (the name compared as the engine does, without case).
    static bool createsTable(const QString& createSql, const QString& name);

    // "insert into T(c1,c2) VALUES(?,?)"
    static QString insertStatement(const QString& table, const QStringList& columns);
    // "ALTER TABLE T ADD c type [DEFAULT d]"; empty when the type is not safe.
    static QString addColumnStatement(const QString& table, const QString& column, const QString& declaredType,
                                      const QString& defaultText);
};

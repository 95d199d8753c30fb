/*
 * Turns rows of text into one CSV byte string: each field goes through quotedField(), then commas
 * join the fields and line feeds join the rows.
 */
#include "CsvWriter.h"

namespace {

QString quotedField(const QString& field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n'))
        && !field.contains(QLatin1Char('\r')))
        return field;
    QString text = field;
    // Inner quotes are doubled before the outer pair is added: a"b becomes "a""b".
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QByteArray CsvWriter::document(const QList<QStringList>& rows)
{
    QStringList lines;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& f : row)
            fields << quotedField(f);
        lines << fields.join(QLatin1Char(','));
    }
    return QByteArray("\xEF\xBB\xBF") + lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

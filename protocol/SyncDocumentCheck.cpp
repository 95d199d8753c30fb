#include "SyncDocumentCheck.h"

#include <QSet>
#include <QXmlStreamReader>

namespace {

// The reader compares each attribute of an element with every one before
// it: many attributes on one element cost the square of their number. No
// element of the document carries more than one, so a tag with more is
// refused by a plain scan before the reader sees it.
bool tagWithManyAttributes(const QString& text)
{
    const QChar* c = text.constData();
    const QChar* const end = c + text.size();
    while (c < end) {
        if (*c != QLatin1Char('<') || c + 1 >= end || !(c[1].isLetter() || c[1] == QLatin1Char('_'))) {
            ++c;
            continue;
        }
        int attributes = 0;
        QChar quote;
        for (++c; c < end; ++c) {
            if (!quote.isNull()) {
                if (*c == quote)
                    quote = QChar();
            } else if (*c == QLatin1Char('"') || *c == QLatin1Char('\'')) {
                quote = *c;
            } else if (*c == QLatin1Char('=')) {
                if (++attributes > 1)
                    return true;
            } else if (*c == QLatin1Char('>')) {
                break;
            }
        }
    }
    return false;
}

// A row serial or question id as the program writes it: decimal digits,
// perhaps a minus, no plus, blanks or leading zeros, within a 64-bit
// number. Anything else one store kept and the other refused, or read as
// another id.
bool plainNumber(const QString& text)
{
    const int from = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const int digits = text.size() - from;
    if (digits < 1 || digits > 19 || (text.at(from) == QLatin1Char('0') && (digits > 1 || from == 1)))
        return false;
    for (int i = from; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    }
    bool fits = false;
    text.toLongLong(&fits);
    return fits;
}

} // namespace

namespace SyncDocumentCheck {

QString fault(const QString& text)
{
    static const QSet<QString> fields{QStringLiteral("queId"),      QStringLiteral("type"),      QStringLiteral("userStatus"),
                                      QStringLiteral("userAnswer"), QStringLiteral("userTimer"), QStringLiteral("userNote"),
                                      QStringLiteral("userFav")};
    if (tagWithManyAttributes(text))
        return QStringLiteral("an element with more than one attribute");
    QXmlStreamReader reader(text);
    int depth = 0;
    bool rooted = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return QStringLiteral("a DOCTYPE");
        case QXmlStreamReader::EntityReference:
            return QStringLiteral("an entity reference");
        case QXmlStreamReader::StartElement: {
            const QString name = reader.name().toString();
            const QXmlStreamAttributes attributes = reader.attributes();
            ++depth;
            if (depth == 1) {
                if (name != QLatin1String("root") || rooted || !attributes.isEmpty())
                    return QStringLiteral("not a synchronisation document");
                rooted = true;
            } else if (depth == 2) {
                if (name != QLatin1String("Table") || attributes.size() != 1 ||
                    attributes.first().name() != QLatin1String("Table_Name"))
                    return QStringLiteral("unknown table element %1").arg(name);
            } else if (depth == 3) {
                if (name != QLatin1String("TableDataList") || attributes.size() != 1 ||
                    attributes.first().name() != QLatin1String("id"))
                    return QStringLiteral("unknown row element %1").arg(name);
                if (!plainNumber(attributes.first().value().toString()))
                    return QStringLiteral("a row id that is not a number");
            } else if (depth == 4) {
                if (!fields.contains(name) || !attributes.isEmpty())
                    return QStringLiteral("unknown field %1").arg(name);
                if (name == QLatin1String("type")) {
                    // A question type is a short code ("001"); the server
                    // keeps 16 characters.
                    const bool tooLong = reader.readElementText().size() > 16;
                    --depth;
                    if (tooLong)
                        return QStringLiteral("a type longer than 16 characters");
                } else if (name == QLatin1String("queId")) {
                    const QString id = reader.readElementText();
                    --depth;
                    if (!plainNumber(id))
                        return QStringLiteral("a question id that is not a number");
                    // The program sends its banks' question ids, never
                    // below zero.
                    if (id.startsWith(QLatin1Char('-')))
                        return QStringLiteral("a negative question id");
                }
            } else {
                return QStringLiteral("an element inside a field");
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth < 4 && !reader.isWhitespace())
                return QStringLiteral("text outside a field");
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return QStringLiteral("malformed at line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
    if (!rooted)
        return QStringLiteral("empty document");
    return QString();
}

} // namespace SyncDocumentCheck

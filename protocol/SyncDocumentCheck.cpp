#include "SyncDocumentCheck.h"

#include <QSet>
#include <QXmlStreamReader>

namespace SyncDocumentCheck {

QString fault(const QString& text)
{
    static const QSet<QString> fields{QStringLiteral("queId"),      QStringLiteral("type"),      QStringLiteral("userStatus"),
                                      QStringLiteral("userAnswer"), QStringLiteral("userTimer"), QStringLiteral("userNote"),
                                      QStringLiteral("userFav")};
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
                bool numeric = false;
                if (name != QLatin1String("TableDataList") || attributes.size() != 1 ||
                    attributes.first().name() != QLatin1String("id"))
                    return QStringLiteral("unknown row element %1").arg(name);
                attributes.first().value().toLongLong(&numeric);
                if (!numeric)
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
                    bool numeric = false;
                    reader.readElementText().toLongLong(&numeric);
                    --depth;
                    if (!numeric)
                        return QStringLiteral("a question id that is not a number");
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

/*
 * Maps a declared column type to a QVariant type, ignoring case: "NUMERIC(10,2)" gives Double by
 * its prefix, while "bigint" or an empty text gives String.
 */
#include "DeclaredFieldType.h"

QVariant::Type declaredFieldType(const QString& declared)
{
    const QString t = declared.toLower();
    if (t == QLatin1String("integer") || t == QLatin1String("int"))
        return QVariant::Int;
    if (t == QLatin1String("double") || t == QLatin1String("float") || t == QLatin1String("real")
        || t.startsWith(QLatin1String("numeric")))
        return QVariant::Double;
    if (t == QLatin1String("blob"))
        return QVariant::ByteArray;
    return QVariant::String;
}

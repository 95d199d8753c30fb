/*
 * Counts from the local version up to the server's in thousandths: 1.021 to 1.023 gives 1.022 and
 * 1.023.
 */
#include "VersionList.h"

#include "VersionNumber.h"

#include <QDebug>

float VersionList::toNumber(const QString& text)
{
    return VersionNumber::toNumber(text);
}

QStringList VersionList::make(const QString& server, const QString& local)
{
    const float s = toNumber(server);
    float l = toNumber(local);

    QStringList list;
    for (int i = 0; i < maxEntries; ++i) {
        qDebug() << "f_arg2:" << l << "f_arg1:" << s;
        // Repeated float steps drift, so an exact comparison could miss the end; a server not
        // ahead gives an empty list.
        if (VersionNumber::threeDecimals(s) <= VersionNumber::threeDecimals(l))
            break;
        l = float(double(l) + 0.001);
        list.append(QString::number(l, 'f', 3));
    }
    return list;
}

#include "VersionList.h"

#include <QDebug>

#include <cmath>

float VersionList::toNumber(const QString& text)
{
    const float value = text.toFloat();
    return std::isfinite(value) ? value : 0.0f;
}

QString VersionList::replyText(const QByteArray& body)
{
    const int zero = body.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? body : body.left(zero));
}

QStringList VersionList::make(const QString& server, const QString& local)
{
    const float s = toNumber(server);
    float l = toNumber(local);
    auto threeDecimals = [](float v) { return QString::number(v, 'f', 3).toFloat(); };

    QStringList list;
    for (int i = 0; i < maxEntries; ++i) {
        qDebug() << "f_arg2:" << l << "f_arg1:" << s;
        if (threeDecimals(s) <= threeDecimals(l))
            break;
        l = float(double(l) + 0.001);
        list.append(QString::number(l, 'f', 3));
    }
    return list;
}

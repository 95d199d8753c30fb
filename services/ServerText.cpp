#include "ServerText.h"

namespace ServerText {

QString readable(const QString& text, int maxLength)
{
    QString out = text.simplified();
    if (out.size() > maxLength) {
        out.truncate(maxLength);
        out += QStringLiteral("…");
    }
    return out;
}

} // namespace ServerText

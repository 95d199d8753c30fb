#include "ServerText.h"

namespace ServerText {

bool isDirectionControl(QChar ch)
{
    const ushort u = ch.unicode();
    return (u >= 0x202A && u <= 0x202E)    // LRE RLE PDF LRO RLO
           || (u >= 0x2066 && u <= 0x2069) // LRI RLI FSI PDI
           || u == 0x200E || u == 0x200F   // LRM RLM
           || u == 0x061C;                 // ALM
}

QString readable(const QString& text, int maxLength)
{
    QString plain;
    plain.reserve(qMin(text.size(), maxLength * 4 + 16));
    for (const QChar ch : text) {
        if (!isDirectionControl(ch))
            plain += ch;
        // Enough to collapse and cut from; the rest is never shown.
        if (plain.size() > maxLength * 4 + 16)
            break;
    }
    QString out = plain.simplified();
    if (out.size() > maxLength) {
        out.truncate(maxLength);
        // A pair of surrogates is never cut in half.
        if (out.at(out.size() - 1).isHighSurrogate())
            out.chop(1);
        out += QStringLiteral("…");
    }
    return out;
}

} // namespace ServerText

/*
 * Parses a service reply into a status and a message, and writes the JSON form of one. parse()
 * tries strict JSON first and falls back to LiteralReader; both fill the same kind of map, from
 * which statusOf() and mapText() take the two fields. The reader moves forward through its text by
 * one shared position, and the first thing it cannot accept ends the whole parse with false.
 */
#include "FeedbackReply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include <cmath>

namespace {

// A strict reader of one flat object literal: keys bare or quoted, values
// numbers, quoted texts, true, false or null.
class LiteralReader
{
public:
    explicit LiteralReader(const QString& text) : m_text(text) {}

    bool readObject(QVariantMap& out)
    {
        skipBlanks();
        if (!take(QLatin1Char('{')))
            return false;
        skipBlanks();
        if (take(QLatin1Char('}')))
            return atEnd();
        // A comma must be followed by another key, so {a:1,} fails in readKey(). A repeated key
        // keeps its last value.
        for (;;) {
            QString key;
            QVariant value;
            skipBlanks();
            if (!readKey(key))
                return false;
            skipBlanks();
            if (!take(QLatin1Char(':')))
                return false;
            skipBlanks();
            if (!readValue(value))
                return false;
            out.insert(key, value);
            skipBlanks();
            if (take(QLatin1Char('}')))
                return atEnd();
            if (!take(QLatin1Char(',')))
                return false;
        }
    }

private:
    // Allows one semicolon after the closing brace; any other text left over makes the whole
    // object fail.
    bool atEnd()
    {
        skipBlanks();
        take(QLatin1Char(';'));
        skipBlanks();
        return m_pos == m_text.size();
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    bool take(QChar c)
    {
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool readKey(QString& key)
    {
        if (m_pos < m_text.size() && (m_text.at(m_pos) == QLatin1Char('"') || m_text.at(m_pos) == QLatin1Char('\'')))
            return readString(key);
        const int start = m_pos;
        while (m_pos < m_text.size()
               && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == QLatin1Char('_')
                   || m_text.at(m_pos) == QLatin1Char('$')))
            ++m_pos;
        key = m_text.mid(start, m_pos - start);
        // A bare key may not be empty or start with a digit; a quoted key may be any text.
        return !key.isEmpty() && !key.at(0).isDigit();
    }

    // Must be called with the position on the opening quote, as both callers check. The other kind
    // of quote is ordinary text inside, and a text that is never closed fails.
    bool readString(QString& out)
    {
        const QChar quote = m_text.at(m_pos++);
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            if (c == quote)
                return true;
            if (c != QLatin1Char('\\')) {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size())
                return false;
            const QChar e = m_text.at(m_pos++);
            switch (e.unicode()) {
            case 'n': out += QLatin1Char('\n'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'u': {
                bool ok = false;
                // Near the end mid() returns fewer than four characters, which could still
                // convert, so the length is checked as well. A character beyond 16 bits comes as
                // two escapes, whose halves are appended one after the other.
                const ushort code = m_text.mid(m_pos, 4).toUShort(&ok, 16);
                if (!ok || m_pos + 4 > m_text.size())
                    return false;
                out += QChar(code);
                m_pos += 4;
                break;
            }
            // Any other escaped character stands for itself, which covers quotes, slashes and the
            // backslash.
            default: out += e; break;
            }
        }
        return false;
    }

    bool readValue(QVariant& value)
    {
        if (m_pos >= m_text.size())
            return false;
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            QString s = QLatin1String("");
            if (!readString(s))
                return false;
            value = s;
            return true;
        }
        // A bare word runs to the next blank, comma or closing brace: 1e3 becomes 1000. Nested
        // objects and arrays fail here, because a word starting with their bracket is not a
        // number.
        const int start = m_pos;
        while (m_pos < m_text.size() && !m_text.at(m_pos).isSpace() && m_text.at(m_pos) != QLatin1Char(',')
               && m_text.at(m_pos) != QLatin1Char('}'))
            ++m_pos;
        const QString word = m_text.mid(start, m_pos - start);
        if (word == QLatin1String("true") || word == QLatin1String("false")) {
            value = word == QLatin1String("true");
            return true;
        }
        if (word == QLatin1String("null")) {
            value = QVariant();
            return true;
        }
        bool ok = false;
        const double number = word.toDouble(&ok);
        if (!ok)
            return false;
        value = number;
        return true;
    }

    QString m_text;
    int m_pos = 0;
};

bool isNumber(const QVariant& value)
{
    switch (int(value.type())) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A fraction is cut towards zero, so 0.9 gives 0, while a text must hold a whole integer: " 12 "
// gives 12 and "1.5" is refused. An absent status arrives as an invalid value and is refused too.
bool statusOf(const QVariant& value, int& status)
{
    if (isNumber(value)) {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return false;
        status = int(std::trunc(d));
        return true;
    }
    if (value.type() == QVariant::String) {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok);
        if (ok)
            status = n;
        return ok;
    }
    return false;
}

QString mapText(const QVariantMap& object, const QString& key)
{
    if (!object.contains(key))
        return QStringLiteral("undefined");
    const QVariant value = object.value(key);
    if (!value.isValid())
        return QStringLiteral("null");
    // Fifteen significant digits print whole values without a decimal point, so 5.0 becomes "5".
    if (isNumber(value))
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace

bool FeedbackReply::parse(const QByteArray& body, int& status, QString& msg)
{
    QVariantMap object;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // The literal reader runs only when the body is not valid JSON; valid JSON that is no object,
    // such as [1], is refused at once.
    if (error.error == QJsonParseError::NoError) {
        if (!doc.isObject())
            return false;
        object = doc.object().toVariantMap();
    } else if (!LiteralReader(QString::fromUtf8(body)).readObject(object)) {
        return false;
    }
    int value = 0;
    if (!statusOf(object.value(QStringLiteral("status")), value))
        return false;
    // Set only after the status has been accepted, so on failure the caller's status and msg keep
    // their earlier values.
    status = value;
    msg = mapText(object, QStringLiteral("msg"));
    return true;
}

QByteArray FeedbackReply::write(int status, const QString& msg)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("msg"), msg}})
        .toJson(QJsonDocument::Compact);
}

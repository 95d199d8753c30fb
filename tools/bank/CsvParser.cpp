#include "CsvParser.h"

namespace {

// Length of the valid UTF-8 sequence at `i`, or 0 when there is none
// (overlong forms, surrogates and values above U+10FFFF included).
int utf8Length(const QByteArray& bytes, int i)
{
    const auto at = [&](int k) { return uchar(bytes.at(k)); };
    const uchar c = at(i);
    if (c < 0x80)
        return 1;
    int length = 0;
    uint min = 0;
    uint value = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
        value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
        value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
        value = c & 0x07;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (at(i + k) & 0x3F);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

void CsvParser::addProblem(int line, const QString& reason)
{
    m_problems.append({line, reason});
}

void CsvParser::encodingProblem(int line, uchar byte)
{
    addProblem(line, QStringLiteral("not UTF-8 text (byte 0x%1; a GBK or other local encoding? "
                                    "save the file as \"CSV UTF-8\")")
                         .arg(uint(byte), 2, 16, QLatin1Char('0')));
}

void CsvParser::tellLinesFrom(int line)
{
    // Past where the records could be read: each line on its own.
    for (auto it = m_badLines.constBegin(); it != m_badLines.constEnd(); ++it) {
        if (it.key() >= line)
            encodingProblem(it.key(), it.value());
    }
}

bool CsvParser::checkEncoding(const QByteArray& bytes, int start)
{
    int line = 1;
    int lastBadLine = 0;
    for (int i = start; i < bytes.size();) {
        const char c = bytes.at(i);
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        const int length = utf8Length(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        if (line != lastBadLine) {
            // Told by record once the records are known (encodingProblem).
            m_badLines.insert(line, uchar(c));
            lastBadLine = line;
        }
        ++i;
    }
    return lastBadLine == 0;
}

bool CsvParser::parse(const QByteArray& bytes)
{
    m_records.clear();
    m_problems.clear();
    m_badLines.clear();
    const int start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // A line that is not UTF-8 is named, and the rest of the file is still
    // read: its other faults are reported in the same run.
    const bool encoded = checkEncoding(bytes, start);

    const char* data = bytes.constData();
    const int size = bytes.size();
    int line = 1;
    int i = start;
    while (i < size) {
        Record record;
        record.line = line;
        QByteArray field;
        bool endOfRecord = false;
        while (!endOfRecord) {
            field.clear();
            if (i < size && data[i] == '"') {
                const int quoteLine = line;
                ++i;
                bool closed = false;
                while (i < size) {
                    const char c = data[i];
                    if (c == '"') {
                        if (i + 1 < size && data[i + 1] == '"') {
                            field.append('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (c == '\n')
                        ++line;
                    // A quoted CRLF is kept as a line feed.
                    if (!(c == '\r' && i + 1 < size && data[i + 1] == '\n'))
                        field.append(c);
                    ++i;
                }
                if (!closed) {
                    addProblem(quoteLine, QStringLiteral("a quoted field is never closed (a missing \")"));
                    tellLinesFrom(record.line);
                    return false;
                }
                if (i < size && data[i] != ',' && data[i] != '\n' && !(data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
                    && !(data[i] == '\r' && i + 1 == size)) {
                    addProblem(line, QStringLiteral("text after a closing quote (a quote inside a field must be doubled: \"\")"));
                    tellLinesFrom(record.line);
                    return false;
                }
            } else {
                const int from = i;
                while (i < size && data[i] != ',' && data[i] != '\n') {
                    if (data[i] == '"') {
                        addProblem(line, QStringLiteral("a quote inside an unquoted field (quote the whole field and "
                                                        "double the quote: \"\")"));
                        tellLinesFrom(record.line);
                        return false;
                    }
                    ++i;
                }
                int to = i;
                if (to > from && data[to - 1] == '\r' && (i == size || data[i] == '\n'))
                    --to;
                field = QByteArray(data + from, to - from);
            }
            record.fields.append(QString::fromUtf8(field));
            if (i < size && data[i] == ',') {
                ++i;
                continue;
            }
            if (i < size && data[i] == '\r')
                ++i;
            if (i < size && data[i] == '\n') {
                ++i;
                ++line;
            }
            endOfRecord = true;
        }
        // A record on a line that is not UTF-8 is left out: its encoding is
        // its fault, and its garbled fields would only add noise.
        const int lastLine = i > start && data[i - 1] == '\n' ? line - 1 : line;
        // Named once, by the line the record starts on, as its other faults.
        bool readable = true;
        for (int l = record.line; l <= lastLine && readable; ++l) {
            if (m_badLines.contains(l)) {
                encodingProblem(record.line, m_badLines.value(l));
                readable = false;
            }
        }
        if (readable)
            m_records.append(record);
    }
    return encoded;
}

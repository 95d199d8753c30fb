#include "ConfigLines.h"

namespace {
// Entries before the first header belong to the default section.
const char kGeneral[] = "General";

// Where the line that starts at `start` ends, its line end included, as the
// settings reader sees it: "\n", "\r\n" and a lone "\r" each end a line; a
// line end inside quotes or after a backslash continues it; a comment runs to
// the first line end.
int lineEndAfter(const QByteArray& text, int start)
{
    int i = start;
    while (i < text.size() && (text.at(i) == ' ' || text.at(i) == '\t'))
        ++i;
    bool comment = i < text.size() && text.at(i) == ';';
    bool inQuotes = false;
    while (i < text.size()) {
        const char c = text.at(i++);
        if (c == '\n' || c == '\r') {
            if (inQuotes)
                continue;
            if (c == '\r' && i < text.size() && text.at(i) == '\n')
                ++i;
            return i;
        }
        if (comment)
            continue;
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';' && !inQuotes) {
            comment = true;
        } else if (c == '\\' && i < text.size()) {
            const char escaped = text.at(i++);
            if (i < text.size() && ((escaped == '\r' && text.at(i) == '\n') || (escaped == '\n' && text.at(i) == '\r')))
                ++i;
        }
    }
    return i;
}
}

ConfigLines::ConfigLines(const QByteArray& text)
{
    QByteArray section = kGeneral;
    int start = 0;
    while (start < text.size()) {
        const int end = lineEndAfter(text, start);
        Line line;
        line.bytes = text.mid(start, end - start);
        const QByteArray trimmed = line.bytes.trimmed();
        if (trimmed.startsWith('[')) {
            const int close = trimmed.indexOf(']');
            section = trimmed.mid(1, (close < 0 ? trimmed.size() : close) - 1).trimmed();
            line.header = true;
        } else if (!trimmed.startsWith(';') && !trimmed.startsWith('#')) {
            const int equals = trimmed.indexOf('=');
            if (equals > 0)
                line.key = trimmed.left(equals).trimmed();
        }
        line.section = section;
        m_lines.append(line);
        start = end;
    }
}

// The line end of a line's bytes: "\r\n", "\n", "\r" or none.
QByteArray ConfigLines::endOf(const QByteArray& bytes)
{
    if (bytes.endsWith("\r\n"))
        return "\r\n";
    if (bytes.endsWith('\n'))
        return "\n";
    return bytes.endsWith('\r') ? "\r" : "";
}

// New lines end as the file's first line does.
QByteArray ConfigLines::lineEnd() const
{
    for (const Line& line : m_lines) {
        const QByteArray end = endOf(line.bytes);
        if (!end.isEmpty())
            return end;
    }
    return "\n";
}

void ConfigLines::set(const QByteArray& section, const QByteArray& key, const QByteArray& entry)
{
    const QByteArray end = lineEnd();
    bool replaced = false;
    int lastOfSection = -1;
    for (int i = 0; i < m_lines.size(); ++i) {
        Line& line = m_lines[i];
        if (line.section != section)
            continue;
        if (line.key == key) {
            line.bytes = entry + endOf(line.bytes);
            replaced = true;
        }
        // Blank lines and comments after the last entry stay below the new one.
        if (line.header || !line.key.isEmpty())
            lastOfSection = i;
    }
    if (replaced)
        return;

    // The line before the insertion must end, or the entry would join it.
    auto endLine = [&](int index) {
        if (index >= 0 && endOf(m_lines[index].bytes).isEmpty())
            m_lines[index].bytes += end;
    };
    Line added;
    added.section = section;
    added.key = key;
    added.bytes = entry + end;
    if (lastOfSection >= 0) {
        endLine(lastOfSection);
        m_lines.insert(lastOfSection + 1, added);
        return;
    }
    endLine(m_lines.size() - 1);
    if (!m_lines.isEmpty())
        m_lines.append(Line{end, section, QByteArray(), false});
    m_lines.append(Line{'[' + section + ']' + end, section, QByteArray(), true});
    m_lines.append(added);
}

void ConfigLines::remove(const QByteArray& section, const QByteArray& key)
{
    for (int i = m_lines.size() - 1; i >= 0; --i) {
        if (m_lines.at(i).section == section && m_lines.at(i).key == key)
            m_lines.removeAt(i);
    }
}

QByteArray ConfigLines::text() const
{
    QByteArray text;
    for (const Line& line : m_lines)
        text += line.bytes;
    return text;
}

#include "ConfigLines.h"

namespace {
// Entries before the first header belong to the default section.
const char kGeneral[] = "General";
}

ConfigLines::ConfigLines(const QByteArray& text)
{
    QByteArray section = kGeneral;
    int start = 0;
    while (start < text.size()) {
        int end = text.indexOf('\n', start);
        end = end < 0 ? text.size() : end + 1;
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

QByteArray ConfigLines::lineEnd() const
{
    for (const Line& line : m_lines) {
        if (line.bytes.endsWith("\r\n"))
            return "\r\n";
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
            const bool hadEnd = line.bytes.endsWith('\n');
            const QByteArray lineTail = line.bytes.endsWith("\r\n") ? "\r\n" : (hadEnd ? "\n" : "");
            line.bytes = entry + lineTail;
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
        if (index >= 0 && !m_lines[index].bytes.endsWith('\n'))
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

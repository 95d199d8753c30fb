#pragma once

#include <QByteArray>
#include <QList>

// The lines of an INI file, edited one entry at a time: every line that is
// not the entry being set or removed keeps its bytes, its comments and its
// line end. Section and key names are compared as the settings writer spells
// them (its escaped form). Lines end where the settings reader ends them.
class ConfigLines
{
public:
    explicit ConfigLines(const QByteArray& text);

    // Puts `entry` ("key=value", without line end) in place of every line of
    // `key` in `section`; without one, after the last entry of the section's
    // last occurrence, or in a new section at the end.
    void set(const QByteArray& section, const QByteArray& key, const QByteArray& entry);
    // Drops every line of `key` in `section`.
    void remove(const QByteArray& section, const QByteArray& key);
    QByteArray text() const;

private:
    struct Line
    {
        QByteArray bytes;   // with its line end
        QByteArray section; // the section it belongs to
        QByteArray key;     // empty: not an entry
        bool header = false;
    };
    static QByteArray endOf(const QByteArray& bytes);
    QByteArray lineEnd() const;

    QList<Line> m_lines;
};

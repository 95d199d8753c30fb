/*
 * Cuts a script into statements in one pass over its characters, collecting text in a buffer that
 * is emitted at each semicolon. Quoted text is copied whole, so semicolons and comment marks
 * inside it have no effect. Reading a file goes through the same splitter.
 */
#include "SqlScript.h"

#include <QFile>

QStringList SqlScript::split(const QString& script)
{
    QStringList statements;
    QString current;
    const int n = script.size();
    int i = 0;
    auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            statements << s;
        // Cleared for blank pieces too, so ";;" yields no statement and leaves no spaces for the
        // next one.
        current.clear();
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')
            || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            current += c;
            ++i;
            while (i < n) {
                const QChar d = script.at(i);
                current += d;
                ++i;
                if (d == close) {
                    // A doubled quote stays inside the literal.
                    if (close != QLatin1Char(']') && i < n && script.at(i) == close) {
                        current += close;
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            // Stops at the newline without consuming it, so the words before and after the comment
            // stay apart.
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const int end = script.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            current += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char(';')) {
            flush();
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    // The last statement may lack its semicolon.
    flush();
    return statements;
}

// The list is replaced only on success; after a failed open it keeps its old content.
bool SqlScript::readFile(const QString& path, QStringList* statements, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    *statements = split(QString::fromUtf8(file.readAll()));
    return true;
}

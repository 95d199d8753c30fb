#pragma once

#include <QString>
#include <QStringList>

// The options of the administrator's list commands ("feedback list",
// "installs list", ...): [--since DATE] [--json] after the word "list".
struct ListOptions
{
    bool json = false;
    // Server UTC, ISO with milliseconds; empty: from the start.
    QString since;

    // Reads `words` ("feedback", "list", ...); false with the reason in
    // `error` (empty: the words are not a list command at all).
    bool parse(const QStringList& words, QString* error);
};

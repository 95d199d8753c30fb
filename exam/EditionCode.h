#pragma once

#include <QString>

class SqliteClass;

// The bank's edition code (sysConfig row sysTypeGoods) and what the exam
// pages decide by it. Codes are compared whole and case-sensitively.
class EditionCode
{
public:
    // The stored code; an empty text when it cannot be read (logged).
    static QString read(SqliteClass& store);

    // The dialogue-exam page warns that it is no mock exam.
    static bool showsDialogueWarning(const QString& code);
    // The dialogue exam asks for the professional title first.
    static bool asksForTitle(const QString& code);
    // Predicted papers are listed by professional-title level.
    static bool splitsPapersByLevel(const QString& code);
};

#pragma once

#include <QString>

// The question cells' writes to the question bank. A failed call is
// written to the log with the store's error text; a failed write is also
// told to the user ("保存失败…"), and the cell then shows what the bank holds.
class CellStore
{
public:
    static bool writeAnswer(int queId, const QString& answer, int status);
    static bool writeFavourite(int queId, bool favourite);
    static bool writeNote(int queId, const QString& note);
    // Leaves `note` as it was when the read fails.
    static bool readNote(int queId, QString& note);
};

#pragma once

#include <QString>

class SqliteClass;

// The question cells' writes to the question bank they are handed. A
// failed call is written to the log with its own error text; a failed write
// is also told to the user ("保存失败…"), and the cell then shows what the
// bank holds.
class CellStore
{
public:
    // A stored answer is either handed in (a judged answer for the review
    // schedule) or kept on the way to one: a multiple choice is stored at
    // every tick but judged once, when the user hands it in. A tick that
    // follows a tick not handed in takes its place in the journal, so the
    // other computers get the answer handed in, not every tick.
    enum class Judging { HandedIn, OnTheWay, TickAfterTick };

    explicit CellStore(SqliteClass& store);

    bool writeAnswer(int queId, const QString& answer, int status, Judging judging = Judging::HandedIn) const;
    // Hands in an answer stored on the way (its status): the review
    // schedule learns of it now.
    void handIn(int queId, int status) const;
    bool writeFavourite(int queId, bool favourite) const;
    bool writeNote(int queId, const QString& note) const;
    // Leaves `note` as it was when the read fails.
    bool readNote(int queId, QString& note) const;

private:
    SqliteClass& m_store;
};

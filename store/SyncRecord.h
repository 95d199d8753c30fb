#pragma once

#include <QDateTime>
#include <QString>

struct SyncRow;

// One journal row from a synchronisation download, taken only as far as
// the program itself would have written it. Another computer, an old
// server or a hostile one may send anything: a row that cannot be a
// record of this program is refused, a field that cannot be one is
// dropped, and a time later than `latest` is set back to it (a row dated in
// the future would otherwise win every later merge).
class SyncRecord
{
public:
    enum Kind { Answer, Note, Favourite };

    // Longest answer or note taken: far beyond what a student types.
    static const int kMaxTextLength = 65536;

    // False, with the reason (never the row's texts), when `row` is refused.
    static bool read(const SyncRow& row, const QDateTime& latest, SyncRecord* out, QString* why);

    Kind kind = Answer;
    int questionId = 0;
    QString status;        // an answer's "0".."3"
    QString answer;
    // An answer row also carries the other computer's note and favourite;
    // each only when it is one the program writes.
    bool hasNote = false;
    QString note;
    bool hasFavourite = false;
    QString favourite;     // "0" or "1"
    // When it was made, set back to `latest` at most; `sent` is the time as
    // it came, which names the row however often it comes.
    QDateTime time;
    QDateTime sent;
    // Dated after `latest`: it may fill in what this computer lacks, never
    // replace a record of its own (set back, it would seem new at every
    // download).
    bool future = false;
};

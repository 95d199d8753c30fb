#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What the home page shows of the whole bank: five counts over the
// questions not deleted, and the sections practised most recently. Both
// take a pass over the whole question table to count; once counted they
// follow each answer written, so a start need not count again.
class BankSummary
{
public:
    struct Figures
    {
        int total = 0;
        int done = 0;   // status other than '0'
        int right = 0;  // '3'
        int wrong = 0;  // '2'
        int viewed = 0; // '1'
    };

    // A section with an answered question, by its latest answer.
    struct Section
    {
        int cateId = 0;
        int queId = 0;   // the question answered last
        QDateTime time;  // when, to the second
    };

    static const int kRecentSections = 11;

    Figures figures;
    QList<Section> recent;   // latest first, at most kRecentSections

    // A counted question's status moved from `before` to `after` (stored
    // texts) by an answer at `time` in section `cateId` (0: a question the
    // sections do not reach, counted but never listed). False when the
    // sections can no longer follow (an answer taken back may hand its
    // section's place to one not kept): then the summary must be counted
    // again.
    bool noteAnswer(const QString& before, const QString& after, int cateId, int queId, const QDateTime& time);

    // One line of text (no line breaks); fromText() refuses anything else
    // than what toText() writes.
    QByteArray toText() const;
    static bool fromText(const QByteArray& text, BankSummary* out);

    bool operator==(const BankSummary& other) const;

private:
    static void count(Figures& figures, const QString& status, int sign);
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The questions of a bank as their numbers are kept across its versions:
// each question's number (tQue.queId, which every answer, note, favourite,
// schedule entry and synchronised record refers to), its place and its
// content. Read from a bank file, or filled from an import.
class BankQuestions
{
public:
    struct Question
    {
        int number = 0;   // 0: none given yet
        int line = 0;     // the CSV line, for an import's messages
        int type = 0;
        QString chapter;
        QString section;
        QString sharedStem;   // of its A3, A4 or B1 group
        QString text;
        QStringList options;
        QString answer;
        QString explanation;

        // What tells one question from another, with or without its
        // chapter and section; answer and explanation are left out, as a
        // school corrects them in the same question.
        QString matchKey(bool withPlace) const;
        // Everything the student sees: a difference is a changed question.
        QString contentKey() const;
    };

    // The questions of the chapter tree, or of the predicted papers (a
    // paper stands as the chapter and its level as the section).
    enum Table { Questions, Papers };

    // The bank's present questions (IsDel other than '1'), the highest
    // number it ever gave (its recorded top, its removed rows included) and
    // its recorded base and source. The papers have no recorded numbers:
    // their top is the highest number of their rows.
    // False with a one-line reason in English.
    static bool read(const QString& file, const QByteArray& key, BankQuestions& out, QString* why,
                     Table table = Questions);

    QList<Question> questions;
    int top = 0;
    // The highest number given before the import that made the bank
    // (numbers above it are new in it); -1 when the bank does not say.
    int base = -1;
    // The highest number of the bank its import carried the numbers from,
    // 0 when the import named none, -1 when the bank does not say.
    int from = -1;
};

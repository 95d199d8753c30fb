#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A question of a group with a shared case (A3, A4) or shared options (B1)
// is read with them once, as the focus enters the group: the case is not
// said again for each question of it, and a question without it would be
// unanswerable by ear. The case stays in view as a label that a reader
// never reaches.
class GroupReading
{
public:
    // What a group shares, as heard: "共用题干：…", "共用选项：A. …；B. …".
    static QString sharedText(const QString& stem, const QStringList& options);
    // The description's base of a question: `question`, after the group's
    // shared text while the group is being entered.
    static QString base(const QString& shared, const QString& question, bool entering);

    // `cell` shows `question` now: its description is set, with the shared
    // text of its group when it holds the focus and the focus has come into
    // the group with it. Watches the focus from the first call on.
    static void prepare(QWidget* cell, const QString& question);
    // The shared text `cell` shows (its case or its options); empty for a
    // question of no group.
    static QString sharedTextOf(const QWidget* cell);
    // Whether `cell` is now read with its group's shared text.
    static bool isEntering(const QWidget* cell);

private:
    static void enter(QWidget* cell);
    static void watchFocus();
};

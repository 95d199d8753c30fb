#pragma once

#include "CellButtonStyle.h"

#include <QPointer>
#include <QString>

class NoteDialog;
class QObject;
class QPushButton;
class SqliteClass;

// The action buttons every question cell carries ("显示答案", favourite,
// note, "纠错") in the skin colour, with the favourite flag and the note of
// the question they act on, written to the cell's bank. The cells keep their
// own slots, which their forms connect by name, and hand the work over to
// this.
class CellActionButtons
{
public:
    CellActionButtons(SqliteClass& store, QPushButton* showAnswer, QPushButton* mark, QPushButton* note, QPushButton* error,
                      CellButtonStyle::FilledHover hover);

    // All four buttons outlined in the colour.
    void setSkinColor(const QString& colour);
    QString skinColor() const;

    // The favourite flag as the bank has it, drawn on its button.
    void setFavourite(bool favourite);
    // The note as the bank has it; `draw` also draws the note button.
    void setNote(const QString& note, bool draw);

    // The button follows the bank: a failed write changes nothing.
    void toggleFavourite(int queId);
    // The note editor on the note read again from the bank; its save goes
    // to `receiver`'s `saveSlot`.
    void openNote(QObject* receiver, const char* saveSlot, int queId);
    // Stores the note; the button follows when the bank took it, and the
    // editor stays open when it did not.
    void saveNote(int queId, const QString& note);
    // True while the note editor this opened is on screen.
    bool isNoteOpen() const;
    // An answer opened above the buttons by the user: they stay whole in
    // the page's view. "显示答案" does this by itself.
    void keepInView();

private:
    void drawFavourite();
    void drawNoteButton(bool hasNote);

    SqliteClass& m_store;
    QPushButton* m_showAnswer;
    QPushButton* m_mark;
    QPushButton* m_note;
    QPushButton* m_error;
    CellButtonStyle::FilledHover m_hover;
    QString m_skinColor;
    bool m_favourite = false;
    QString m_noteText;
    QPointer<NoteDialog> m_noteDialog;
};

#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>

namespace Ui {
class NoteDialog;
}

// The editor of one question's note. It knows nothing of questions: it
// edits a text and sends it back as plain text when saved. Modal to the
// whole program, on top, deleted when closed.
class NoteDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NoteDialog(QWidget* parent = nullptr);
    ~NoteDialog() override;

    void setSkinColor(const QString& colour);
    // Shown exactly as written: a note is never read as markup.
    void setNoteText(const QString& note);

    static QString saveButtonStyle(const QString& colour);
    // What every note button does: a new editor with the skin colour, its
    // save connected to `receiver`'s `saveSlot`, shown over the page and
    // filled with `note` (the stored note, just read again).
    static NoteDialog* openForQuestion(QObject* receiver, const char* saveSlot, const QString& colour,
                                       const QString& note);

    // Called by the receiver of sendSaveNote when the note was not stored:
    // the editor then stays open with the text.
    void refuseSave();

signals:
    void sendSaveNote(QString note);

protected:

private slots:
    void on_pushButton_save_clicked();
    void on_pushButton_exit_clicked();

private:
    Ui::NoteDialog* ui;
    QString m_skinColor;
    bool m_saveRefused = false;
};

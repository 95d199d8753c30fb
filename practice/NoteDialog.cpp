#include "NoteDialog.h"

#include "WindowPlacement.h"
#include "FramelessDialogLook.h"
#include "FramelessDrag.h"
#include "SkinColor.h"
#include "ui_NoteDialog.h"

#include <QApplication>
#include <QShortcut>

NoteDialog::NoteDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::NoteDialog)
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose, Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    // Esc leaves without saving (and closes, so the editor is freed);
    // Ctrl+Enter saves from inside the text box.
    auto* leave = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(leave, &QShortcut::activated, this, &NoteDialog::on_pushButton_exit_clicked);
    for (int enter : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* save = new QShortcut(QKeySequence(Qt::CTRL + enter), this);
        connect(save, &QShortcut::activated, this, &NoteDialog::on_pushButton_save_clicked);
    }
    ui->textEdit->setFocus();
}

NoteDialog::~NoteDialog()
{
    delete ui;
}

QString NoteDialog::saveButtonStyle(const QString& colour)
{
    return SkinColor::buttonStyleSheet(colour);
}

void NoteDialog::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    // A colour that is not four numbers would only spoil the style sheet.
    if (SkinColor::isValid(colour))
        ui->pushButton_save->setStyleSheet(saveButtonStyle(colour));
}

void NoteDialog::setNoteText(const QString& note)
{
    ui->textEdit->setPlainText(note);
}

NoteDialog* NoteDialog::openForQuestion(QObject* receiver, const char* saveSlot, const QString& colour,
                                        const QString& note)
{
    auto* dialog = new NoteDialog();
    dialog->setSkinColor(colour);
    connect(dialog, SIGNAL(sendSaveNote(QString)), receiver, saveSlot);
    // Over the page that asked for it, inside the screen.
    WindowPlacement::place(dialog, QApplication::activeWindow());
    dialog->show();
    if (!note.isEmpty())
        dialog->setNoteText(note);
    return dialog;
}

void NoteDialog::refuseSave()
{
    m_saveRefused = true;
}

void NoteDialog::on_pushButton_save_clicked()
{
    m_saveRefused = false;
    emit sendSaveNote(ui->textEdit->toPlainText());
    // A note the bank did not take stays in the editor, not lost.
    if (!m_saveRefused)
        close();
}

void NoteDialog::on_pushButton_exit_clicked()
{
    close();
}

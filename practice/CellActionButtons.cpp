/*
 * Keeps a cell's four buttons in step with the favourite flag and note of its question. The
 * constructor turns their box row into a wrapping one; after that the cell passes in the stored
 * state through setFavourite() and setNote(), and user actions go through toggleFavourite(),
 * openNote() and saveNote(). The last two share m_noteText and the editor pointer, while the
 * drawing functions share the skin colour, so the colour has to be set first.
 */
#include "CellActionButtons.h"

#include "AnswerReadout.h"
#include "ButtonRowInView.h"
#include "ButtonRowLayout.h"
#include "CellStore.h"
#include "NoteDialog.h"

#include <QBoxLayout>
#include <QPushButton>

namespace {

const int kRowRightMargin = 9;

} // namespace

CellActionButtons::CellActionButtons(SqliteClass& store, QPushButton* showAnswer, QPushButton* mark,
                                     QPushButton* note, QPushButton* error, CellButtonStyle::FilledHover hover)
    : m_store(store)
    , m_showAnswer(showAnswer)
    , m_mark(mark)
    , m_note(note)
    , m_error(error)
    , m_hover(hover)
{
    // The row wraps rather than cut a button at the cell's edge.
    QWidget* cell = m_showAnswer->parentWidget();
    // A button row that is not held by a box layout, or whose parent is not one, stays as it is.
    if (cell && cell->layout()) {
        auto* row = qobject_cast<QBoxLayout*>(ButtonRowLayout::holding(cell->layout(), m_showAnswer));
        if (ButtonRowLayout* flow = row ? ButtonRowLayout::replace(cell->layout(), row) : nullptr) {
            // Clear of the frame drawn round the page's question area.
            QMargins margins = flow->contentsMargins();
            margins.setRight(qMax(margins.right(), kRowRightMargin));
            flow->setContentsMargins(margins);
        }
    }
    // keep() defers the scrolling to a zero timer, so it runs after every slot of this click,
    // whichever was connected first. The lambda holds this object, which must therefore exist as
    // long as the button can be clicked.
    QObject::connect(m_showAnswer, &QPushButton::clicked, m_showAnswer, [this] { keepInView(); });
}

void CellActionButtons::keepInView()
{
    ButtonRowInView::keep(m_showAnswer->parentWidget(), {m_showAnswer, m_mark, m_note, m_error});
}

void CellActionButtons::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    // Draws all four outlined, even a set favourite or an existing note; setFavourite() and a
    // drawing setNote() must follow to fill those two again.
    const QString outlined = CellButtonStyle::style(colour, false, m_hover);
    m_showAnswer->setStyleSheet(outlined);
    m_mark->setStyleSheet(outlined);
    m_note->setStyleSheet(outlined);
    m_error->setStyleSheet(outlined);
}

QString CellActionButtons::skinColor() const
{
    return m_skinColor;
}

void CellActionButtons::setFavourite(bool favourite)
{
    m_favourite = favourite;
    drawFavourite();
}

void CellActionButtons::setNote(const QString& note, bool draw)
{
    m_noteText = note;
    if (draw)
        drawNoteButton(!note.isEmpty());
}

void CellActionButtons::toggleFavourite(int queId)
{
    // The new value is the opposite of m_favourite, so setFavourite() must have been called for
    // this same question before.
    if (CellStore(m_store).writeFavourite(queId, !m_favourite)) {
        m_favourite = !m_favourite;
        drawFavourite();
        // By S the question keeps the focus, not the button.
        AnswerReadout::tellDone(AnswerReadout::cellOf(m_mark),
                                m_favourite ? QStringLiteral("已收藏") : QStringLiteral("已取消收藏"));
    }
}

void CellActionButtons::openNote(QObject* receiver, const char* saveSlot, int queId)
{
    CellStore(m_store).readNote(queId, m_noteText);
    // The pointer clears itself when the dialog is deleted, which saveNote() and isNoteOpen() rely
    // on.
    m_noteDialog = NoteDialog::openForQuestion(receiver, saveSlot, m_skinColor, m_noteText);
}

void CellActionButtons::saveNote(int queId, const QString& note)
{
    // An empty note is written too and turns the button back to "添加笔记". On failure the kept text
    // and the button stay as they were.
    if (CellStore(m_store).writeNote(queId, note)) {
        m_noteText = note;
        drawNoteButton(!note.isEmpty());
    } else if (m_noteDialog) {
        m_noteDialog->refuseSave();
    }
}

bool CellActionButtons::isNoteOpen() const
{
    return m_noteDialog && m_noteDialog->isVisible();
}

void CellActionButtons::drawFavourite()
{
    m_mark->setText(m_favourite ? QStringLiteral("已收藏") : QStringLiteral("未收藏"));
    m_mark->setStyleSheet(CellButtonStyle::style(m_skinColor, m_favourite, m_hover));
}

void CellActionButtons::drawNoteButton(bool hasNote)
{
    m_note->setText(hasNote ? QStringLiteral("已有笔记") : QStringLiteral("添加笔记"));
    m_note->setStyleSheet(CellButtonStyle::style(m_skinColor, hasNote, m_hover));
}
